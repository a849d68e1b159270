// Hand-written members of master Battleark, included inside the class body: stats at a level,
// kind tests, labels and lookups of related rows. Nothing is cached.

 public:
  struct Status {
    int32_t Hp = 0, Def = 0, Avd = 0, Rep = 0;
    int32_t ShortAtk = 0, MiddleAtk = 0, LongAtk = 0;
    int32_t ShortAcc = 0, MiddleAcc = 0, LongAcc = 0;
    int32_t ShortCount = 0, MiddleCount = 0, LongCount = 0;
    bool operator==(const Status&) const = default;
  };
  // The stats as texts: plain numbers, Avd and the accuracies as whole percents ("16%").
  struct StatusDisplay {
    StatusDisplay() = default;
    explicit StatusDisplay(const Status& s);
    std::string Hp, Def, Rep, Avd;
    std::string ShortAtk, MiddleAtk, LongAtk;
    std::string ShortAcc, MiddleAcc, LongAcc;
    std::string ShortCount, MiddleCount, LongCount;
  };

  Status GetStatus(int32_t level, int32_t evolveStage) const;
  StatusDisplay StatusMinDisplay() const;

  bool IsSmallShip() const;
  bool IsMediumShip() const;
  bool IsLargeShip() const;
  bool IsContainerShip() const;
  bool IsPowerUpItem() const;
  bool IsBattleark() const;
  bool IsExpItem() const;

  std::string ShipTypeName() const;
  std::string ShipTypeTag() const;
  std::string FireTypeName() const;
  std::string ArmamentTypeDisplay() const;
  // Names of the Tags rows of a group whose ids the ship lists, in the Tags table's order.
  std::string JoinShipName() const;
  std::string ShipMakerName() const;
  std::string ShipMakerEnglishName() const;
  // Upper-cased with ASCII letters only; other characters stay as they are.
  std::string ENGILISH_MAKER_NAME() const;
  std::string ENGLISH_NAME() const;
  std::string RarityStars() const;
  std::string RarityDisplay() const;
  std::string ColummNameDisplay() const;

  bool HasSituationCorrectionId() const { return !SituationCorrectionId().empty(); }
  // One entry per situation_correction_id, null where no passive has the id.
  std::vector<std::shared_ptr<::kavro::api::types::master::Passive>> ShipPassives() const;
  int32_t MaxEvolveStage() const;
  // Rud points this ship costs as power-up material; 0 without a row for its rarity.
  int32_t PowerupCost() const;
  // The price of a shipyard power-up: PowerupCost summed over the materials.
  static int32_t PowerupCostSum(const std::vector<std::shared_ptr<Battleark>>& materials);

  // Whether the admiral may steer this ship; true for null.
  bool GetIsSteerable(const ::kavro::api::types::master::Admiral* admiral) const;
  // The least admiral rarity of the first join-ship grade found (1106, 1105, 1101 … 1104);
  // none when the list holds no grade.
  static std::optional<int32_t> JoinShipLeastRarity(const std::vector<::kavro::api::types::master::TagType>& joinShip);
