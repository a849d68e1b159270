/*
 * Returns pointers into the status's own cache fields, so a result must not outlive the status or
 * a later refill.
 */
#include "battle/battle_unit_status_lookups.h"

namespace kavro::battle_system {

const std::vector<BattleAdmiralVoice>* BattleStartAdmiralVoices(BattleUnitStatus& status, const IBattleMaster& master) {
  auto& cache = status.BattleStartAdmiralVoicesCache;
  if (!cache) cache = master.BattleStartVoices(status.AdmiralId);
  return cache ? &*cache : nullptr;
}

const std::vector<BattleNormalBadge>* NormalBadges(BattleUnitStatus& status, const IBattleMaster& master) {
  auto& cache = status.NormalBadgesCache;
  if (!cache || cache->empty()) {
    auto found = master.NormalBadges(status.UserAdmiralId);
    // Returning before the assignment leaves an empty cached list in place when the record is
    // missing.
    if (!found) return nullptr;
    cache = std::move(found);
  }
  return &*cache;
}

}  // namespace kavro::battle_system
