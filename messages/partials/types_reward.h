// Hand-written members of Reward (included inside the class body). The master rows a reward
// names are looked up by data/master/reward.h (the master message layer is not known here); the
// tests and texts below read them through those lookups, anew on every read except the item.

 public:
  // True when the reward names no master item (type ITEM), admiral (ADMIRAL) or battleark
  // (BATTLEARK); always for any other type.
  bool IsNone() const;

  // Whether the lookup of the reward's type found a row.
  bool IsAdmiral() const;
  bool IsBattleark() const;
  bool IsItem() const;
  // An admiral that is not an experience-only material; a battleark proper.
  bool IsAdmiralNotMaterial() const;
  bool IsBattlearkNotMaterial() const;
  bool IsExpItem() const;

  // Item kinds by the master item's detail id; false without an item row.
  bool IsRavEzede() const;
  bool IsAdmiralPoint() const;
  bool IsRudPoint() const;
  bool IsFriendPoint() const;
  bool IsGreenCrest() const;
  bool IsBlueCrest() const;
  bool IsRedCrest() const;
  bool IsMaterial() const;
  // Admiral, rud and friend points and the three crests (not the premium currency).
  bool IsPoint() const;

  // "Admiral", "Battleark", "Item" or empty; the same in capitals.
  std::string RewardItemType() const;
  std::string RewardItemTypeDisplay() const;
  // The admiral's faction tag or the battleark's ship-type tag; empty otherwise.
  std::string RewardItemAttribute() const;
  // Of the admiral, else the battleark, else the item; empty when none is found.
  std::string RewardName() const;
  std::string RewardImageId() const;

  // One line of a reward message; a missing row leaves its parts empty.
  std::string ItemDisplay() const;
  std::string AdmiralDisplay() const;
  std::string BattlearkDisplay() const;
  std::string AdmiralDisplaySimple() const;
  std::string BattlearkDisplaySimple() const;
  std::string PresentItemDisplay() const;
  std::string PresentAdmiralDisplay() const;
  std::string PresentBattlearkDisplay() const;

  // The count in plain digits (a minus sign when negative, no grouping); whether it is shown.
  std::string CountDisplay() const;
  bool IsCountDisplay() const { return Count() > 1; }
  bool IsBattleResultItemCountDisplay() const { return Count() >= 2 && !IsPoint(); }

  // The master item once found, untyped here; not part of the message (never copied, compared
  // or written).
  const std::shared_ptr<const ::kavro::messages::Message>& CachedItemHolder() const { return _cachedItem; }
  void SetCachedItemHolder(std::shared_ptr<const ::kavro::messages::Message> item) const { _cachedItem = std::move(item); }

 private:
  mutable std::shared_ptr<const ::kavro::messages::Message> _cachedItem;

 public:
