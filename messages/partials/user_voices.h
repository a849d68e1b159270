// Hand-written members of kavro.api.types.user.Voices (included inside the class body).

 public:
  // The first record of that admiral, or null; the same answer as the indexer.
  std::shared_ptr<::kavro::api::types::user::Voice> GetAdmiralVoice(int32_t admiralId) const {
    return (*this)[admiralId];
  }
