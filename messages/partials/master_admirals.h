// Hand-written members of master Admirals (included inside the class body).

 public:
  // Collection numbers from here on are left out of the displayed lists.
  static constexpr int32_t ADMIRAL_NUMBER = 400000;
  // The rows whose no is below ADMIRAL_NUMBER, in table order.
  std::vector<std::shared_ptr<::kavro::api::types::master::Admiral>> DisplayAdmirals() const;
