// Hand-written members of kavro.api.types.user.Friends (included inside the class body).

 public:
  // Relations waiting for this player's approval (status CONFIRM).
  int32_t NotificationCount() const;
  // NotificationCount with at least two digits ("02", "123").
  std::string NotificationCountDisplay() const;
  // Relations that are friends (status FRIEND).
  int32_t FriendCount() const;
