// Hand-written members of master Notifications (included inside the class body): one list per
// notice kind, newest first. A list is kept from its first non-empty result for the table's
// life, so it goes stale by design; an empty result is computed again on the next read.

 public:
  using NotificationList = std::vector<std::shared_ptr<::kavro::api::types::master::Notification>>;
  // Published rows within [start_date, end_date) of the UTC server time, of any type.
  int32_t NotificationCount() const;
  const NotificationList& NormalNotificationList() const;
  NotificationList SimplicityNormalNotificationList() const;
  bool HasNormalNotification() const { return !SimplicityNormalNotificationList().empty(); }
  const NotificationList& BugNotificationList() const;
  NotificationList SimplicityBugNotificationList() const;
  bool HasBugNotification() const { return !SimplicityBugNotificationList().empty(); }
  const NotificationList& MemberNotificationList() const;
  NotificationList SimplicityMemberNotificationList() const;
  bool HasMemberNotification() const { return !SimplicityMemberNotificationList().empty(); }

 private:
  const NotificationList& KindList(NotificationList& cache, ::kavro::api::types::master::NotificationType type) const;
  mutable NotificationList _normalNotificationList;
  mutable NotificationList _bugNotificationList;
  mutable NotificationList _memberNotificationList;
