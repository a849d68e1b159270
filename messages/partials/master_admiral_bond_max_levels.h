// Hand-written members of AdmiralBondMaxLevels (included inside the class body).

 public:
  // max_level of the first row of that bond curve, or none.
  std::optional<int32_t> FindMaxLevel(int32_t bond) const;
