// Hand-written members of PlayerLevels (included inside the class body).

 public:
  // The first row of that player level, or null.
  std::shared_ptr<::kavro::api::types::master::PlayerLevelInfo> FindLevel(int32_t level) const;
