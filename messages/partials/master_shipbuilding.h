// Hand-written members of master Shipbuilding (included inside the class body): kind tests,
// the cost view, the special-material costs and the cached odds display table.

 public:
  // The count of normal_cost per item id; reads the recipe live and must not outlive it.
  class CostCount {
   public:
    explicit CostCount(const Shipbuilding& shipBuilding) : _shipBuilding(&shipBuilding) {}
    // The count of the first entry with the item id, in list order; 0 when none has it.
    int32_t operator[](int32_t itemId) const;

   private:
    const Shipbuilding* _shipBuilding;
  };

  bool isNormal() const { return Type() == ::kavro::api::types::master::ShipbuildingType::Normal; }
  bool isFriendDefault() const { return Type() == ::kavro::api::types::master::ShipbuildingType::FriendDefault; }
  bool isFriend() const { return Type() == ::kavro::api::types::master::ShipbuildingType::Friend; }
  bool isPickup() const { return Type() == ::kavro::api::types::master::ShipbuildingType::Pickup; }
  bool isTutorial() const { return Type() == ::kavro::api::types::master::ShipbuildingType::Tutorial; }
  CostCount ItemCostCount() const { return CostCount(*this); }
  // The special material of a rarity-3 build: the first rarity3_cost count, 0 without one.
  int32_t SpMaterialRareItemCost() const;
  // The special material of a rarity-4 build: the first rarity4_cost count, 0 without one.
  int32_t SpMaterialSpRareItemCost() const;
  // The battleark odds of a normal build, built on the first read and kept for the row's life;
  // a friend recipe's table has every list absent. Never null.
  const std::shared_ptr<class ProbabilityDisplayTable>& ProbabilityTable() const;

 private:
  mutable std::shared_ptr<ProbabilityDisplayTable> _probabilityTable;
