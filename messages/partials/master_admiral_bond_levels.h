// Hand-written members of AdmiralBondLevels (included inside the class body).

 public:
  // next_level_experiment of the first row of that bond curve and level, or none.
  std::optional<int32_t> FindNextLevelExperience(int32_t bonds, int32_t level) const;
