/*
 * Links shop purchase records to their master rows, finds the player's record for the fast build
 * shop through that link, and registers both lookups by name.
 */
#include "data/user/shop.h"

#include "data/master/master_lookup.h"
#include "data/member_registration.h"

namespace kavro::api::types::user {

std::shared_ptr<master::Shop> MasterShopOf(const Shop& record) {
  return data::master_lookup::FirstInTable([](const master::All& a) { return a.Shops(); }, record.ShopId());
}

// The type stands only in the master row, so each record is looked up in turn. Null records and
// those without a row are skipped; the first match wins, and null means there was none.
std::shared_ptr<Shop> Shops::FastBuildRecord() const {
  for (const auto& record : Items()) {
    if (!record) continue;
    auto row = MasterShopOf(*record);
    if (row && row->Type() == master::ShopType::FastBuild) return record;
  }
  return nullptr;
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterUserShopMembers() {
  r::Register<user::Shop>("kavro.api.types.user.Shop")
      .Property("MasterShop", [](const user::Shop& s) { return user::MasterShopOf(s); });
  r::Register<user::Shops>("kavro.api.types.user.Shops")
      .Property("FastBuildRecord", &user::Shops::FastBuildRecord);
}

}  // namespace kavro::data::member_registration
