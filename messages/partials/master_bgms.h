// Hand-written members of master Bgms (included inside the class body).

 public:
  // The first row whose file equals the name, or null.
  std::shared_ptr<::kavro::api::types::master::Bgm> FindByFile(const std::string& file) const;
