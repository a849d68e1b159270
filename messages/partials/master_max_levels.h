// Hand-written members of the level-cap tables AdmiralMaxLevels and BattlearkMaxLevels
// (included inside the class body).

 public:
  // max_level of the first row for that rarity and evolve stage, or none.
  std::optional<int32_t> FindMaxLevel(int32_t rarity, int32_t evolveStage) const;
  // FindMaxLevel; without a row, an error in the log and 1.
  int32_t GetMaxLevel(int32_t rarity, int32_t evolveStage) const;
  // The cap of evolveStage + 1, else GetMaxLevel of evolveStage.
  int32_t NextMaxLevel(int32_t rarity, int32_t evolveStage) const;
  // max_level of the last row of the rarity, whatever its stage, or none.
  std::optional<int32_t> FindFinalMaxLevel(int32_t rarity) const;
