/*
 * Turns master rows of skills and passives into battle effects, judges whether an effect can be
 * used now, and removes duplicate effects. An effect id is looked up in a rule table built at
 * compile time; the rule's kind then selects both the effect class to construct and the row of
 * kClasses that drives texts and usability checks. A new kind therefore needs a rule, a case in
 * Construct and a row in kClasses. Ids without a rule log a warning and still yield a plain
 * effect. Duplicate removal keeps scratch data per thread between calls.
 */
#include "battle/skill/battle_skill_util.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/round.h"
#include "battle/battle_system.h"
#include "battle/skill/effect/direct_attack_effect.h"
#include "battle/skill/effect/magnification_effect.h"
#include "battle/skill/effect/prepare_effect.h"
#include "battle/skill/effect/stat_effect.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system::BattleSkillUtil {

namespace {

using K = BattleEffectKind;
using Check = BattleSkillClass::Check;
using PT = BattleSkillClass::ParamText;
using TT = BattleSkillClass::TargetText;

// The kinds an effect id can select.
constexpr BattleSkillClass kClasses[] = {
    {K::Atk, "AtkEffect", Check::Common, PT::Normal, TT::Target1},
    {K::Def, "DefEffect", Check::Common, PT::Normal, TT::Target1},
    {K::Avd, "AvdEffect", Check::Common, PT::Percent, TT::Target1},
    {K::Acc, "AccEffect", Check::Common, PT::Percent, TT::Target1},
    {K::Rep, "RepEffect", Check::Common, PT::Normal, TT::Target1},
    {K::Luk, "LukEffect", Check::Common, PT::Normal, TT::Target1},
    {K::FireCount, "FireCountEffect", Check::Common, PT::Normal, TT::Target1},
    {K::Critical, "CriticalEffect", Check::Common, PT::Percent, TT::Target1},
    {K::Param, "ParamEffect", Check::Common, PT::Normal, TT::Target1},
    {K::SkillGauge, "SkillGaugeEffect", Check::Common, PT::Percent, TT::Target1},
    {K::SkillCharge, "SkillChargeEffect", Check::Common, PT::Percent, TT::Target1},
    {K::Repair, "RepairEffect", Check::Common, PT::Normal, TT::Target1},
    {K::Damage, "DamageEffect", Check::Common, PT::Normal, TT::Target1},
    {K::RecoverHp, "RecoverHpEffect", Check::RecoverHp, PT::Normal, TT::Target1},
    {K::TurnRecoverHp, "TurnRecoverHpEffect", Check::Common, PT::Normal, TT::Target1},
    {K::Bind, "BindEffect", Check::Bind, PT::Empty, TT::Target1},
    {K::ShortDirectAttack, "ShortDirectAttackEffect", Check::ShortAttack, PT::Normal, TT::Target2},
    {K::Hp, "HpEffect", Check::Common, PT::Normal, TT::Target1},
    {K::DamageDefense, "DamageDefenseEffect", Check::Common, PT::Normal, TT::Target1},
    {K::SpecialAtk, "SpecialAtkEffect", Check::Special, PT::Normal, TT::Target1},
    {K::RecoverHpFromRepair, "RecoverHpFromRepairEffect", Check::RecoverHpFromRepair, PT::Normal, TT::Target1},
    {K::Penetration, "PenetrationEffect", Check::Common, PT::Empty, TT::Target1},
    {K::SureHit, "SureHitEffect", Check::Common, PT::Empty, TT::Target1},
    {K::PassiveMagnification, "PassiveMagnificationEffect", Check::Common, PT::Normal, TT::Target1},
    {K::LandFormMagnification, "LandFormMagnificationEffect", Check::Common, PT::Normal, TT::Target1},
    {K::SeaLevelMagnification, "SeaLevelMagnificationEffect", Check::Common, PT::Normal, TT::Target1},
    {K::DayPartMagnification, "DayPartMagnificationEffect", Check::Common, PT::Normal, TT::Target1},
    {K::WeatherMagnification, "WeatherMagnificationEffect", Check::Common, PT::Normal, TT::Target1},
    {K::MiddleDirectAttack, "MiddleDirectAttackEffect", Check::MiddleAttack, PT::Normal, TT::Target2},
    {K::LongDirectAttack, "LongDirectAttackEffect", Check::LongAttack, PT::Normal, TT::Target2},
    {K::Switch, "SwitchEffect", Check::Common, PT::Empty, TT::Target1},
};

// Place in kClasses of each kind tag, -1 for kinds no effect id selects.
constexpr auto kClassAt = [] {
  std::array<int8_t, 64> at{};
  // Zero is a valid position in kClasses, so absent kinds need a different mark.
  at.fill(-1);
  // Kind values must stay below 64. A larger one would index past the array during constant
  // evaluation and stop the build.
  for (size_t i = 0; i < std::size(kClasses); ++i) at[static_cast<size_t>(kClasses[i].Kind)] = static_cast<int8_t>(i);
  return at;
}();

const BattleSkillClass* ClassOf(BattleEffectKind kind) {
  // The unsigned conversion turns a negative kind into a huge number, so the single upper bound
  // check rejects it too.
  const auto v = static_cast<size_t>(kind);
  if (v >= kClassAt.size() || kClassAt[v] < 0) return nullptr;
  return &kClasses[static_cast<size_t>(kClassAt[v])];
}

// What an effect id creates: kind, sign of the first parameter, flags, environment id.
struct IdRule {
  BattleEffectKind kind;
  // Either 1 or -1; CreateBattleEffect negates the scaled first parameter for -1.
  int32_t sign;
  bool activeWhenTarget2Exist = false;
  // Also makes CreateBattleEffect raise a second parameter below 1 to 1.
  bool attack = false;
  // Read by Construct for the four environment magnifiers; the other kinds leave it 0.
  int32_t environmentId = 0;
};

constexpr BattleEffectKind kFirstKinds[] = {K::Atk,    K::Def,        K::Avd,    K::Acc,      K::Rep,
                                            K::Luk,    K::FireCount,  K::Critical, K::Param,  K::SkillGauge,
                                            K::SkillCharge, K::Repair, K::Damage};
// Environment ids of the magnifiers, in id order.
constexpr int32_t kLandforms[] = {5, 4, 3, 2};
constexpr int32_t kSeaLevels[] = {3, 2};
constexpr int32_t kDayParts[] = {4, 3, 2, 1};
// The four lists have 4, 2, 4 and 6 entries. Together they cover the 16 ids of each magnifier
// range, and the offsets in MakeRule depend on these lengths.
constexpr int32_t kWeathers[] = {8, 7, 5, 4, 3, 2};

constexpr std::optional<IdRule> MakeRule(int32_t id) {
  // Ids come in pairs per kind, the odd one raising and the even one lowering: 5 and 6 both give
  // (id - 1) / 2 = 2, Avd, with signs 1 and -1.
  if (id >= 1 && id <= 26) return IdRule{kFirstKinds[(id - 1) / 2], id % 2 == 1 ? 1 : -1};
  switch (id) {
    case 27: return IdRule{K::RecoverHp, 1};
    case 28: return IdRule{K::TurnRecoverHp, 1};
    case 29: return IdRule{K::Bind, 1};
    case 30: return IdRule{K::ShortDirectAttack, 1, false, true};
    case 31: return IdRule{K::Hp, 1};
    case 32: return IdRule{K::Hp, -1};
    default: break;
  }
  // Ids 33 to 64 repeat 1 to 32 with the second-target flag set: 36 takes the rule of 4, Def with
  // sign -1. Each id from 1 to 32 has a rule, so the result can be dereferenced.
  if (id >= 33 && id <= 64) {
    IdRule rule = *MakeRule(id - 32);
    rule.activeWhenTarget2Exist = true;
    return rule;
  }
  // The offset must lie in 0 to 15, which the two range checks at the end ensure. Id 79 has offset
  // 7 from 72, so it gives DayPartMagnification with kDayParts[1], which is 3, and sign -1.
  auto environment = [&](int32_t from, int32_t sign) -> std::optional<IdRule> {
    const int32_t at = id - from;
    if (at < 4) return IdRule{K::LandFormMagnification, sign, false, false, kLandforms[at]};
    if (at < 6) return IdRule{K::SeaLevelMagnification, sign, false, false, kSeaLevels[at - 4]};
    if (at < 10) return IdRule{K::DayPartMagnification, sign, false, false, kDayParts[at - 6]};
    return IdRule{K::WeatherMagnification, sign, false, false, kWeathers[at - 10]};
  };
  switch (id) {
    case 65: return IdRule{K::DamageDefense, -1};
    case 66: return IdRule{K::SpecialAtk, 1};
    case 67: return IdRule{K::RecoverHpFromRepair, 1};
    case 68: return IdRule{K::Penetration, 1};
    case 69: return IdRule{K::SureHit, 1};
    // The same rule as id 30; the two ids differ in the second parameter that CreateBattleEffect
    // passes on.
    case 70: return IdRule{K::ShortDirectAttack, 1, false, true};
    case 71: return IdRule{K::PassiveMagnification, 1};
    case 88: return IdRule{K::MiddleDirectAttack, 1, false, true};
    case 89: return IdRule{K::LongDirectAttack, 1, false, true};
    case 106: return IdRule{K::Switch, 1};
    default: break;
  }
  if (id >= 72 && id <= 87) return environment(72, -1);
  if (id >= 90 && id <= 105) return environment(90, 1);
  return std::nullopt;
}

// The rules of ids 0 … 127 (no id above has a kind).
constexpr auto kRules = [] {
  std::array<std::optional<IdRule>, 128> rules{};
  // Id 0 and ids 107 to 127 get no rule, so their entries stay empty.
  for (int32_t id = 0; id < static_cast<int32_t>(rules.size()); ++id) rules[static_cast<size_t>(id)] = MakeRule(id);
  return rules;
}();

std::optional<IdRule> RuleOf(int32_t id) {
  // Ids come from master data and can be any integer, so both ends are checked before indexing.
  if (id < 0 || id >= static_cast<int32_t>(kRules.size())) return std::nullopt;
  return kRules[static_cast<size_t>(id)];
}

// Expects the first value already scaled and signed by the caller. Both parameters go to the
// effect with their types, and the magnifiers also receive the environment id and the master data.
std::shared_ptr<BattleEffect> Construct(const IdRule& rule, ParamType t1, int32_t v1, ParamType t2, int32_t v2,
                                        const IBattleMaster& master) {
  switch (rule.kind) {
    case K::Atk: return MakeEffect<AtkEffect>(t1, v1, t2, v2);
    case K::Def: return MakeEffect<DefEffect>(t1, v1, t2, v2);
    case K::Avd: return MakeEffect<AvdEffect>(t1, v1, t2, v2);
    case K::Acc: return MakeEffect<AccEffect>(t1, v1, t2, v2);
    case K::Rep: return MakeEffect<RepEffect>(t1, v1, t2, v2);
    case K::Luk: return MakeEffect<LukEffect>(t1, v1, t2, v2);
    case K::FireCount: return MakeEffect<FireCountEffect>(t1, v1, t2, v2);
    case K::Critical: return MakeEffect<CriticalEffect>(t1, v1, t2, v2);
    case K::Param: return MakeEffect<ParamEffect>(t1, v1, t2, v2);
    case K::SkillGauge: return MakeEffect<SkillGaugeEffect>(t1, v1, t2, v2);
    case K::SkillCharge: return MakeEffect<SkillChargeEffect>(t1, v1, t2, v2);
    case K::Repair: return MakeEffect<RepairEffect>(t1, v1, t2, v2);
    case K::Damage: return MakeEffect<DamageEffect>(t1, v1, t2, v2);
    case K::RecoverHp: return MakeEffect<RecoverHpEffect>(t1, v1, t2, v2);
    case K::TurnRecoverHp: return MakeEffect<TurnRecoverHpEffect>(t1, v1, t2, v2);
    case K::Bind: return MakeEffect<BindEffect>(t1, v1, t2, v2);
    case K::ShortDirectAttack: return MakeEffect<ShortDirectAttackEffect>(t1, v1, t2, v2);
    case K::Hp: return MakeEffect<HpEffect>(t1, v1, t2, v2);
    case K::DamageDefense: return MakeEffect<DamageDefenseEffect>(t1, v1, t2, v2);
    case K::SpecialAtk: return MakeEffect<SpecialAtkEffect>(t1, v1, t2, v2);
    case K::RecoverHpFromRepair: return MakeEffect<RecoverHpFromRepairEffect>(t1, v1, t2, v2);
    case K::Penetration: return MakeEffect<PenetrationEffect>(t1, v1, t2, v2);
    case K::SureHit: return MakeEffect<SureHitEffect>(t1, v1, t2, v2);
    case K::PassiveMagnification: return MakeEffect<PassiveMagnificationEffect>(t1, v1, t2, v2);
    case K::LandFormMagnification:
      return MakeEffect<LandFormMagnificationEffect>(rule.environmentId, &master, t1, v1, t2, v2);
    case K::SeaLevelMagnification:
      return MakeEffect<SeaLevelMagnificationEffect>(rule.environmentId, &master, t1, v1, t2, v2);
    case K::DayPartMagnification:
      return MakeEffect<DayPartMagnificationEffect>(rule.environmentId, &master, t1, v1, t2, v2);
    case K::WeatherMagnification:
      return MakeEffect<WeatherMagnificationEffect>(rule.environmentId, &master, t1, v1, t2, v2);
    case K::MiddleDirectAttack: return MakeEffect<MiddleDirectAttackEffect>(t1, v1, t2, v2);
    case K::LongDirectAttack: return MakeEffect<LongDirectAttackEffect>(t1, v1, t2, v2);
    case K::Switch: return MakeEffect<SwitchEffect>(t1, v1, t2, v2);
    // Every kind that MakeRule produces has its own case above, so this serves a kind added there
    // without one. The parameters are then dropped.
    default: return MakeEffect<BattleEffect>();
  }
}

// The target lists and condition of a skill row or passive, and the units.
template <class Row>
void TakeCondition(BattleEffect& effect, const Row& row, BattleUnit& unit, BattleUnit* triggerUnit) {
  effect.ConditionType_ = row.ConditionType();
  effect.ConditionValue = row.ConditionValue();
  effect.SetUnit(&unit);
  effect.SetTriggerUnit(triggerUnit);
}
template <class Row>
void TakeTargets(BattleEffect& effect, const Row& row, BattleUnit& unit, BattleUnit* triggerUnit) {
  // Used for passives, which copy their lists directly. Skills set the lists through Share and
  // call TakeCondition alone.
  effect.Target1 = row.Targets1();
  effect.Target2 = row.Targets2();
  TakeCondition(effect, row, unit, triggerUnit);
}

// `value` in `field`, sharing the kept value when it reads the same (and keeping `value` else).
template <class T>
void Share(SharedValue<T>& field, SharedValue<T>& kept, const T& value) {
  // The comparison comes first so that an equal value leaves the kept one in place, and effects
  // made in succession from one row hold the same kept value.
  if (!(kept == value)) kept = value;
  field = kept;
}

}  // namespace

