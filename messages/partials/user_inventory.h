// Hand-written members of kavro.api.types.user.Inventory (included inside the class body). The
// master item of the entry is data/user/inventory.h's MasterItemOf.

 public:
  // The present's rewards are all items of the master type Instant (and there is one at least).
  bool IsUsePresent() const;
  // The present's main reward is an item with the master code "special_gacha_ticket".
  bool IsSpecialGachaTicket() const;
  // The present's main reward is an item with the master code "ap_recover".
  bool IsApRecover() const;
