#pragma once

#include "battle/skill/effect/battle_effect.h"

namespace kavro::battle_system {

enum class StatField : int32_t { Atk, Def, Avd, Acc, Rep, Luk, FireCount, Param };

// Adds to one field of the effective status: the holder's own base x Value / 1000 (Permill) or
// Value (Fixed). The base is always the unit's stat block, so several such effects add up
// linearly. A Special kind acts only while a unit matching Target2 exists.
// (One function for each field and form, for the kinds below, which keep BattleEffect's IsActive.)
template <StatField F, bool Special>
void ApplyStatEffect(BattleEffectWithParam& effect, BattleUnit& self, int32_t targetDistance, BattleStatus& status);

template <BattleEffectKind K, StatField F, bool Special>
class StatEffect final : public BattleEffectKindOf<StatEffect<K, F, Special>, BattleEffectWithParam, K> {
 public:
  using BattleEffectKindOf<StatEffect<K, F, Special>, BattleEffectWithParam, K>::BattleEffectKindOf;
  void OnStatus(BattleUnit& self, BattleUnit*, int32_t targetDistance, BattleStatus& status) override {
    ApplyStatEffect<F, Special>(*this, self, targetDistance, status);
  }
};

using AtkEffect = StatEffect<BattleEffectKind::Atk, StatField::Atk, false>;
using DefEffect = StatEffect<BattleEffectKind::Def, StatField::Def, false>;
using AvdEffect = StatEffect<BattleEffectKind::Avd, StatField::Avd, false>;
using AccEffect = StatEffect<BattleEffectKind::Acc, StatField::Acc, false>;
using RepEffect = StatEffect<BattleEffectKind::Rep, StatField::Rep, false>;
using LukEffect = StatEffect<BattleEffectKind::Luk, StatField::Luk, false>;
// On the real shot count, in double: a unit that can fire at a range keeps at least one shot.
using FireCountEffect = StatEffect<BattleEffectKind::FireCount, StatField::FireCount, false>;
using ParamEffect = StatEffect<BattleEffectKind::Param, StatField::Param, false>;
using SpecialAtkEffect = StatEffect<BattleEffectKind::SpecialAtk, StatField::Atk, true>;
using SpecialDefEffect = StatEffect<BattleEffectKind::SpecialDef, StatField::Def, true>;
using SpecialAvdEffect = StatEffect<BattleEffectKind::SpecialAvd, StatField::Avd, true>;
using SpecialAccEffect = StatEffect<BattleEffectKind::SpecialAcc, StatField::Acc, true>;
using SpecialRepEffect = StatEffect<BattleEffectKind::SpecialRep, StatField::Rep, true>;
using SpecialLukEffect = StatEffect<BattleEffectKind::SpecialLuk, StatField::Luk, true>;
using SpecialFireCountEffect = StatEffect<BattleEffectKind::SpecialFireCount, StatField::FireCount, true>;
using SpecialParamEffect = StatEffect<BattleEffectKind::SpecialParam, StatField::Param, true>;

}  // namespace kavro::battle_system
