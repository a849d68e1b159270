// Hand-written members of master Gachas (included inside the class body).

 public:
  // The published, visible gachas within their holding period, sorted by code in the culture's
  // order (stable), rotated so that the row with id gachaId comes first.
  std::vector<std::shared_ptr<::kavro::api::types::master::Gacha>> GetSortedPublicGachas(int32_t gachaId) const;
