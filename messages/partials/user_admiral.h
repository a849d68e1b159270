// Hand-written members of kavro.api.types.user.Admiral (included inside the class body): the
// master join, cached stats and their texts, combat power, level caps and experience, skill-1
// values, the reason tags of the selection screens and the sort and filter contract. Master data
// and the player's other records are read from the current store on every call; the caches and
// tags are not wire fields, take no part in equality and start fresh in a copy.

 public:
  // Sort keys of SortOrder and Compare.
  enum class OrderBy : int32_t { Obtain = 0, Rarity = 1, Level = 2, Cost = 3, Faction = 4 };
  // Filter mask: rarity bits 0 to 7 (bit n - 1 for rarity n), faction bits 8 to 11, kind bits
  // 12 to 15.
  enum class FilterBy : int32_t {
    Rarity1 = 0x1, Rarity2 = 0x2, Rarity3 = 0x4, Rarity4 = 0x8, Rarity5 = 0x10, Rarity6 = 0x20,
    All = 0x100, Elect = 0x200, End = 0x400,
    Admiral = 0x1000, Material = 0x2000,
  };
  // What the next skill-1 level costs.
  struct Skill1Material {
    int32_t Crest = 0;
    // Null when nothing is needed.
    std::shared_ptr<std::vector<std::shared_ptr<::kavro::api::types::ItemList>>> Material;
  };

  // The master row: the held row of admiral_id, or (after the warning "Admiral is null!") a new
  // empty row; never null.
  std::shared_ptr<::kavro::api::types::master::Admiral> Master() const;
  // Stores the row's id into admiral_id.
  void SetMaster(const std::shared_ptr<::kavro::api::types::master::Admiral>& row);
  int32_t Cost() const;
  bool Locked() const { return Lock() == LockStatus::Locked; }
  bool IsFavoriteAdmiral() const;
  bool HasNormalBadge() const { return !NormalBadge().empty(); }
  bool HasSpecialBadge() const { return SpecialBadge() != ::kavro::api::types::SpecialBadge::Unknown; }
  // The skill-1 and skill-2 relation rows (null where absent), found on the first read and kept
  // for the life of the record.
  const std::vector<std::shared_ptr<::kavro::api::types::master::SkillRelation>>& Skills() const;
  bool Skill1Enable() const;
  bool Skill2Enable() const;
  // Every admiral may take every battleark.
  bool IsAvailable(const ::kavro::api::types::user::Battleark* battleark) const;

  // Master stats at the record's level and evolve stage; cached until RecalcStatus.
  const ::kavro::api::types::master::Admiral::Status& RawStatus() const;
  // RawStatus plus the record's bonuses, with the ranges the ship sizes do not allow set to 0.
  const ::kavro::api::types::master::Admiral::Status& Status() const;
  const ::kavro::api::types::master::Admiral::StatusDisplay& StatusDisplay() const;
  void RecalcStatus();
  // Combat power of Status; computed on every call.
  int32_t TotalValue() const;
  // Signed gains of the master stats from the current level and stage to the given ones.
  ::kavro::api::types::master::Admiral::StatusDisplay GetDifferenceStatus(int32_t nextLevel, int32_t nextEvolveStage) const;
  bool IsLukMax() const;

  // Level cap at the current evolve stage (1 when the admiral cannot grow). Without a cap row,
  // an error in the log and the record's level.
  int32_t MaxLevel() const;
  bool IsMaxLevel() const { return Level() >= MaxLevel(); }
  bool IsFinalMaxLevel() const;
  int32_t NextMaxLevel() const;
  int32_t NextEvolveStage() const;
  int32_t NextLevelExperiment() const;
  // The level reached after gaining exp, capped; without a level row, an error in the log and
  // the record's level.
  int32_t NextLevel(int32_t exp) const;
  // The experience total after gaining exp, stopped at the cap (0 without the cap row).
  int32_t CalcExperiment(int32_t exp) const;
  // Level-table and bond-table experience of a level; without a row, an error in the log, the
  // unexpected-error dialog (not awaited) and 0.
  float GetLevelNextExperience(int32_t level) const;
  float GetBondsLevelNextExperience(int32_t level) const;
  // Level ceiling of a rarity: 70, 90, 100, 110, 120 for rarities 2 to 6, else 30.
  static int32_t GetUpperLimitLevel(int32_t rarity);

  // Skill 1; 9 is the top level.
  int32_t NextSkillLevel() const { return Skill1Level() < 9 ? Skill1Level() + 1 : Skill1Level(); }
  // The gauge gain per turn of skill 1 at its level (at the next level) as "12.5%"; "0.0%"
  // without the growth row of the master skill1_charge.
  std::string Skill1ChargeDisplay() const;
  std::string NextSkill1ChargeDisplay() const;
  // The battle engine's text of the first parameter of skill 1's first skill at its level (at
  // the next level); none without skill 1, without a skill in its row or while the engine has
  // not installed its texts.
  std::optional<std::string> Skill1ParamDisplay() const;
  std::optional<std::string> NextSkill1ParamDisplay() const;
  // Crests and items the next skill-1 level costs: crest 0 and no list at the top level or
  // without a skill-rank row.
  Skill1Material SkillMaterial() const;

  // Reason tags set by the selection screens on their copies.
  bool HasFormationAnnotation = false;
  bool HasSupportFormationAnnotation = false;
  bool HasLevelMaxAnnotation = false;
  bool HasLastEvolutionAnnotation = false;
  bool HasArmamentAnnotation = false;
  bool HasAwakenAnnotation = false;
  bool HasSkillLevelMaxAnnotation = false;
  bool HasBadgeLevelMaxAnnotation = false;
  bool HasFavoriteAnnotation = false;
  bool HasBaseSelectAnnotation = false;
  bool HasSteerableUnavailableAnnotation = false;

  // ISortable (the rules are in data/user/, see ::core::repeater::SortableRules).
  int64_t SortOrder(int32_t key) const override { return ::core::repeater::SortableRules<Admiral>::SortOrder(*this, key); }
  int32_t Compare(const ::core::repeater::ISortable& sortable, int32_t key, bool reverse, bool expFirst) const override {
    return ::core::repeater::SortableRules<Admiral>::Compare(*this, sortable, key, reverse, expFirst);
  }
  bool Filter(int32_t key) const override { return ::core::repeater::SortableRules<Admiral>::Filter(*this, key); }

 private:
  // Caches (the copy constructor leaves them empty: it copies the wire fields only).
  mutable std::optional<std::vector<std::shared_ptr<::kavro::api::types::master::SkillRelation>>> _skills;
  mutable std::optional<::kavro::api::types::master::Admiral::Status> _rawStatus;
  mutable std::optional<::kavro::api::types::master::Admiral::Status> _status;
  mutable std::optional<::kavro::api::types::master::Admiral::StatusDisplay> _statusDisplay;

 public:
