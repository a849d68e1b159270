// Members of the shipbuilding docks that return master rows (the user message layer does not
// know the master classes).
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// ShipbuildingProgress.MasterBattleark: the first master battleark with battleark_id, or null.
std::shared_ptr<master::Battleark> MasterBattlearkOf(const ShipbuildingProgress& dock);

}  // namespace kavro::api::types::user
