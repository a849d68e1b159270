/*
 * Picks a unit's stats for one range and turns its fractional attack count into whole shots with a
 * random draw.
 */
#include "battle/battle_status.h"

#include <limits>

#include "base/round.h"
#include "battle/battle_system.h"

namespace kavro::battle_system {

namespace {
// Distances outside the range are clamped: -1 reads entry 0 and 5 reads entry 2.
size_t RangeIndex(int32_t distance) { return distance < 0 ? 0 : (distance > 2 ? 2 : static_cast<size_t>(distance)); }
}  // namespace

BattleStatus::BattleStatus(const BattleUnitStatus& unitStatus, int32_t distance)
    : Atk(unitStatus.Atk[RangeIndex(distance)]),
      Acc(unitStatus.Acc[RangeIndex(distance)]),
      Avd(unitStatus.Avd),
      Count(unitStatus.Count[RangeIndex(distance)]),
      Def(unitStatus.Def),
      Rep(unitStatus.Rep),
      Hp(unitStatus.Hp),
      Luk(unitStatus.Luk) {}

int32_t BattleStatus::CalcAttackCount(BattleSystem& battleSystem) const {
  const int32_t whole = base::SaturatingToInt32(Count);
  // With Count 2.25, a draw below 0.25 gives 3 shots and any other gives 2.
  const double draw = battleSystem.RandomDouble();
  // A count at the top of the range has no next whole shot.
  return draw < Count - whole && whole < std::numeric_limits<int32_t>::max() ? whole + 1 : whole;
}

}  // namespace kavro::battle_system
