// The master row of a shop purchase record (the user message layer does not know the master
// classes).
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// Shop.MasterShop: the first master shop row whose id is the record's shop_id, or null.
std::shared_ptr<master::Shop> MasterShopOf(const Shop& record);

}  // namespace kavro::api::types::user
