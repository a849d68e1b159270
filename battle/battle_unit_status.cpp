/*
 * Fills two optional caches of a stat block from the master on first request and hands out
 * pointers into them.
 */
#include "data/battle_unit_status.h"

#include "battle/battle_host.h"

namespace kavro::battle_system {

const std::vector<BattleAdmiralVoice>* BattleUnitStatus::BattleStartAdmiralVoices(const IBattleMaster& master) {
  if (!_battleStartAdmiralVoices) _battleStartAdmiralVoices = master.BattleStartVoices(AdmiralId);
  return _battleStartAdmiralVoices ? &*_battleStartAdmiralVoices : nullptr;
}

const std::vector<BattleNormalBadge>* BattleUnitStatus::NormalBadges(const IBattleMaster& master) {
  // An empty list counts as not yet found, so badges gained later still show up.
  if (!_normalBadges || _normalBadges->empty()) {
    auto found = master.NormalBadges(UserAdmiralId);
    if (!found) return nullptr;
    _normalBadges = std::move(found);
  }
  return &*_normalBadges;
}

}  // namespace kavro::battle_system
