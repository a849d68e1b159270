// Hand-written members of master Passive (included inside the class body): the value at a badge
// level, the lookups and the display texts. Nothing is cached.

 public:
  // params1_value at level 1; at levels 2 to 10 the level's wrapper when present (0 included);
  // otherwise a warning and params1_value.
  int32_t GetParam1Value(int32_t level) const;
  // The Effect row of effect_id, or null.
  std::shared_ptr<::kavro::api::types::master::Effect> Effect() const;
  // The IconType row whose id is the number of type, or null.
  std::shared_ptr<::kavro::api::types::master::IconType> SkillPassiveType() const;
  // The display names of the environment tags (a new map on every read).
  static std::unordered_map<::kavro::api::types::master::TagType, std::string> EnvironmentNameTable();
  // The environment names of targets2, in list order, each text once, joined by " / ".
  std::string BattleEnvironmentNameDisplay() const;
  // "+" / "-" and "Plus" / "Minus" for Buff / Debuff; empty otherwise.
  std::string BuffTypeDisplay() const;
  std::string BuffTypeTag() const;
