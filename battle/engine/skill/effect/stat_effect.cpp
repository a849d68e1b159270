/*
 * Applies one effect to one stat of a battle status. The change is worked out from the unit's own
 * Status and added to the status passed in, so with a separate status effects applied in turn do
 * not build on each other.
 */
#include "battle/engine/skill/effect/stat_effect.h"

#include "battle/engine/battle_system.h"

namespace kavro::battle_system {

namespace {
void Add(BattleEffectWithParam& effect, int32_t& field, int32_t base) {
  field = base::WrapAdd(field, effect.ParamDelta(base));
}
}  // namespace

void ApplyStatEffect(BattleEffectWithParam& effect, StatField field, bool special, BattleUnit& self,
                     int32_t targetDistance, BattleStatus& status) {
  if (!effect.IsActive()) return;
  // A special effect also needs its second target to be present in the battle.
  if (special) {
    BattleSystem* battle = self.GetBattleSystem();
    if (!battle || !effect.Target2Exists(*battle, false)) return;
  }
  const BattleUnitStatus& base = *self.Status;
  // Distances are clamped to the three range slots: -1 reads slot 0 and 5 reads slot 2.
  const size_t range = targetDistance < 0 ? 0 : (targetDistance > 2 ? 2 : static_cast<size_t>(targetDistance));
  switch (field) {
    case StatField::Atk: Add(effect, status.Atk, base.Atk[range]); break;
    case StatField::Acc: Add(effect, status.Acc, base.Acc[range]); break;
    case StatField::Avd: Add(effect, status.Avd, base.Avd); break;
    case StatField::Def: Add(effect, status.Def, base.Def); break;
    case StatField::Rep: Add(effect, status.Rep, base.Rep); break;
    case StatField::Luk: Add(effect, status.Luk, base.Luk); break;
    case StatField::Param:
      Add(effect, status.Atk, base.Atk[range]);
      Add(effect, status.Def, base.Def);
      break;
    case StatField::FireCount: {
      // A count of zero or less is left alone, so no effect can raise it.
      if (status.Count <= 0) return;
      double delta = 0;
      if (effect.Type() == ParamType::Permill) {
        delta = base.Count[range] * effect.Value() / 1000.0;
      } else if (effect.Type() == ParamType::Fixed) {
        delta = effect.Value();
      } else {
        return;
      }
      // A positive count ends at 1 or more: 3 with a delta of -2.7 would be 0.3 and becomes 1.
      if (status.Count + delta <= 1) {
        status.Count = 1;
      } else {
        status.Count += delta;
      }
      break;
    }
  }
}

}  // namespace kavro::battle_system
