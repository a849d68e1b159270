// Hand-written members of kavro.api.types.user.Mission (included inside the class body): the
// ordered lists of the mission screen and the badge counts of rewards waiting to be received.
// Stage missions are neither listed nor counted.

 public:
  using DetailList = std::vector<std::shared_ptr<::kavro::api::types::user::MissionDetail>>;
  // Not received first, then complete first, then by master no; stable.
  DetailList DailyList() const;
  DetailList WeeklyList() const;
  DetailList MainList() const;
  DetailList LoungeList() const;
  int32_t NotReceivedDailyMission() const;
  int32_t NotReceivedEventMission() const;
  int32_t NotReceivedMainMission() const;
  int32_t NotReceivedWeeklyMission() const;
  int32_t NotReceivedLoungeMission() const;
  // Empty below 1, else at least two digits.
  std::string NotReceivedDailyMissionDisplay() const;
  std::string NotReceivedEventMissionDisplay() const;
  std::string NotReceivedMainMissionDisplay() const;
  std::string NotReceivedWeeklyMissionDisplay() const;
  std::string NotReceivedLoungeMissionDisplay() const;
  int32_t NotificationCount() const;
  std::string NotificationCountDisplay() const;
