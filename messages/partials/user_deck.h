// Hand-written members of kavro.api.types.user.Deck (included inside the class body): the six
// slots as fleet units, the flagship upkeep, the fleet sums, cost and sortie rule, the faction
// chart and the fallback support unit. The units cache is not a wire field, takes no part in
// equality and starts empty in a copy; the generated slot setters leave it alone.

 public:
  static constexpr int kSlotCount = 6;
  using UnitArray = std::array<std::shared_ptr<::kavro::api::types::user::Unit>, 6>;

  // The six admiral (battleark) record ids in slot order, a new array on every call.
  std::array<int64_t, 6> Admirals() const;
  std::array<int64_t, 6> Battlearks() const;
  // The first slot whose admiral id is negative, -1 when none.
  int32_t Supportship() const;
  // Writes both ids of slot index (nothing outside 0 to 5) and empties the units cache.
  void SetUnit(int32_t index, int64_t admiral, int64_t battleark);
  void ResetUnits() { _units.reset(); }
  // The fleet units, built on first read and cached. Units of this array refer to this deck
  // without owning it: keep the deck while using them.
  UnitArray& Units();
  // Keeps flag_ship on a complete slot: the first complete slot, or -1 when none.
  void UpdateFlagShip();
  // Whether unit is the flagship; false while the units are not built (never builds them).
  bool IsFlagShip(const ::kavro::api::types::user::Unit& unit);
  // Slot of the first cached unit equal to unit; -1 when none or while the units are not built.
  int32_t GetUnitIndex(const ::kavro::api::types::user::Unit& unit) const;
  bool IsSetFlagShipAdmiral() const;
  bool IsSetFlagShipBattleark() const;
  std::shared_ptr<::kavro::api::types::user::Admiral> FlagShipAdmiral() const;
  std::shared_ptr<::kavro::api::types::user::Battleark> FlagShipBattleark() const;

  // Sums over the units that exist; the accuracies are means in tenths of a percent.
  int32_t TotalValue();
  int32_t Hp();
  int32_t ShortAtk();
  int32_t MiddleAtk();
  int32_t LongAtk();
  int32_t Rep();
  int32_t ShortAcc();
  int32_t MiddleAcc();
  int32_t LongAcc();
  int32_t ShortAccPercent() { return ShortAcc() / 10; }
  int32_t MiddleAccPercent() { return MiddleAcc() / 10; }
  int32_t LongAccPercent() { return LongAcc() / 10; }
  // Cost of every unit but the support slot's.
  int32_t Cost();
  // The cost, wrapped in red colour tags above the profile's limit.
  std::string CostView();
  // deck_no by the pattern "00;[00]".
  std::string DeckNoView() const;
  bool IsActive() const;
  // TotalValue of the first of the player's decks, in list order, that IsActive; 0 when none.
  static int32_t ActiveDeckTotalValue();
  bool IsEmpty() const;
  bool CanSortie();
  std::array<int32_t, 3> FactionCount();
  std::array<float, 3> FactionChart();
  bool GetHasSameAdmiralGroup(int32_t id);
  // The fixed support unit of a battle without a chosen support.
  static std::shared_ptr<::kavro::battle_system::BattleUnitStatus> GetSupportStatus();

 private:
  int64_t SlotAdmiral(int32_t slot) const;
  int64_t SlotBattleark(int32_t slot) const;
  // Cache (the copy constructor leaves it empty: it copies the wire fields only).
  std::optional<UnitArray> _units;

 public:
