// Hand-written members of master SkillGrowth (included inside the class body).

 public:
  // The gauge gain per turn at a skill level 1 to 10; any other level logs a warning and gives
  // level1.
  int32_t GetCharge(int32_t level) const;
