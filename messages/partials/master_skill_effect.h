// Hand-written members of master SkillEffect (included inside the class body).

 public:
  // The Effect row of effect_id, or null.
  std::shared_ptr<::kavro::api::types::master::Effect> Effect() const;
  // The display names of the target tags (a new map on every read).
  static std::unordered_map<::kavro::api::types::master::TagType, std::string> TargetNameTable();
  // The names of targets, in list order, each text once, joined by " / ".
  std::string TargetNameDisplay() const;
