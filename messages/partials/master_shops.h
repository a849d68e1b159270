// Hand-written members of master Shops (included inside the class body): one list per sellable
// kind, filled on first read and kept for the table's life (never invalidated).

 public:
  using ShopList = std::vector<std::shared_ptr<::kavro::api::types::master::Shop>>;
  const ShopList& AdmiralPointList() const;
  const ShopList& RudPointList() const;
  const ShopList& AdmiralPowerupList() const;
  const ShopList& AdmiralEvolveList() const;
  const ShopList& SkillPowerupList() const;
  const ShopList& BattlearkPowerupList() const;
  const ShopList& BattlearkEvolveList() const;

 private:
  // Rows of one type, sorted by their first goods count, largest first (stable).
  const ShopList& CachedList(std::shared_ptr<ShopList>& cache, ::kavro::api::types::master::ShopType type) const;
  mutable std::shared_ptr<ShopList> _admiralPointList;
  mutable std::shared_ptr<ShopList> _rudPointList;
  mutable std::shared_ptr<ShopList> _admiralPowerupList;
  mutable std::shared_ptr<ShopList> _admiralEvolveList;
  mutable std::shared_ptr<ShopList> _skillPowerupList;
  mutable std::shared_ptr<ShopList> _battlearkPowerupList;
  mutable std::shared_ptr<ShopList> _battlearkEvolveList;
