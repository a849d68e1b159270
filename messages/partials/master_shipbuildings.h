// Hand-written members of master Shipbuildings (included inside the class body): the recipes
// public now (active PUBLISH, start_date ≤ server time ≤ end_date), filtered afresh on each call.

 public:
  using ShipbuildingList = std::vector<std::shared_ptr<::kavro::api::types::master::Shipbuilding>>;
  // Table order.
  ShipbuildingList PublicShipbuildings() const;
  // Public rows of one type, newest start_date first (stable).
  ShipbuildingList SortedPublicFriendShipbuildings() const;
  ShipbuildingList SortedPubliciFriendDefaultShipbuildings() const;
  ShipbuildingList SortedPublicPickupShipbuildings() const;
  ShipbuildingList SortedPublicNormalShipbuildings() const;
  // What the shipyard offers: FRIEND (or, when there is none, FRIEND_DEFAULT), then PICKUP, then
  // NORMAL.
  ShipbuildingList SortedPublicShipbuildings() const;

 private:
  ShipbuildingList SortedPublicOfType(::kavro::api::types::master::ShipbuildingType type) const;
