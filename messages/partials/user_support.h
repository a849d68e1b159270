// Hand-written members of kavro.api.types.user.Support (included inside the class body): another
// player (or an NPC) offered as support or listed as friend.

 public:
  // The NPC a support entry was built from (0 for a player); not part of the message (never
  // written, parsed, merged, copied or compared).
  int32_t NpcId() const { return _npcId; }
  void SetNpcId(int32_t value) { _npcId = value; }
  bool IsNpc() const { return _npcId != 0; }
  // The guild's name, "なし" without one.
  std::string GuildName() const;
  // The faction name of attribute 1 to 3, "所属なし" otherwise.
  std::string FactionName() const;
  // How long ago the player last logged in, by the server time.
  std::string LastLoginText() const;
  // The held friend list has this player with the status Friend (Confirm, Pending).
  bool IsFriend() const;
  bool IsApprovalFriend() const;
  bool IsPendingFriend() const;
  bool IsStranger() const { return !IsFriend() && !IsApprovalFriend() && !IsPendingFriend(); }
  // The held account has this friend code.
  bool IsMyself() const;

  // ISortable (the rules are in data/user/, see ::core::repeater::SortableRules). Keys: 0 level,
  // 1 the lent unit's combat power, 2 the last login; another key raises std::out_of_range
  // naming "key". Friends come first; the NPC test applies to the argument only.
  int64_t SortOrder(int32_t key) const override { return ::core::repeater::SortableRules<Support>::SortOrder(*this, key); }
  int32_t Compare(const ::core::repeater::ISortable& sortable, int32_t key, bool reverse, bool expFirst) const override {
    return ::core::repeater::SortableRules<Support>::Compare(*this, sortable, key, reverse, expFirst);
  }
  // False for every key.
  bool Filter(int32_t key) const override { return ::core::repeater::SortableRules<Support>::Filter(*this, key); }

 private:
  int32_t _npcId = 0;

 public:
