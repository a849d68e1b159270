// Hand-written members of kavro.api.types.user.ShipbuildingProgress (included inside the class
// body): the dock's timers against the server clock, recomputed on every read. The built
// battleark's master row is data/user/shipbuilding.h's MasterBattlearkOf.

 public:
  // The build length "H:mm:ss" (hours not wrapped).
  std::string Time() const;
  // Seconds until the build ends after fast building (negative once ended); 0 while idle.
  int32_t GetRemainingSecond() const;
  // "HH:mm:ss" of GetRemainingSecond (hours not wrapped), "00:00:00" once ended.
  std::string RemainingTime() const;
  // "HH:mm" of GetRemainingSecond, "00:00" once ended.
  std::string HomeRemainingTime() const;
  // Progress in percent in single precision: 100 once ended, negative before the start; 0 while
  // idle and while a zero-length build has not begun.
  float ProgressPercent() const;
  int32_t ProgressPercentInt() const;
  // ProgressPercent with two decimals.
  std::string ProgressPercentDisplay() const;
  bool IsBuilding() const { return StartBuilding() != nullptr; }
  bool IsBuildingComplete() const;
  // "DOCK-A", "DOCK-B", "DOCK-C" for docks 1 to 3, else empty.
  std::string DockName() const;
  // Fast-build tickets that finish the build: one per started hour left, one more at whole
  // hours; 0 while idle or once ended.
  int32_t RapidTicketCount() const;
