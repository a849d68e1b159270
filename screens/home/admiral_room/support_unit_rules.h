// What the two support unit screens (the friend screen's support tab and the support unit
// screen) share: the badges of the unit's admiral, the units that cannot steer the other half,
// the unit box requests and the confirmation sent to the server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/user/unit.h"
#include "engine/task/task.h"
#include "framework/scene_data.h"
#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/rpc.msg_fwd.h"

namespace kavro::scenes::admiral_room::support_unit {

using PassivePtr = std::shared_ptr<api::types::master::Passive>;

struct UnitBadges {
  // The leader badge's passive, or null.
  PassivePtr leader;
  // The personal badge ids the admiral's evolution stage unlocks, and their passives.
  std::vector<int32_t> personalIds;
  std::vector<PassivePtr> personal;
  std::vector<PassivePtr> normal;
};

// The badges of the unit's admiral; empty without an admiral or its master row. A badge id
// without a master passive is left out of its list.
UnitBadges BadgesOf(const api::types::user::Unit& unit);

// The held admirals that cannot steer the unit's battleark (none without a battleark), and the
// held battlearks that the unit's admiral cannot steer (none without an admiral), in held order.
std::vector<int64_t> UnsteerableAdmirals(const api::types::user::Unit& unit);
std::vector<int64_t> UnsteerableBattlearks(const api::types::user::Unit& unit);

// The parameters of the admiral or battleark box for choosing the other unit: the current
// choice as the base and kept from being chosen under `disableKey`, experience materials left
// out, the units that cannot be chosen last.
std::shared_ptr<core::SceneData> BoxRequest(int64_t currentId, const std::string& disableKey,
                                            std::vector<int64_t> steerableUnavailable);

// Sends the pair as the player's support unit; null when the batch failed.
engine::Task<std::shared_ptr<api::types::RpcResult>> SendSupportUnit(int64_t admiralId, int64_t battlearkId);

}  // namespace kavro::scenes::admiral_room::support_unit
