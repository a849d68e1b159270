// Hand-written members of kavro.api.types.user.Inventorys (included inside the class body): the
// counts and holding limits by item id, the currency counters and their texts, and the present
// box lists. Everything is computed on each read by scanning the entries from the front (the
// first stack of an item id is the one read); nothing is cached.

 public:
  static constexpr int32_t SP_MATERIAL_RARE = 75;
  static constexpr int32_t SP_MATERIAL_SP_RARE = 76;
  static constexpr int32_t TICKET_GACHA_01 = 87;
  static constexpr int32_t TICKET_GACHA_10 = 88;
  static constexpr int32_t USE_ITEM_ALL_AP_RECOVER = 133;
  static constexpr int32_t USE_ITEM_RATIO_AP_RECOVER = 134;
  static constexpr int32_t USE_ITEM_FIXED_AP_RECOVER = 135;

  // Count of an item: the first stack's count, 0 without one.
  class ItemCount {
   public:
    explicit ItemCount(const Inventorys& inventorys) : _inventorys(&inventorys) {}
    int32_t operator[](int32_t itemId) const;

   private:
    const Inventorys* _inventorys;
  };
  // Holding limit of an item: the master limit (0 without a row) plus the first stack's
  // add_limit.
  class ItemLimitCount {
   public:
    explicit ItemLimitCount(const Inventorys& inventorys) : _inventorys(&inventorys) {}
    int32_t operator[](int32_t itemId) const;

   private:
    const Inventorys* _inventorys;
  };
  ItemCount Count() const { return ItemCount(*this); }
  ItemLimitCount LimitCount() const { return ItemLimitCount(*this); }

  int32_t RavEzedeFree() const { return Count()[8]; }
  int32_t RavEzedePayed() const { return Count()[7]; }
  int32_t RavEzede() const;
  int32_t AdmiralPoint() const { return Count()[6]; }
  int32_t RudPoint() const { return Count()[4]; }
  int32_t FriendPoint() const { return Count()[11]; }
  int32_t GreenCrest() const { return Count()[13]; }
  int32_t BlueCrest() const { return Count()[14]; }
  int32_t RedCrest() const { return Count()[15]; }
  int32_t FastBuildTicket() const { return Count()[82]; }
  int32_t BuildingMaterialA() const { return Count()[71]; }
  int32_t BuildingMaterialB() const { return Count()[72]; }
  int32_t BuildingMaterialC() const { return Count()[73]; }
  int32_t BuildingMaterialD() const { return Count()[74]; }
  std::string RavEzedeDisplay() const;
  std::string AdmiralPointDisplay() const;
  std::string RudPointDisplay() const;

  // The master limit of the fast-build ticket (item 82), without the stack's add_limit; 0 without
  // a master row.
  int32_t MaxFastBuildingTicket() const;
  // The summed counts of the stacks whose master item is a blueprint.
  int32_t TotalBlueprint() const;
  // The first entry holding a stack of the item, or null.
  std::shared_ptr<::kavro::api::types::user::Inventory> GetInventory(int32_t itemId) const;
  // The first entry with that id whose present's main reward has the item id, or null.
  std::shared_ptr<::kavro::api::types::user::Inventory> GetUsePresentInventory(int32_t itemId, int64_t id) const;

  // Presents waiting in the box (type not None, not received), highest entry id first.
  std::vector<std::shared_ptr<::kavro::api::types::user::Inventory>> UnreceivedPresents() const;
  // UnreceivedPresents without the presents used one by one (IsUsePresent).
  std::vector<std::shared_ptr<::kavro::api::types::user::Inventory>> AcceptableUnreceivedPresents() const;
  // Received presents, latest receipt first; equal times keep the list order.
  std::vector<std::shared_ptr<::kavro::api::types::user::Inventory>> ReceivedPresents() const;
  int32_t UnreceivedPresentsCount() const;
  int32_t ReceivedPresentsCount() const;
  int32_t NotificationCount() const { return UnreceivedPresentsCount(); }
  std::string NotificationCountDisplay() const;
