// Hand-written members of kavro.api.types.user.Profile (included inside the class body). They
// read the player's held records and the master data of the store on every call. The master
// admiral of the special favourite is data/user/profile.h's SpecialFavoriteAdmiralOf.

 public:
  // The held admiral record whose id is favorite_admiral_id, or null.
  std::shared_ptr<::kavro::api::types::user::Admiral> FavoriteAdmiral() const;
  // A master admiral has the special favourite's id (0 when the oneof is not set).
  bool IsSpecialFavoriteAdmiralSet() const;
