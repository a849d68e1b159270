// Hand-written members of kavro.api.types.user.Shops (included inside the class body). A record's
// master row is data/user/shop.h's MasterShopOf.

 public:
  // The first record whose master row is a fast-build ticket row (ShopType FastBuild), or null.
  std::shared_ptr<::kavro::api::types::user::Shop> FastBuildRecord() const;
