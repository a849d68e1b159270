// Hand-written members of master MasterAdmiralNormalBadge (included inside the class body).

 public:
  // The first master Passive with the badge's id, or null.
  std::shared_ptr<::kavro::api::types::master::Passive> Passive() const;
