// Hand-written members of master SkillRelation (included inside the class body): the Skill rows
// of the set, found on the first read and kept by the row.

 public:
  // One entry per skill_id, in order; null where no Skill has the id. The same list on every
  // read for the life of the row.
  const std::vector<std::shared_ptr<::kavro::api::types::master::Skill>>& Skills() const;
  // The target text of the first Skill; empty when the list is empty, its first entry is null or
  // that skill has no text.
  std::string TargetNameDisplay() const;

 private:
  // Not part of the message: never copied, compared or written.
  mutable std::shared_ptr<const std::vector<std::shared_ptr<::kavro::api::types::master::Skill>>> _skills;

 public:
