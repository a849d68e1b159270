// Hand-written members of the experience tables AdmiralLevels and BattlearkLevels (included
// inside the class body). A unit reads only the group of its rarity and experience curve;
// within a group the rows stand in ascending level.

 public:
  // The level that a running total reaches: the last row of the group whose
  // current_level_experiment is at most total; none when no row qualifies.
  std::optional<int32_t> FindLevel(int32_t rarity, ::kavro::api::types::master::GrowthType growth,
                                   int32_t total) const;
  // FindLevel capped at cap; without a qualifying row, an error in the log and 1.
  int32_t NextLevel(int32_t rarity, ::kavro::api::types::master::GrowthType growth, int32_t total,
                    int32_t cap) const;
  // The first row of the group for that level, or null.
  std::shared_ptr<::kavro::api::types::master::LevelInfo> FindLevelRow(
      int32_t rarity, ::kavro::api::types::master::GrowthType growth, int32_t level) const;
  // The total at which the cap is reached (next_level_experiment of level cap - 1); 0 without
  // the row.
  int32_t CalcExperiment(int32_t rarity, ::kavro::api::types::master::GrowthType growth, int32_t cap) const;
