// Hand-written members of Reward (included inside the class body). The master rows a reward
// names are looked up by data/master/reward.h (the master message layer is not known here).

 public:
  // True when the reward names no master item (type ITEM), admiral (ADMIRAL) or battleark
  // (BATTLEARK); always for any other type.
  bool IsNone() const;

  // The master item once found, untyped here; not part of the message (never copied, compared
  // or written).
  const std::shared_ptr<const ::kavro::messages::Message>& CachedItemHolder() const { return _cachedItem; }
  void SetCachedItemHolder(std::shared_ptr<const ::kavro::messages::Message> item) const { _cachedItem = std::move(item); }

 private:
  mutable std::shared_ptr<const ::kavro::messages::Message> _cachedItem;

 public:
