/*
 * Adds stat effects to the effective status of a unit. The delta is derived from the unit's own
 * stat block and added to the running value in the status, so integer fields come out the same in
 * whatever order effects run. The template bodies live here and are instantiated at the end for
 * the kinds the header names.
 */
#include "battle/skill/effect/stat_effect.h"

#include "battle/battle_system.h"

namespace kavro::battle_system {

namespace {
void Add(BattleEffectWithParam& effect, int32_t& field, int32_t base) {
  field = base::WrapAdd(field, effect.ParamDelta(base));
}
}  // namespace

template <StatField F, bool Special>
void ApplyStatEffect(BattleEffectWithParam& effect, BattleUnit& self, int32_t targetDistance, BattleStatus& status) {
  // The qualified call bypasses virtual dispatch and runs the base check itself.
  if (!effect.BattleEffect::IsActive()) return;
  if constexpr (Special) {
    BattleSystem* battle = self.GetBattleSystem();
    if (!battle || !effect.Target2Exists(*battle, false)) return;
  }
  const BattleUnitStatus& base = *self.Status;
  // Distances outside 0 to 2 use the nearest entry, so the array index stays valid.
  const size_t range = targetDistance < 0 ? 0 : (targetDistance > 2 ? 2 : static_cast<size_t>(targetDistance));
  if constexpr (F == StatField::Atk) {
    Add(effect, status.Atk, base.Atk[range]);
  } else if constexpr (F == StatField::Acc) {
    Add(effect, status.Acc, base.Acc[range]);
  } else if constexpr (F == StatField::Avd) {
    Add(effect, status.Avd, base.Avd);
  } else if constexpr (F == StatField::Def) {
    Add(effect, status.Def, base.Def);
  } else if constexpr (F == StatField::Rep) {
    Add(effect, status.Rep, base.Rep);
  } else if constexpr (F == StatField::Luk) {
    Add(effect, status.Luk, base.Luk);
  } else if constexpr (F == StatField::Param) {
    Add(effect, status.Atk, base.Atk[range]);
    Add(effect, status.Def, base.Def);
  } else if constexpr (F == StatField::FireCount) {
    // A unit with no shots at this range must stay at none; the floor below would otherwise give
    // it one.
    if (status.Count <= 0) return;
    double delta = 0;
    if (effect.Type() == ParamType::Permill) {
      delta = base.Count[range] * effect.Value() / 1000.0;
    } else if (effect.Type() == ParamType::Fixed) {
      delta = effect.Value();
    } else {
      return;
    }
    // The floor applies after each effect, so order can matter here: from 2 shots, -2 then +1
    // gives 2, but +1 then -2 gives 1.
    if (status.Count + delta <= 1) {
      status.Count = 1;
    } else {
      status.Count += delta;
    }
  }
}

// A field added to StatField needs a line here as well, or its kinds fail to link.
#define KAVRO_STAT_EFFECT(F)                                                                                      \
  template void ApplyStatEffect<StatField::F, false>(BattleEffectWithParam&, BattleUnit&, int32_t, BattleStatus&); \
  template void ApplyStatEffect<StatField::F, true>(BattleEffectWithParam&, BattleUnit&, int32_t, BattleStatus&);
KAVRO_STAT_EFFECT(Atk)
KAVRO_STAT_EFFECT(Def)
KAVRO_STAT_EFFECT(Avd)
KAVRO_STAT_EFFECT(Acc)
KAVRO_STAT_EFFECT(Rep)
KAVRO_STAT_EFFECT(Luk)
KAVRO_STAT_EFFECT(FireCount)
KAVRO_STAT_EFFECT(Param)
#undef KAVRO_STAT_EFFECT

}  // namespace kavro::battle_system