std::string UnimplementedText(int32_t effectId, const IBattleMaster& master) {
  // A row without a name is treated like a missing row: both fall through to the text with the id,
  // where 0 is written as "None".
  if (auto row = master.FindEffect(effectId); row && !row->Name().empty()) return row->Name() + "は未実装のスキルです";
  const std::string id = effectId == 0 ? std::string("None") : std::to_string(effectId);
  return "データベースも在しない効果(" + id + ")は未実装のスキルです";
}

// Answers without logging, unlike GetSkillClass, which warns on each call with an id that has no
// rule.
bool HasKind(int32_t effectId) { return RuleOf(effectId).has_value(); }

const BattleSkillClass* GetSkillClass(int32_t effectId, const IBattleMaster& master, IBattleHost& host) {
  if (auto rule = RuleOf(effectId)) return ClassOf(rule->kind);
  host.LogWarning(UnimplementedText(effectId, master));
  return nullptr;
}

// Never returns null: an id without a rule gives a plain BattleEffect that still carries its
// effect id and icon. Its parameters are ignored.
std::shared_ptr<BattleEffect> CreateBattleEffect(int32_t effectId, int32_t param1Value, ParamType param1Type,
                                                 int32_t param2Value, ParamType param2Type, std::string type,
                                                 int32_t charge, const IBattleMaster& master, IBattleHost& host) {
  std::shared_ptr<BattleEffect> effect;
  const auto rule = RuleOf(effectId);
  if (!rule) {
    host.LogWarning(UnimplementedText(effectId, master));
    effect = std::make_shared<BattleEffect>();
  } else {
    // Charge is in thousandths and the result is cut toward zero: charge 1500 with parameter 33
    // gives 49.5, then 49. The product can exceed 32 bits, so the conversion has to limit it.
    const int32_t v = base::SaturatingToInt32(std::trunc(charge / 1000.0 * param1Value));
    // The smallest int32_t has no positive counterpart, and a plain minus on it would be undefined
    // behaviour.
    const int32_t signedValue = rule->sign < 0 ? base::WrapNeg(v) : v;
    int32_t second = param2Value;
    // Tested before the general attack case, because id 70 is an attack too and would otherwise
    // keep the row's value. Its second parameter is 2 whatever the row says.
    if (effectId == 70) {
      second = 2;
    } else if (rule->attack && second < 1) {
      second = 1;
    }
    effect = Construct(*rule, param1Type, signedValue, param2Type, second, master);
    effect->ActiveWhenTarget2Exist = rule->activeWhenTarget2Exist;
    effect->IsAttackSkill = rule->attack;
  }
  effect->EffectId = effectId;
  effect->BuffIconType = std::move(type);
  return effect;
}

