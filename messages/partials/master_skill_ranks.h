// Hand-written members of master SkillRanks (included inside the class body): the cost of the
// next first-skill level.

 public:
  // The crests and the items that raising an admiral's first skill one level costs.
  struct SkillMaterial {
    // False at the cap or without a row (the cost is then empty).
    bool Found = false;
    int32_t Crest = 0;
    // (item id, count) of every later pair with an id other than 0 and a count above 0.
    std::vector<std::shared_ptr<::kavro::api::types::ItemList>> Material;
  };
  // The first row with level = skillLevel + 1, the admiral and number 1; empty at level 9 (the
  // cap) or without a row. A count missing from a short item_count counts 0.
  SkillMaterial GetSkillMaterial(int32_t admiralId, int32_t skillLevel) const;
