// Hand-written members of kavro.api.types.NormalBadge (included inside the class body).

 public:
  // The master passive of id, searched on every read; null when none.
  std::shared_ptr<::kavro::api::types::master::Passive> Passive() const;
  // level + 1, without an upper bound.
  int32_t NextLevel() const { return Level() + 1; }
