// Hand-written members of master Blueprints (included inside the class body).

 public:
  // The blueprints the player holds (ItemCount above 0), in table order; a new list each call.
  std::vector<std::shared_ptr<::kavro::api::types::master::Blueprint>> HasBlueprintList() const;
