// Hand-written members of master Stage (included inside the class body): the stage tree, kind
// tests and banner markers, clear and release state, the daily window, sortie counts, waves,
// rewards, drops and the stage dialog's summary texts.
//
// Only the parent, the children and the first-clear slots are kept on the row; everything that
// reads the player's data or the clock is computed on every call.

 public:
  // Children keyed by order, ascending; of a repeated order the first row in table order.
  using ChildMap = std::vector<std::pair<int32_t, std::shared_ptr<::kavro::api::types::master::Stage>>>;

  // Tree.
  std::shared_ptr<::kavro::api::types::master::Stage> Parent() const;
  const ChildMap& Child() const;
  // The released child with the highest order (the first in table order among equals), or null.
  std::shared_ptr<::kavro::api::types::master::Stage> FirstChild() const;

  // Kind and banner design tests.
  bool IsValid() const { return Id() > 0; }
  bool IsGroup() const { return Type() == ::kavro::api::types::master::StageType::Group; }
  bool IsStoryBattle() const { return Type() == ::kavro::api::types::master::StageType::StoryBattle; }
  bool IsStory() const { return Type() == ::kavro::api::types::master::StageType::Story; }
  bool IsBattle() const { return Type() == ::kavro::api::types::master::StageType::Battle; }
  bool IsTraining() const { return Type() == ::kavro::api::types::master::StageType::Training; }
  bool IsStoryGroup() const { return Type() == ::kavro::api::types::master::StageType::StoryGroup; }
  bool IsLabel1Index() const { return LabelIndex() == 1; }
  bool IsLabel2Index() const { return LabelIndex() == 2; }
  bool IsLabel3Index() const { return LabelIndex() == 3; }
  bool IsTutorialBannerDesign() const { return IconAddress() == "Tutorial"; }
  bool IsPrologueBannerDesign() const { return IconAddress() == "Prologue"; }
  bool IsGeneral() const { return !IsTutorialBannerDesign() && !IsPrologueBannerDesign(); }
  bool HasIconAddress() const { return !IconAddress().empty() && IconAddress() != "none"; }

  // Banner markers.
  bool IsBattleDisplay() const;
  bool IsStoryDisplay() const;
  bool IsApDisplay() const;
  bool IsFlash() const;

  // The player's record of this stage, or null.
  std::shared_ptr<::kavro::api::types::user::Stage> UserStage() const;
  // Cleared by the player's record, or through all children.
  bool IsCleared() const;
  bool IsRelease() const;

  // Today's daily window, on the Japan date of the server time; a window that crosses midnight
  // ends on the next date. None without the time.
  std::optional<::base::DateTime> BeginTimeDateTime() const;
  std::optional<::base::DateTime> EndTimeDateTime() const;
  // Open now: no window, or now inside today's window, both ends included; a window across
  // midnight is also open until today's end.
  bool CanGuerrillaBattleStart() const;

  // Sortie counts of the game day; 99999 stands for no limit.
  static constexpr int32_t kNoLimit = 99999;
  std::shared_ptr<::kavro::api::types::master::StageCount> MasterStageCount() const;
  int32_t GetSortieNumberLimit() const;
  int32_t SortieNumberLimit() const { return GetSortieNumberLimit(); }
  bool HasSortieNumberLimit() const { return GetSortieNumberLimit() != kNoLimit && IsGroup(); }
  int32_t RemainSortieNumberLimit() const { return GetRemainSortieNumberLimit(); }
  bool CanSortieNumberLimit() const { return RemainSortieNumberLimit() > 0; }
  int32_t MaxSortieNumber() const;
  int32_t RemainAddSortieNumber() const;
  bool CanSortieTimeLimitStage() const;

  // Waves: those numbered from 1, ascending (alternatives in table order); the first with a
  // number; the highest number below 11; one wave per number up to it.
  std::vector<std::shared_ptr<::kavro::api::types::master::StageWave>> AllWaves() const;
  std::shared_ptr<::kavro::api::types::master::StageWave> GetWave(int32_t no) const;
  int32_t TestWaveCount() const;
  std::vector<std::shared_ptr<::kavro::api::types::master::StageWave>> TestStageWaves() const;

  // Rewards and drops.
  static std::vector<int32_t> SortItemIds() { return {8, 6, 4, 13, 14, 15, 11}; }
  std::vector<std::shared_ptr<::kavro::api::types::Reward>> GetFirstRewardPointList() const;
  std::vector<std::shared_ptr<::kavro::api::types::Reward>> StoryOnlyFirstRewardList() const;
  // Eight slots, kept on the row.
  const std::vector<std::shared_ptr<::kavro::api::types::Reward>>& FirstRewardList() const;
  bool HasFirstRewardPoint() const;
  bool IsRewardFirst() const { return ExistsFirstReward() && !IsCleared(); }
  std::vector<std::shared_ptr<::kavro::api::types::master::ProbabilityItem>> GetRewardPointList() const;
  // The point drops, then the lots of the stage and of its waves; sets IsVisibleAnnotation on
  // the master's own entries.
  std::vector<std::shared_ptr<::kavro::api::types::master::ProbabilityItem>> ItemGetList() const;
  bool IsItemSmallIcon() const { return Item().size() > 8; }

  // Summary texts of the stage dialog.
  std::string TimeAndWeatherDisplay() const;
  std::string LandformDisplay() const;
  std::string EnemyFactionCountDisplay() const;
  std::string DistanceDisplay() const;
  std::string FlasgShipEnemyNameDisplay() const;

 private:
  int32_t GetRemainSortieNumberLimit() const;

  // Not part of the message: never copied, compared or written. The parent is held weakly (it
  // holds this row among its children); an expired one is looked up again.
  mutable std::weak_ptr<::kavro::api::types::master::Stage> _parent;
  mutable std::shared_ptr<const ChildMap> _child;
  mutable std::shared_ptr<const std::vector<std::shared_ptr<::kavro::api::types::Reward>>> _firstRewardList;

 public:
