// Hand-written members of master SkillRank (included inside the class body).

 public:
  // The crests of the step: the first item_count, or 0 when the list is empty.
  int32_t Crest() const { return ItemCount().empty() ? 0 : ItemCount().front(); }
