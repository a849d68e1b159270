// Hand-written members of master Admiral, included inside the class body: stats at a level,
// display texts, tag tests, colours, lookups of related rows and the voice lists. Every member
// reads the current master data and keeps nothing.

 public:
  // Stats at a level; Def and the attacks are per-mille bonuses, Avd and the accuracies tenths
  // of a percent.
  struct Status {
    int32_t Hp = 0, Def = 0, Avd = 0, Rep = 0, Luk = 0;
    int32_t ShortAtk = 0, MiddleAtk = 0, LongAtk = 0;
    int32_t ShortAcc = 0, MiddleAcc = 0, LongAcc = 0;
    bool operator==(const Status&) const = default;
  };
  // The stats as texts: multipliers "×1.15" for Def and the attacks, whole percents "16%" for
  // Avd and the accuracies.
  struct StatusDisplay {
    StatusDisplay() = default;
    explicit StatusDisplay(const Status& s);
    std::string Hp, Def, Avd, Rep, Luk;
    std::string ShortAtk, MiddleAtk, LongAtk;
    std::string ShortAcc, MiddleAcc, LongAcc;
  };

  static constexpr int32_t kAdmiralId = 310;  // the protagonist

  Status GetStatus(int32_t level, int32_t evolveStage) const;
  StatusDisplay StatusMinDisplay() const;

  // Lookups in the current master data; null (or 0) when nothing matches.
  std::shared_ptr<::kavro::api::types::master::SkillRelation> Skill1Data() const;
  std::shared_ptr<::kavro::api::types::master::SkillRelation> Skill2Data() const;
  std::shared_ptr<Admiral> ArmamentAdmiral() const;
  std::shared_ptr<::kavro::api::types::master::Passive> LeaderBadgePassive() const;
  // One entry per personal badge id, in order; an id without a row gives a null entry and an
  // error in the log.
  std::vector<std::shared_ptr<::kavro::api::types::master::Passive>> PersonalBadgePassives() const;
  bool HasPersonalBadge() const { return !PersonalBadge().empty(); }
  bool HasLeaderBadge() const { return LeaderBadge() != 0; }
  int32_t MaxEvolveStage() const;
  // evolveStage + 1, or evolveStage itself at MaxEvolveStage.
  int32_t NextEvolveStage(int32_t evolveStage) const;
  // 1 when the admiral cannot grow, else the rarity's last cap row; without one, an error in
  // the log and 1.
  int32_t MaxLevel() const;
  // The bond cap of the admiral's bond curve; none (no cap) without a row.
  std::optional<int32_t> MaxAdmiralBound() const;
  // Crests one material of this rarity costs; 0 without a row.
  int32_t PowerupCost() const;
  // The crest cost of a power-up: PowerupCost summed over the materials (null entries cost 0).
  static int32_t PowerupCostSum(const std::vector<std::shared_ptr<Admiral>>& materials);
  // Least luck one material of that rarity adds (1, 1, 1, 2, 3, 5 for rarities 1 to 6, else 0).
  static int32_t MinLukUp(int32_t rarity);
  // The admiral box's luck preview: each material of the base's own master admiral adds
  // MinLukUp of its rarity, nothing while the base is at its luck cap; not cut at 100.
  static int32_t PreviewLuk(int32_t baseLuk, int32_t baseAdmiralId, bool baseIsLukMax,
                            const std::vector<std::shared_ptr<Admiral>>& materials);

  // Tag tests.
  bool IsArmament() const;
  bool IsFactionAll() const;
  bool IsFactionElect() const;
  bool IsFactionEnd() const;
  bool IsAdmiral() const;
  bool IsExpItem() const;
  bool IsTakomiral() const;
  bool CanGrowth() const;
  // First arcana (201 to 222) and second arcana (1201 to 1222) of type, or Unknown.
  ::kavro::api::types::master::TagType ArcanaType() const;
  ::kavro::api::types::master::TagType SubArcanaType() const;

  // Texts bound by name from the layouts.
  std::string RarityStars() const;
  std::string RarityDisplay() const;
  // english_name with ASCII letters upper-cased; other characters stay as they are.
  std::string ENGLISH_NAME() const;
  std::string ColummNameDisplay() const;
  std::string SimpleNameDisplay() const;
  std::string ArmamentTypeDisplay() const;
  std::string ShipType() const;
  std::string SpecialtyShipName() const;
  std::string FactionNameTag() const;
  std::string SkillPointFactionNameTag() const;
  std::string FactionName() const;
  std::string AbbreviationFactionName() const;
  std::string CrestName() const;
  std::string AttributeType() const;
  std::string ArcanaName() const;
  // The card name of an arcana tag; empty for 222, 1222 and anything else outside the 21 names.
  static std::string GetArcanaName(::kavro::api::types::master::TagType type);

  // The colours AdmiralColor and CircleColor are in data/master/admiral_colors.h (the engine
  // colour type is not part of the message layer).

  // Whether this admiral may steer the battleark; true for null.
  bool GetIsSteerable(const ::kavro::api::types::master::Battleark* battleark) const;

  // Voice lines of one type, ascending no (stable).
  std::vector<std::shared_ptr<::kavro::api::types::master::AdmiralVoice>> GetAdmiralNormalVoices(
      ::kavro::api::types::AdmiralVoiceType type) const;
  // The lines the home screen may play now, in the home order.
  std::vector<std::shared_ptr<::kavro::api::types::master::AdmiralVoice>> GetAdmiralHomeVoices() const;
  // Copies of the battle-start lines, file_name replaced by the full address.
  std::vector<std::shared_ptr<::kavro::api::types::master::AdmiralVoice>> GetBattleStartVoiceList() const;
  // The numbered battle voice files of one kind that exist, from 01 up to the first gap.
  std::vector<std::string> GetVoicePathList(const std::string& voiceType) const;
