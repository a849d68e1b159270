// Hand-written members of kavro.api.types.user.SupportUnit (included inside the class body): the
// lent pair's stats, cost and texts, computed by the fleet slot unit's own code over the two
// records.

 public:
  int32_t Hp() const;
  int32_t Def() const;
  int32_t Avd() const;
  int32_t Rep() const;
  int32_t Luk() const;
  int32_t ShortAtk() const;
  int32_t MiddleAtk() const;
  int32_t LongAtk() const;
  int32_t ShortAcc() const;
  int32_t MiddleAcc() const;
  int32_t LongAcc() const;
  std::array<int32_t, 3> Atk() const;
  std::array<int32_t, 3> Acc() const;
  std::array<int32_t, 3> Count() const;
  int32_t AdmiralCost() const;
  int32_t BattlearkCost() const;
  int32_t Cost() const;
  std::string AvdDisplay() const;
  std::string ShortAccDisplay() const;
  std::string MiddleAccDisplay() const;
  std::string LongAccDisplay() const;
  int32_t TotalValue() const;