// Builds the basic effect first, then fills in what the skill row adds. Passing kept values avoids
// rebuilding texts and lists for a row that is used repeatedly; a null pointer is allowed.
std::shared_ptr<BattleEffect> CreateBattleSkillEffect(BattleSystem& battleSystem, int32_t charge,
                                                      const api::types::master::Skill& skill, BattleUnit& unit,
                                                      BattleUnit* triggerUnit, const std::string& name,
                                                      int32_t level, int32_t index, KeptRowValues* kept) {
  const IBattleMaster& master = battleSystem.Master();
  const int32_t effectId = static_cast<int32_t>(skill.EffectId());
  const auto effectRow = master.FindEffect(effectId);
  // Stays empty when either the effect row or its icon row is missing.
  std::string icon;
  if (effectRow) {
    if (auto iconRow = master.FindIconType(effectRow->IconTypeId())) icon = iconRow->Address();
  }
  auto effect = CreateBattleEffect(effectId, master.SkillParam1Value(skill, level, index), skill.Params1Type(),
                                   master.SkillParam2Value(skill, level, index), skill.Params2Type(), std::move(icon),
                                   charge, master, battleSystem.Host());
  // Duration is counted in half turns: a skill of 3 turns gets 6.
  effect->HalfTurn = base::WrapMul(skill.Turn(), 2);
  effect->EndType_ = skill.EndType();
  effect->EndCount = skill.EndCount();
  // Without a row's kept values, fresh ones: everything is read anew.
  std::optional<KeptRowValues> fresh;
  // The fresh object lives until the function returns, so the reference stays valid in both cases.
  KeptRowValues& k = kept ? *kept : fresh.emplace();
  static const std::string kNoName;
  Share(effect->Name, k.name, effectRow ? effectRow->Name() : kNoName);
  Share(effect->SkillName, k.skillName, name);
  // The text reads the kind of the effect id and the lists; an id without a kind warns anew.
  const bool sameLists = k.target1 == skill.Targets1() && k.target2 == skill.Targets2();
  // The lists must be compared before the Share calls below overwrite the kept ones; afterwards
  // they would always match and an outdated text would be reused. Effect id and lists are all the
  // text depends on, so an unchanged set needs no new lookup.
  if (!kept || !sameLists || k.textEffectId != effectId || !HasKind(effectId)) {
    k.targetText = TargetText(skill, master, battleSystem.Host()).value_or(std::string());
    k.textEffectId = effectId;
  }
  effect->TargetNameDisplay = k.targetText;
  Share(effect->Target1, k.target1, skill.Targets1());
  Share(effect->Target2, k.target2, skill.Targets2());
  // The lists are already set, so only the condition and the units remain.
  TakeCondition(*effect, skill, unit, triggerUnit);
  effect->isPassive = false;
  effect->isBadge = false;
  effect->SkillId = skill.Id();
  // A skill effect has PassiveId 0 and a passive effect has SkillId 0, so the two origins stay
  // distinguishable.
  effect->PassiveId = 0;
  return effect;
}

