// What the battle looks up for a unit's stat block in its master, once, into the status's caches.
#pragma once

#include <vector>

#include "battle/battle_host.h"
#include "data/battle_unit_status.h"

namespace kavro::battle_system {

// Set by the builder, else looked up once by AdmiralId; null while no such admiral exists.
const std::vector<BattleAdmiralVoice>* BattleStartAdmiralVoices(BattleUnitStatus& status, const IBattleMaster& master);
// The player's badges of the admiral record UserAdmiralId, looked up again while none were
// found; null while no such record exists.
const std::vector<BattleNormalBadge>* NormalBadges(BattleUnitStatus& status, const IBattleMaster& master);

}  // namespace kavro::battle_system
