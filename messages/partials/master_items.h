// Hand-written members of master Items (included inside the class body).

 public:
  // The rows with a non-empty name, in table order; built afresh on every read.
  std::vector<std::shared_ptr<::kavro::api::types::master::Item>> DisplayItems() const;