std::shared_ptr<BattleEffect> CreateBattlePassiveEffect(BattleSystem& battleSystem,
                                                        const api::types::master::Passive& passive, BattleUnit& unit,
                                                        BattleUnit* triggerUnit, int32_t level) {
  const IBattleMaster& master = battleSystem.Master();
  const int32_t effectId = static_cast<int32_t>(passive.EffectId());
  // The icon of the passive's type row: the part after its last "/"; none without the row.
  std::string icon;
  // The icon is found through the passive's own type, whereas a skill finds it through its effect
  // row.
  if (auto iconRow = master.FindIconType(static_cast<int32_t>(passive.Type()))) {
    const std::string& address = iconRow->Address();
    const auto slash = address.rfind('/');
    // An address "a/b/c" gives "c", and one without a slash is taken whole.
    icon = slash == std::string::npos ? address : address.substr(slash + 1);
  }
  // A charge of 1000 is a factor of 1, so the level's first parameter goes in unscaled. The second
  // parameter does not depend on the level.
  auto effect = CreateBattleEffect(effectId, master.PassiveParam1Value(passive, level), passive.Params1Type(),
                                   passive.Params2Value(), passive.Params2Type(), std::move(icon), 1000, master,
                                   battleSystem.Host());
  effect->HalfTurn = 0;
  effect->EndType_ = EndType::Wave;
  effect->EndCount = 1;
  const auto effectRow = master.FindEffect(effectId);
  effect->Name = effectRow ? effectRow->Name() : std::string();
  effect->SkillName = passive.Name();
  // Without an environment the target text is left as the new effect had it.
  if (!passive.Environment().empty()) effect->TargetNameDisplay = master.PassiveEnvironmentNameDisplay(passive);
  TakeTargets(*effect, passive, unit, triggerUnit);
  effect->isShowIcon = false;
  effect->isPassive = true;
  effect->isBadge = true;
  effect->SkillId = 0;
  effect->PassiveId = passive.Id();
  return effect;
}

