// Hand-written members of kavro.api.types.user.Profile (included inside the class body). They
// read the player's held records and the master data of the store on every call. The master
// admiral of the special favourite is data/user/profile.h's SpecialFavoriteAdmiralOf.

 public:
  // The held admiral record whose id is favorite_admiral_id, or null.
  std::shared_ptr<::kavro::api::types::user::Admiral> FavoriteAdmiral() const;
  // A master admiral has the special favourite's id (0 when the oneof is not set).
  bool IsSpecialFavoriteAdmiralSet() const;
  // The special favourite is the protagonist (master admiral 310).
  bool IsHallam() const;
  // A master admiral is shown as favourite (data/user/profile.h's FavoriteAdmiralDisplayOf).
  bool IsFavoriteAdmiralDisplay() const;
  int32_t CurrentExperimentPointDisplay() const { return CurrentExperimentPoint() < 0 ? 0 : CurrentExperimentPoint(); }
  int32_t NextExperimentPointDisplay() const { return NextExperimentPoint() < 0 ? 0 : NextExperimentPoint(); }
  // More admirals (battlearks) are held than max_admiral (max_battleark); false without the held
  // list.
  bool IsAdmiralUpperLimit() const;
  bool IsBattlearkUpperLimit() const;
  // How far gacha draws (and builds) may take the holdings past their limits.
  static constexpr int32_t OverAdmiralNumber = 100;
  static constexpr int32_t OverBattlearkNumber = 100;
  int32_t MaxGachaAdmiral() const { return MaxAdmiral() + OverAdmiralNumber; }
  int32_t MaxGachaBattleark() const { return MaxBattleark() + OverBattlearkNumber; }
  // At least MaxGachaAdmiral (MaxGachaBattleark) records are held; false without the held list.
  bool IsGachaAdmiralUpperLimit() const;
  bool IsGachaBattlearkUpperLimit() const;
  // Seconds until stamina is full at the server time, never negative; the missing points are
  // those of the held profile.
  int32_t GetRemainingApAllRecoverSecond() const;
