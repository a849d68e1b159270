#include "data/user/shop.h"

#include "data/master/master_lookup.h"

namespace kavro::api::types::user {

std::shared_ptr<master::Shop> MasterShopOf(const Shop& record) {
  return data::master_lookup::FirstInTable([](const master::All& a) { return a.Shops(); }, record.ShopId());
}

std::shared_ptr<Shop> Shops::FastBuildRecord() const {
  for (const auto& record : Items()) {
    if (!record) continue;
    auto row = MasterShopOf(*record);
    if (row && row->Type() == master::ShopType::FastBuild) return record;
  }
  return nullptr;
}

}  // namespace kavro::api::types::user