// Gives the reason an effect cannot be used now. An empty result means that no reason was found,
// which includes a missing unit, a unit outside a battle and an effect id without a kind.
std::optional<std::string_view> DisableText(BattleUnit* triggerUnit, int32_t effectId,
                                            const std::vector<TagType>& target1, const std::vector<TagType>& target2,
                                            ConditionType conditionType, int32_t conditionValue, int32_t turn) {
  if (!triggerUnit || !triggerUnit->GetBattleSystem()) return std::nullopt;
  BattleSystem& battle = *triggerUnit->GetBattleSystem();
  const BattleSkillClass* kind = GetSkillClass(effectId, battle.Master(), battle.Host());
  if (!kind) return std::nullopt;
  auto exists = [&](const std::vector<TagType>& targets) {
    return battle.ExistTargets(triggerUnit, targets, conditionType, conditionValue);
  };
  auto fleetFull = [&] {
    BattleFleet* fleet = triggerUnit->Fleet();
    // A unit without a fleet counts as not full, so the HP check does not block it.
    return fleet && fleet->Hp == fleet->MaxHp;
  };
  const std::optional<std::string_view> none;
  auto common = [&]() -> std::optional<std::string_view> { return exists(target1) ? none : DisableText_Target; };
  auto attack = [&](bool reaches) -> std::optional<std::string_view> {
    // Targets are checked before range, so when both fail the target text is reported.
    if (!exists(target1) || !exists(target2)) return DisableText_Target;
    return reaches ? none : DisableText_Range;
  };
  const int32_t distance = battle.Distance();
  switch (kind->CheckForm) {
    case Check::Common: return common();
    // Needs targets in both lists, like the attacks, but has no range condition.
    case Check::Special: return exists(target1) && exists(target2) ? none : DisableText_Target;
    case Check::Bind: {
      auto targets = battle.GetTargets(triggerUnit, target1, conditionType, conditionValue);
      // This must precede the resistance check: all_of is true for an empty list and would report
      // the bind text instead of the target text.
      if (targets.empty()) return DisableText_Target;
      const bool allResist =
          std::all_of(targets.begin(), targets.end(), [](BattleUnit* u) { return u->Status->ResistBind; });
      // A single target that does not resist is enough to allow the bind.
      return allResist ? std::optional<std::string_view>(DisableText_Bind) : none;
    }
    // Full HP is reported first, even if there is no target either.
    case Check::RecoverHp: return fleetFull() ? DisableText_HPMax : common();
    // Full HP blocks this form on turn 1 only; on other turns just the target check counts.
    case Check::RecoverHpFromRepair: return turn == 1 && fleetFull() ? DisableText_HPMax : common();
    // Short attacks need distance 0, middle ones 0 or 1, long ones 1 or more. At distance 1 both
    // middle and long attacks reach.
    case Check::ShortAttack: return attack(distance == 0);
    case Check::MiddleAttack: return attack(distance <= 1);
    case Check::LongAttack: return attack(distance >= 1);
  }
  return none;
}

bool Activatable(BattleUnit* triggerUnit, int32_t effectId, const std::vector<TagType>& target1,
                 const std::vector<TagType>& target2, ConditionType conditionType, int32_t conditionValue,
                 int32_t turn) {
  // True whenever DisableText finds no reason, so the cases it cannot judge count as usable as
  // well.
  return !DisableText(triggerUnit, effectId, target1, target2, conditionType, conditionValue, turn).has_value();
}

std::vector<BattleEffect*> DeleteDuplicate(const std::vector<BattleEffect*>& effects) {
  std::vector<BattleEffect*> result;
  // Convenience form that allocates a new vector on each call; the two-argument form lets a caller
  // reuse one.
  DeleteDuplicate(effects, result);
  return result;
}

namespace {
// Duplicate removal for any number of effects.
void DeleteDuplicateLarge(const std::vector<BattleEffect*>& effects, std::vector<BattleEffect*>& result) {
  struct Group {
    // Effect id times two, plus one for a passive: id 5 gives 10 as a skill and 11 as a passive,
    // so the two never share a group. 64 bits keep the doubling from overflowing.
    int64_t key;
    bool isPassive;
    size_t kept;  // skill groups: index into effects of the member kept
    int64_t best;
    size_t count;
    size_t place;  // where the group's effects start in the result
  };
  // Stands for an effect without a value. As the smallest number it cannot beat another member.
  constexpr int64_t kNoValue = std::numeric_limits<int64_t>::min();
  const size_t n = effects.size();
  std::vector<Group> groups;
  std::vector<size_t> groupOf(n);
  for (size_t i = 0; i < n; ++i) {
    const BattleEffect* e = effects[i];
    const int64_t key = int64_t{e->EffectId} * 2 + (e->isPassive ? 1 : 0);
    const auto raw = e->RawValue();
    const int64_t value = raw ? *raw : kNoValue;
    // A linear search over the groups needs no limit on key values, but its cost grows with the
    // number of groups.
    size_t g = 0;
    while (g < groups.size() && groups[g].key != key) ++g;
    // If no group matched, g equals the current size, which is the index the group pushed below
    // receives.
    groupOf[i] = g;
    if (g == groups.size()) {
      groups.push_back(Group{key, e->isPassive, i, value, 1, 0});
      continue;
    }
    Group& group = groups[g];
    ++group.count;
    // The strict comparison keeps the earlier member on a tie: values 30, 50, 50 keep the second
    // effect.
    if (!group.isPassive && value > group.best) {
      group.best = value;
      group.kept = i;
    }
  }
  size_t size = 0;
  for (Group& group : groups) {
    // Groups are laid out one after another: a skill group, a passive group of 2 and a skill group
    // start at 0, 1 and 3.
    group.place = size;
    size += group.isPassive ? group.count : 1;
  }
  result.resize(size);
  for (size_t i = 0; i < n; ++i) {
    Group& group = groups[groupOf[i]];
    if (group.isPassive) {
      // Advancing the place puts the passive members next to each other in input order. A skill
      // group writes its one slot once.
      result[group.place++] = effects[i];
    } else if (group.kept == i) {
      result[group.place] = effects[i];
    }
  }
}
}  // namespace

