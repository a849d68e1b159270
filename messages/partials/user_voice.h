// Hand-written members of kavro.api.types.user.Voice (included inside the class body): the
// admiral's unlocked lines matched against its master voice rows.

 public:
  // Master admiral ids whose lines the shipyard and the admiral room report.
  static constexpr int32_t AdmiralIdsOfShipyardScene[] = {1, 2};
  static constexpr int32_t AdmiralIdsOfAdmiralRoomScene[] = {3, 4};

  // The master admiral of admiral_id, looked up on every read; null when absent.
  std::shared_ptr<::kavro::api::types::master::Admiral> MasterAdmiral() const;
  // normal holds a record with the row's type and number.
  bool Contains(const ::kavro::api::types::master::AdmiralVoice& admiralVoice) const;
  // The master admiral's visible voice_normal rows that normal holds, in their order; none
  // without a master admiral.
  std::vector<std::shared_ptr<::kavro::api::types::master::AdmiralVoice>> GetNormalAdmiralVoices() const;
