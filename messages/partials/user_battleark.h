// Hand-written members of kavro.api.types.user.Battleark (included inside the class body): the
// master join, cached stats and their texts, combat power, level cap and experience, the stat
// difference texts, the reason flags of the list screens and the sort and filter contract.
// Master data is read from the current store on every call; caches and flags are not wire
// fields, take no part in equality and start fresh in a copy.

 public:
  enum class OrderBy : int32_t {
    Obtain = 0, Rarity = 1, Hp = 2, Cost = 3, Level = 4, TotalValue = 5,
    ShortAtk = 6, MiddleAtk = 7, Def = 8, ShipType = 9,
  };
  // Filter mask: rarity bits 0 to 7, ship-size bits 8 to 11, kind bits 12 to 15 (0x4000 selects
  // power-up items).
  enum class FilterBy : int32_t {
    Rarity1 = 1, Rarity2 = 2, Rarity3 = 4, Rarity4 = 8, Rarity5 = 16, Rarity6 = 32,
    Small = 256, Medium = 512, Large = 1024, Container = 2048,
    Battleark = 4096, Material = 8192,
  };

  // The master row: the held row of battleark_id, or (after the warning "Battleark is null!") a
  // new empty row; never null.
  std::shared_ptr<::kavro::api::types::master::Battleark> Master() const;
  int32_t Cost() const;
  bool Locked() const { return Lock() == LockStatus::Locked; }
  // Every battleark may take every admiral.
  bool IsAvailable(const ::kavro::api::types::user::Admiral* admiral) const;

  // Master stats at the record's level and evolve stage; cached until RecalcStatus.
  const ::kavro::api::types::master::Battleark::Status& RawStatus() const;
  // RawStatus plus the record's bonuses; the shot counts stay the master's.
  const ::kavro::api::types::master::Battleark::Status& Status() const;
  const ::kavro::api::types::master::Battleark::StatusDisplay& StatusDisplay() const;
  void RecalcStatus();
  // Combat power of Status; computed on every call.
  int32_t TotalValue() const;

  // Level cap at the current evolve stage; without a cap row, an error in the log and the
  // record's level.
  int32_t MaxLevel() const;
  int32_t NextMaxLevel() const;
  // The level reached after gaining exp, capped; without a level row, an error in the log and
  // the record's level.
  int32_t NextLevel(int32_t exp) const;
  // The experience total after gaining exp, stopped at the cap (0 without the cap row).
  int32_t CalcExperiment(int32_t exp) const;
  int32_t NextLevelExperiment() const;
  ::kavro::api::types::master::Battleark::StatusDisplay GetDifferenceStatus(int32_t nextLevel, int32_t nextEvolveStage) const;

  // Reason flags set by the list screens on their copies.
  bool HasFormationAnnotation = false;
  bool HasSupportFormationAnnotation = false;
  bool HasLvMaxAnnotation = false;
  bool HasLastEvolutionAnnotation = false;
  bool HasBaseSelectAnnotation = false;
  bool HasSteerableUnavailableAnnotation = false;

  // ISortable (the rules are in data/user/, see ::core::repeater::SortableRules).
  int64_t SortOrder(int32_t key) const override { return ::core::repeater::SortableRules<Battleark>::SortOrder(*this, key); }
  int32_t Compare(const ::core::repeater::ISortable& sortable, int32_t key, bool reverse, bool expFirst) const override {
    return ::core::repeater::SortableRules<Battleark>::Compare(*this, sortable, key, reverse, expFirst);
  }
  bool Filter(int32_t key) const override { return ::core::repeater::SortableRules<Battleark>::Filter(*this, key); }

 private:
  // Caches (the copy constructor leaves them empty: it copies the wire fields only).
  mutable std::optional<::kavro::api::types::master::Battleark::Status> _rawStatus;
  mutable std::optional<::kavro::api::types::master::Battleark::Status> _status;
  mutable std::optional<::kavro::api::types::master::Battleark::StatusDisplay> _statusDisplay;

 public:
