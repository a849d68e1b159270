// Hand-written members of master Enemy (included inside the class body): a unit with absolute
// stats, its battle status and support entry.

 public:
  std::shared_ptr<::kavro::api::types::master::Admiral> Admiral() const;
  std::shared_ptr<::kavro::api::types::master::Battleark> Battleark() const;
  // The admiral's name with every "[兵装]-" removed; empty without the admiral.
  std::string AdmiralName() const;
  std::shared_ptr<::kavro::api::types::master::SkillRelation> Skill1() const;
  std::shared_ptr<::kavro::api::types::master::SkillRelation> Skill2() const;
  // The row's own short, middle and long values.
  std::vector<int32_t> Atk() const { return {ShortAtk(), MiddleAtk(), LongAtk()}; }
  std::vector<int32_t> Acc() const { return {ShortAcc(), MiddleAcc(), LongAcc()}; }
  std::vector<int32_t> Count() const { return {ShortCount(), MiddleCount(), LongCount()}; }
  // The status with every stat but the counts scaled by the per-mille magnification; an empty
  // status, after an error in the log, when the admiral or battleark is missing.
  std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetUnitStatus(int32_t magnification) const;
  std::shared_ptr<::kavro::api::types::user::Admiral> CreateUserAdmiral() const;
  std::shared_ptr<::kavro::api::types::user::Battleark> CreateUserBattleark() const;
  // Null when the admiral or battleark is missing.
  std::shared_ptr<::kavro::api::types::user::Support> CreateNpcSupport() const;
