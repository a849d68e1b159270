// Hand-written members of kavro.api.types.user.MissionDetail (included inside the class body):
// the target, the completion tests and the remaining time, computed on every read. The master
// row is data/user/mission.h's MasterOf.

 public:
  // The master count plus add_count per clear; 0 without the master row.
  int32_t MasterCount() const;
  bool IsReceive() const { return ReceivedDate() != nullptr; }
  bool IsComplete() const { return Count() >= MasterCount(); }
  bool IsWaitingForReceive() const { return IsComplete() && !IsReceive(); }
  // count, at most MasterCount.
  int32_t CountDisplay() const;
  // end_date plus 9 hours; the first instant of year 1 without end_date.
  ::base::DateTime EndDateLocal() const;
  // The time left to end_date; without it, the master row's deadline; "残り 期限なし" without both.
  std::string RemainingTimeDisplay() const;
