// Hand-written members of master Battlearks (included inside the class body).

 public:
  // The rows with a name, in table order.
  std::vector<std::shared_ptr<::kavro::api::types::master::Battleark>> DisplayBattlearks() const;
