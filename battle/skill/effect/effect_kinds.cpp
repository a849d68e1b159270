/*
 * Pairs the numeric tag of each listed effect class with a function that makes a default object of
 * it, so that a reader can choose the class from a stored tag.
 */
#include "battle/skill/effect/effect_kinds.h"

#include "battle/skill/effect/direct_attack_effect.h"
#include "battle/skill/effect/magnification_effect.h"
#include "battle/skill/effect/prepare_effect.h"
#include "battle/skill/effect/stat_effect.h"

namespace kavro::battle_system {

namespace {
// The pack expands to one entry per class, in the order given. A class needs a `kKind` constant
// and a default constructor, and each call of an entry makes a new object.
template <class... Kinds>
std::vector<std::pair<int32_t, std::function<std::shared_ptr<BattleEffect>()>>> Factories() {
  return {{static_cast<int32_t>(Kinds::kKind), [] { return std::shared_ptr<BattleEffect>(std::make_shared<Kinds>()); }}...};
}
}  // namespace

// A class left out of this list has no entry, so its tag cannot be turned back into an object.
std::vector<std::pair<int32_t, std::function<std::shared_ptr<BattleEffect>()>>> EffectKindFactories() {
  return Factories<AtkEffect, DefEffect, AvdEffect, AccEffect, RepEffect, LukEffect, FireCountEffect, CriticalEffect,
                   ParamEffect, SkillGaugeEffect, SkillChargeEffect, RepairEffect, DamageEffect, RecoverHpEffect,
                   TurnRecoverHpEffect, BindEffect, ShortDirectAttackEffect, HpEffect, DamageDefenseEffect,
                   SpecialAtkEffect, RecoverHpFromRepairEffect, PenetrationEffect, SureHitEffect,
                   PassiveMagnificationEffect, LandFormMagnificationEffect, SeaLevelMagnificationEffect,
                   DayPartMagnificationEffect, WeatherMagnificationEffect, MiddleDirectAttackEffect,
                   LongDirectAttackEffect, SwitchEffect, SpecialDefEffect, SpecialAvdEffect, SpecialAccEffect,
                   SpecialRepEffect, SpecialLukEffect, SpecialFireCountEffect, SpecialParamEffect>();
}

}  // namespace kavro::battle_system
