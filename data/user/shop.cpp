#include "data/user/shop.h"

#include "data/data_context.h"

namespace kavro::api::types::user {

std::shared_ptr<master::Shop> MasterShopOf(const Shop& record) {
  auto all = data::DataContext::Master();
  if (!all || !all->Shops()) return nullptr;
  for (const auto& row : all->Shops()->Items())
    if (row && row->Id() == record.ShopId()) return row;
  return nullptr;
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
