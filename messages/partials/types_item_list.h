// Hand-written members of kavro.api.types.ItemList (included inside the class body).

 public:
  // The master item of item_id, searched on every read; null when none.
  std::shared_ptr<::kavro::api::types::master::Item> Master() const;
