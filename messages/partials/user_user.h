// Hand-written members of kavro.api.types.user.User (included inside the class body): the
// player level table. auth_key is only carried: no member reads it.

 public:
  // next_level_experiment (current_level_experiment) of the first master PlayerLevel row of the
  // level; without the row, an error in the log and 0.
  float GetLevelExperience(int32_t level) const;
  float GetCurrentLevelExperience(int32_t level) const;
