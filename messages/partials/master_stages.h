// Hand-written members of master Stages (included inside the class body).

 public:
  // Id of the row that Stage() returns.
  static inline int32_t SelectedStageId = 0;
  std::shared_ptr<::kavro::api::types::master::Stage> Stage() const { return (*this)[SelectedStageId]; }
  // The released rows, in table order; evaluated anew on every call.
  std::vector<std::shared_ptr<::kavro::api::types::master::Stage>> ReleaseStageList() const;
  // The strongest open guerrilla stage the active deck is strong enough for, or -1 (also when
  // that stage is cleared).
  int32_t GetGuerrillaBattleStageId() const;
