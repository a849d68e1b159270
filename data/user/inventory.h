// Members of the inventory that return master rows (the user message layer does not know the
// master classes).
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// Item.Master: the first master item whose id is the stack's item_id, or null.
std::shared_ptr<master::Item> MasterItemOf(const Item& item);
// Inventory.MasterItem: the master item of the entry's stack; null without a stack or a row.
std::shared_ptr<master::Item> MasterItemOf(const Inventory& entry);

}  // namespace kavro::api::types::user
