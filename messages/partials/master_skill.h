// Hand-written members of master Skill (included inside the class body): the parameter values at
// a skill level and the lookups and texts of the skill details. Nothing is cached.

 public:
  // The first (second) parameter at a skill level: linear from min at level 1 to max at level 10
  // (slot index 0) or level 6 (any other index), in single precision, truncated toward zero.
  int32_t GetParam1Value(int32_t level, int32_t index) const;
  int32_t GetParam2Value(int32_t level, int32_t index) const;
  // The text code of type ("ATTACKUP", …); empty for 19 and above and for unknown numbers.
  std::string SkillType() const;
  // The IconType row whose id is the number of type, or null.
  std::shared_ptr<::kavro::api::types::master::IconType> SkillPassiveType() const;
  // The Effect row of effect_id, or null.
  std::shared_ptr<::kavro::api::types::master::Effect> Effect() const;
  // The target text that the battle engine's effect kind writes for this skill; none while the
  // engine has not installed its texts or when the kind has none.
  std::optional<std::string> TargetNameDisplay() const;
