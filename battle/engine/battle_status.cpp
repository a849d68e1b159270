/*
 * Copies a unit's stats for one distance, an unchecked index from 0 to 2, and turns its fractional
 * attack count into a whole one.
 */
#include "battle/engine/battle_status.h"

#include "base/round.h"
#include "battle/engine/battle_system.h"

namespace kavro::battle_system {

BattleStatus::BattleStatus(const BattleUnitStatus& unitStatus, int32_t distance)
    : Atk(unitStatus.Atk[distance]),
      Acc(unitStatus.Acc[distance]),
      Avd(unitStatus.Avd),
      Count(unitStatus.Count[distance]),
      Def(unitStatus.Def),
      Rep(unitStatus.Rep),
      Hp(unitStatus.Hp),
      Luk(unitStatus.Luk) {}

int32_t BattleStatus::CalcAttackCount(BattleSystem& battleSystem) const {
  const int32_t whole = base::SaturatingToInt32(Count);
  const double draw = battleSystem.RandomDouble();
  // Count 2.3 gives 3 when the draw is below about 0.3, else 2.
  return draw < Count - whole ? whole + 1 : whole;
}

}  // namespace kavro::battle_system
