// The player's inventory entries that pay a gacha cost. Free functions: the master message
// layer does not know the player's messages.
#pragma once

#include <cstdint>
#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {

// The first inventory entry whose item stack has the cost's item; null when none.
std::shared_ptr<user::Inventory> UseCost(const GachaCost& cost);
// The first inventory entry with this id whose present's first reward has the cost's item.
std::shared_ptr<user::Inventory> UsePresentCost(const GachaCost& cost, int64_t id);

}  // namespace kavro::api::types::master
