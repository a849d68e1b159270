// What the shop and its dialogs share: the master shop rows they look up, a row's price, the
// currencies held, the one purchase call and the awaited system sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/node.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/rpc.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes::shop {

using ShopRow = std::shared_ptr<api::types::master::Shop>;

// The master shop table, null before the first sync.
std::shared_ptr<api::types::master::Shops> MasterShops();
// The first master row of the type, with the id, or with the code; null when none.
ShopRow FirstShopOfType(api::types::master::ShopType type);
ShopRow ShopById(int32_t id);
ShopRow ShopByCode(const std::string& code);
// The count of the row's first cost entry; 0 without a row or a cost entry.
int32_t Price(const ShopRow& row);
// The type's name as the analytics events carry it ("FriendExtend", "StorageExtend", ...).
std::string ShopTypeName(api::types::master::ShopType type);

// The player's profile (null before the first sync) and currencies.
std::shared_ptr<api::types::user::Profile> CurrentProfile();
int32_t HeldRavEzede();
int32_t HeldAdmiralPoint();

// One batch with ActionBuyShop: a row id and the times it is bought per entry.
engine::Task<std::shared_ptr<api::types::RpcResult>> BuyShop(std::vector<std::pair<int32_t, int32_t>> rows);

// Plays the system sound and waits until it has started.
engine::Task<void> Sound(std::string address);

// A count as two digits ("05").
std::string TwoDigits(int32_t value);

}  // namespace kavro::scenes::shop
