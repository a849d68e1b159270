// Hand-written members of master PassiveRanks (included inside the class body): the cost of a
// normal-badge power-up.

 public:
  struct BadgePowerUpCost {
    int32_t AdmiralPoint = 0;
    int32_t Crest = 0;
    bool operator==(const BadgePowerUpCost&) const = default;
  };
  // For every badge of the base that the material also has (same passive id), the first row
  // whose level is the badge's next level adds its admiral points and crests; a level without a
  // row adds nothing.
  BadgePowerUpCost GetBadgePowerUpCost(const std::vector<std::shared_ptr<::kavro::api::types::NormalBadge>>& base,
                                       const std::vector<std::shared_ptr<::kavro::api::types::NormalBadge>>& material) const;
