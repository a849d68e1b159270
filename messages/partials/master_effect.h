// Hand-written members of master Effect (included inside the class body).

 public:
  // The IconType row of icon_type_id, or null.
  std::shared_ptr<::kavro::api::types::master::IconType> IconType() const;
