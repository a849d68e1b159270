// Hand-written members shared by master StageWaveEnemy and NPC (included inside both class
// bodies): the named admiral and battleark, their statuses at the row's levels (kept once
// found) and the unit values built from them. A missing row reads as all zeros here.

 public:
  std::shared_ptr<::kavro::api::types::master::Admiral> Admiral() const;
  std::shared_ptr<::kavro::api::types::master::Battleark> Battleark() const;
  // The statuses at admiral_level and battleark_level with every evolution they reach; null
  // while the row is missing.
  std::shared_ptr<const ::kavro::api::types::master::Admiral::Status> AdmiralStatus() const;
  std::shared_ptr<const ::kavro::api::types::master::Battleark::Status> BattlearkStatus() const;

  // Battleark + admiral.
  int32_t UnitHp() const;
  int32_t UnitAvd() const;
  int32_t UnitRep() const;
  // trunc((admiral / 1000.0 + 1.0) × battleark).
  int32_t UnitDef() const;
  int32_t UnitShortAtk() const;
  int32_t UnitMiddleAtk() const;
  int32_t UnitLongAtk() const;
  // 0 without the battleark or guns of the range, else battleark + admiral.
  int32_t UnitShortAcc() const;
  int32_t UnitMiddleAcc() const;
  int32_t UnitLongAcc() const;
  int32_t UnitLuk() const;
  std::vector<int32_t> UnitAtk() const { return {UnitShortAtk(), UnitMiddleAtk(), UnitLongAtk()}; }
  std::vector<int32_t> UnitAcc() const { return {UnitShortAcc(), UnitMiddleAcc(), UnitLongAcc()}; }
  std::vector<int32_t> UnitCount() const;

 private:
  // Not part of the message: never copied, compared or written.
  mutable std::shared_ptr<const ::kavro::api::types::master::Admiral::Status> _admiralStatus;
  mutable std::shared_ptr<const ::kavro::api::types::master::Battleark::Status> _battlearkStatus;

 public:
