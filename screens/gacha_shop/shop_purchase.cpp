/*
 * Finds rows in the master shop table, reads the player's profile and currencies, and sends
 * purchases. Each read goes to DataManager anew, and absent data comes back as null or 0, so a
 * caller tests the result instead of the sync state. A found row gives the id and price; BuyShop
 * turns pairs of id and count into one request.
 */
#include "screens/gacha_shop/shop_purchase.h"

#include "api/data_manager.h"
#include "base/format.h"
#include "framework/sound_manager.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::shop {

namespace {

namespace master = api::types::master;

// Null rows are skipped, and the first match in table order wins when several rows fit.
template <class Match>
ShopRow FindShop(Match match) {
  auto shops = MasterShops();
  if (!shops) return nullptr;
  for (const auto& row : shops->Items())
    if (row && match(*row)) return row;
  return nullptr;
}

}  // namespace

std::shared_ptr<master::Shops> MasterShops() {
  auto all = api::DataManager::Master();
  return all ? all->Shops() : nullptr;
}

ShopRow FirstShopOfType(master::ShopType type) {
  return FindShop([type](const master::Shop& s) { return s.Type() == type; });
}

ShopRow ShopById(int32_t id) {
  return FindShop([id](const master::Shop& s) { return s.Id() == id; });
}

ShopRow ShopByCode(const std::string& code) {
  // The code is captured by reference, which holds because FindShop finishes its scan before this
  // call returns.
  return FindShop([&code](const master::Shop& s) { return s.Code() == code; });
}

// This is the price of buying the row once; a caller buying several steps multiplies it.
int32_t Price(const ShopRow& row) {
  if (!row || row->Cost().empty() || !row->Cost()[0]) return 0;
  return row->Cost()[0]->Count();
}

std::string ShopTypeName(master::ShopType type) { return std::string(master::EnumName(type)); }

std::shared_ptr<api::types::user::Profile> CurrentProfile() {
  auto user = api::DataManager::User();
  return user ? user->Profile() : nullptr;
}

int32_t HeldRavEzede() {
  auto user = api::DataManager::User();
  return user && user->Inventory() ? user->Inventory()->RavEzede() : 0;
}

int32_t HeldAdmiralPoint() {
  auto user = api::DataManager::User();
  return user && user->Inventory() ? user->Inventory()->AdmiralPoint() : 0;
}

engine::Task<std::shared_ptr<api::types::RpcResult>> BuyShop(std::vector<std::pair<int32_t, int32_t>> rows) {
  // The rows are copied into the function and the request is built inside it, so running it again
  // sends the same items.
  api::DataManager::BatchFunction f = [rows](api::Api::ApiClient& c) {
    api::types::UseCountList request;
    for (const auto& [id, count] : rows) {
      auto item = std::make_shared<api::types::UseItemList>();
      item->SetItemId(id);
      item->SetCount(count);
      request.Items().push_back(item);
    }
    return api::Api::ApiClient::BatchCalls{c.ActionBuyShopAsync(request)};
  };
  co_return co_await api::DataManager::OnBatchAsync(f);
}

engine::Task<void> Sound(std::string address) { co_await core::SoundManager::PlaySystemSE(std::move(address)); }

std::string TwoDigits(int32_t value) { return base::Format(value, "00"); }

}  // namespace kavro::scenes::shop
