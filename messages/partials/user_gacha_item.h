// Hand-written members of kavro.api.types.user.GachaItem (included inside the class body): the
// drawn unit joined to its master row on every read. The rows themselves are
// data/user/gacha_item.h's AdmiralOf, BattlearkOf and ResultItemOf, the colours its
// GachaRarityColorOf and GetRarityColor.

 public:
  // "Admiral" or "Battleark" by the master row found, else empty.
  std::string GachaItemType() const;
  bool IsAdmiral() const;
  bool IsBattleark() const;
  // The master row is a real admiral (battleark), not an experience material.
  bool IsAdmiralNotMaterial() const;
  bool IsBattlearkNotMaterial() const;
  // AdmiralId when the admiral row exists, else BattlearkId.
  int32_t Id() const;
  bool IsAdmiralArmament() const;
  // The master row's rarity, 0 without one.
  int32_t Rarity() const;
  // The admiral's faction tag or the battleark's ship type tag, else empty.
  std::string GachaItemAttribute() const;
  // The admiral's faction tag or the battleark's maker names in English, else empty.
  std::string GachaItemIcon() const;