// Passives are all kept, while skills with the same effect id are reduced to one. Skill A with 10,
// passive P, skill A with 30 and passive P give the second A, then both P. The result must be a
// different vector from the input, because it is cleared first, and the pointers must not be null.
void DeleteDuplicate(const std::vector<BattleEffect*>& effects, std::vector<BattleEffect*>& result) {
  const size_t n = effects.size();
  result.clear();
  if (n == 0) return;
  // Groups by effect id and passiveness, numbered in the order of their first members. Keys of
  // small effect ids find their group in a table marked with the call's stamp; a list with other
  // keys or many effects takes the general path.
  static constexpr size_t kTable = 512;
  // At most 256 effects means that member and group numbers run from 0 to 255 and fit uint8_t. A
  // group's count can reach 256, so it needs uint16_t.
  static constexpr size_t kMost = 256;
  struct Scratch {
    // A table slot belongs to the current call only if its stamp matches, which saves clearing 512
    // entries each time.
    uint32_t stampAt[kTable];
    uint8_t groupAt[kTable];
    uint8_t groupOf[kMost];
    uint8_t next[kMost];  // the next member of the same group
    uint16_t count[kMost];
    uint8_t first[kMost];
    uint8_t last[kMost];
    uint8_t kept[kMost];  // skill groups: the member kept
    bool passive[kMost];
    bool valued[kMost];  // skill groups: a member's value was read
    int64_t best[kMost];
    uint32_t stamp;
  };
  // Thread storage starts zeroed and the first call uses stamp 1, so untouched slots read as
  // unused.
  thread_local Scratch scratch;
  if (n > kMost) return DeleteDuplicateLarge(effects, result);
  // When the counter wraps to 0, stamps from much earlier calls could match again, so the table is
  // cleared and counting restarts at 1.
  if (++scratch.stamp == 0) {
    std::fill(std::begin(scratch.stampAt), std::end(scratch.stampAt), 0u);
    scratch.stamp = 1;
  }
  const uint32_t stamp = scratch.stamp;
  // The member kept of a skill group: the first of the largest stored values (none loses to any),
  // read once the group has a second member.
  constexpr int64_t kNoValue = std::numeric_limits<int64_t>::min();
  auto valueOf = [](const BattleEffect* e) {
    const auto raw = e->RawValue();
    return raw ? int64_t{*raw} : kNoValue;
  };
  size_t groups = 0;
  size_t dropped = 0;
  for (size_t i = 0; i < n; ++i) {
    const BattleEffect* e = effects[i];
    const int64_t key = int64_t{e->EffectId} * 2 + (e->isPassive ? 1 : 0);
    // The table covers effect ids 0 to 255. Leaving midway is fine because nothing has been
    // written to the result yet, and the general path starts again from the input.
    if (key < 0 || key >= static_cast<int64_t>(kTable)) return DeleteDuplicateLarge(effects, result);
    const auto at = static_cast<size_t>(key);
    const auto member = static_cast<uint8_t>(i);
    if (scratch.stampAt[at] != stamp) {
      scratch.stampAt[at] = stamp;
      scratch.groupAt[at] = static_cast<uint8_t>(groups);
      scratch.groupOf[i] = static_cast<uint8_t>(groups);
      scratch.count[groups] = 1;
      // A new group is a chain of one member, which is also the one kept so far.
      scratch.first[groups] = scratch.last[groups] = scratch.kept[groups] = member;
      scratch.passive[groups] = e->isPassive;
      scratch.valued[groups] = false;
      ++groups;
      continue;
    }
    const uint8_t g = scratch.groupAt[at];
    scratch.groupOf[i] = g;
    ++scratch.count[g];
    // Links the new member behind the previous last one, so a group can be walked in input order
    // without searching.
    scratch.next[scratch.last[g]] = member;
    scratch.last[g] = member;
    // Passive members are never compared, so their values are not read.
    if (scratch.passive[g]) continue;
    // Each further skill member costs exactly one effect, whichever of the two loses. Five effects
    // with three equal skills and two passives drop 2 and leave 3.
    ++dropped;
    if (!scratch.valued[g]) {
      scratch.valued[g] = true;
      // At this point the kept member is still the group's first, so its value becomes the one to
      // beat.
      scratch.best[g] = valueOf(effects[scratch.kept[g]]);
    }
    if (const int64_t value = valueOf(e); value > scratch.best[g]) {
      scratch.best[g] = value;
      scratch.kept[g] = member;
    }
  }
  // As many groups as effects means no repeats, and the input order is already the result order.
  if (groups == n) {
    result.assign(effects.begin(), effects.end());
    return;
  }
  // Each group at its first member's place: a passive group with all its members in order, a
  // skill group with the member kept.
  result.resize(n - dropped);
  BattleEffect** out = result.data();
  for (size_t g = 0; g < groups; ++g) {
    if (!scratch.passive[g]) {
      *out++ = effects[scratch.kept[g]];
      continue;
    }
    size_t member = scratch.first[g];
    // The count ends the walk, not the links: the last member's link is not set in this call, and
    // what is loaded from it is not used.
    for (uint16_t c = scratch.count[g]; c > 0; --c) {
      *out++ = effects[member];
      member = scratch.next[member];
    }
  }
}

}  // namespace kavro::battle_system::BattleSkillUtil
