/*
 * Implements the behaviour shared by effects attached to a unit: copying, links to units, lifetime
 * counters, and the magnified parameter value. Once a battle is known, the holder and trigger unit
 * are looked up by side and index on each read, so the setters record both those keys and the raw
 * pointer. Copies resolve the units through the same lookup and link afresh. Order positions and
 * target answers are cached against counters read from the battle, while a calculated value stays
 * until it is reset. The hooks here are neutral defaults for derived kinds to override.
 */
#include "battle/skill/effect/battle_effect.h"

#include "base/int32.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system {

// Each forward feeds a single member, so an rvalue source loses only its texts and lists; its
// numbers and links can still be read afterwards.
template <class Other>
BattleEffect::BattleEffect(CopyRule, Other&& other)
    : ActiveWhenTarget2Exist(other.ActiveWhenTarget2Exist),
      isPassive(other.isPassive),
      isBadge(other.isBadge),
      isShowIcon(other.isShowIcon),
      IsAttackSkill(other.IsAttackSkill),
      HalfTurn(other.HalfTurn),
      Priority(other.Priority),
      EffectId(other.EffectId),
      SkillId(other.SkillId),
      PassiveId(other.PassiveId),
      EndType_(other.EndType_),
      EndCount(other.EndCount),
      ConditionType_(other.ConditionType_),
      ConditionValue(other.ConditionValue),
      Name(std::forward<Other>(other).Name),
      SkillName(std::forward<Other>(other).SkillName),
      TargetNameDisplay(std::forward<Other>(other).TargetNameDisplay),
      Target1(std::forward<Other>(other).Target1),
      Target2(std::forward<Other>(other).Target2),
      BuffIconType(std::forward<Other>(other).BuffIconType) {
  // Unit() and TriggerUnit() give the units as the battle finds them now, so a link whose lookup
  // yields null is absent from the copy.
  LinkLike(other.Unit(), other.TriggerUnit(), other._battleSystem);
}

// Each setter given a unit overwrites _battleSystem with that unit's battle, the trigger's last.
// The passed battle is used only if that leaves none, for example when both units are null.
void BattleEffect::LinkLike(BattleUnit* unit, BattleUnit* trigger, BattleSystem* battle) {
  SetUnit(unit);
  SetTriggerUnit(trigger);
  if (!_battleSystem) _battleSystem = battle;
}

BattleEffect::BattleEffect(const BattleEffect& other) : BattleEffect(CopyRule{}, other) {}

BattleEffect::BattleEffect(BattleEffect&& other) noexcept : BattleEffect(CopyRule{}, std::move(other)) {}

std::shared_ptr<BattleEffect> BattleEffect::Clone() const { return std::make_shared<BattleEffect>(*this); }

// The three links must be read before anything is cleared, because Unit() and TriggerUnit() depend
// on the flags, indexes and battle reset below.
void BattleEffect::BecomeCopy() {
  BattleUnit* const unit = Unit();
  BattleUnit* const trigger = TriggerUnit();
  BattleSystem* const battle = _battleSystem;
  _battleSystem = nullptr;
  _triggerUnit = nullptr;
  _triggerUnitIndex = 0;
  _triggerUnitIsPlayer = false;
  _hasTriggerUnit = false;
  _unit = nullptr;
  _unitIndex = 0;
  _unitIsPlayer = false;
  _hasUnit = false;
  LinkLike(unit, trigger, battle);
  _serial = 0;
  deleted = false;
  _target2Answers = {};
}

// An effect that depends on Target2 counts as inactive while no battle is known, since there is
// nothing to ask.
bool BattleEffect::IsActive() {
  if (!ActiveWhenTarget2Exist) return true;
  if (!_battleSystem) return false;
  return Target2Exists(*_battleSystem, true);
}

// The two ways of asking have separate slots because their answers may differ. A stamp of 0 never
// matches, so outside a stamped scope the question is asked again each time; the battle pointer
// keeps equal stamps of two battles apart.
bool BattleEffect::Target2Exists(BattleSystem& battle, bool throughRules) {
  Target2Answer& answer = _target2Answers[throughRules ? 0 : 1];
  const uint64_t stamp = battle.AttackStamp();
  if (stamp != 0 && answer.stamp == stamp && answer.battle == &battle) return answer.exists;
  const bool exists =
      throughRules ? battle.Rules().ExistTargets(battle, TriggerUnit(), Target2, ConditionType_, ConditionValue)
                   : battle.ExistTargets(TriggerUnit(), Target2, ConditionType_, ConditionValue);
  answer = Target2Answer{&battle, stamp, exists};
  return exists;
}

// Neutral defaults: reference arguments stay untouched. OverriddenHooksOf and TurnHooksOf leave a
// hook out of a kind's mask when it is inherited from here, so a body added to such a hook would
// also need those masks changed.
bool BattleEffect::Initialize(BattleUnit&) { return true; }
std::vector<BattleAttackInfo> BattleEffect::OnSkillAttack(BattleUnit&, BattleUnit&) { return {}; }
void BattleEffect::OnGetEffectValueMagnification(BattleUnit&, BattleEffect&, int32_t&) {}
void BattleEffect::OnStatus(BattleUnit&, BattleUnit*, int32_t, BattleStatus&) {}
void BattleEffect::OnPrepare(BattleUnit&, BattleCalcPrepare&) {}
void BattleEffect::OnGiveDamage(BattleUnit&, BattleCalcDamage&) {}
void BattleEffect::OnReceiveDamage(BattleUnit&, BattleCalcDamage&) {}
void BattleEffect::OnSkillCharge(BattleUnit&, int32_t&) {}
bool BattleEffect::OnRepair(BattleUnit&, int32_t&) { return true; }
bool BattleEffect::OnStartTurn(BattleUnit&) { return true; }
bool BattleEffect::OnEndTurn(BattleUnit&) { return true; }

// Zero or less means no turn limit, and nothing is counted. From 2 the calls give 1 and true, then
// 0 and false; a further call finds 0 and returns true again, so the false result has to be acted
// on when it comes.
bool BattleEffect::CountTurn(BattleUnit&) {
  if (HalfTurn <= 0) return true;
  HalfTurn -= 1;
  return HalfTurn >= 1;
}

bool BattleEffect::OnStartWave(BattleUnit&) { return true; }

// Unlike CountTurn, a count already at 0 goes to -1 and still returns false; only effects ending
// by wave are counted.
bool BattleEffect::OnEndWave(BattleUnit&) {
  if (EndType_ != EndType::Wave) return true;
  EndCount = base::WrapSub(EndCount, 1);
  return EndCount >= 1;
}

void BattleEffect::OnDelete() {}

// With a battle the held pointer is ignored, even when the lookup finds nothing.
BattleUnit* BattleEffect::Relink(BattleUnit* held, int32_t index, bool isPlayer) const {
  if (_battleSystem) return _battleSystem->FindUnit(isPlayer, index);
  return held;
}

// Absent units keep position -1. The result is cached only with a battle, since its epoch is what
// tells Places() that the positions are out of date; without one, each call reads again.
BattleEffect::OrderPlaces BattleEffect::ReadPlaces() const {
  OrderPlaces places;
  if (const BattleUnit* holder = Unit()) {
    places.holderPosition = holder->Position;
    places.holderIsPlayer = holder->IsPlayer;
  }
  if (const BattleUnit* trigger = TriggerUnit()) {
    places.triggerPosition = trigger->Position;
    places.triggerIsPlayer = trigger->IsPlayer;
  }
  if (_battleSystem) {
    _places = places;
    _placesBattle = _battleSystem;
    _placesEpochAt = _battleSystem->OrderEpochSource();
    _placesEpoch = *_placesEpochAt;
  }
  return places;
}

BattleUnit* BattleEffect::Unit() const { return _hasUnit ? Relink(_unit, _unitIndex, _unitIsPlayer) : nullptr; }

// Null clears only the pointer and the flag: index, side and battle keep their former values. The
// cached places go first, as they describe the previous holder.
void BattleEffect::SetUnit(BattleUnit* unit) {
  ForgetPlaces();
  _unit = unit;
  _hasUnit = unit != nullptr;
  if (!unit) return;
  _battleSystem = unit->GetBattleSystem();
  _unitIndex = unit->Index;
  _unitIsPlayer = unit->IsPlayer;
}

BattleUnit* BattleEffect::TriggerUnit() const {
  return _hasTriggerUnit ? Relink(_triggerUnit, _triggerUnitIndex, _triggerUnitIsPlayer) : nullptr;
}

void BattleEffect::SetTriggerUnit(BattleUnit* unit) {
  ForgetPlaces();
  _triggerUnit = unit;
  _hasTriggerUnit = unit != nullptr;
  if (!unit) return;
  _battleSystem = unit->GetBattleSystem();
  _triggerUnitIndex = unit->Index;
  _triggerUnitIsPlayer = unit->IsPlayer;
}

// Restores links from side and index alone. The battle is left as it was, so without one Unit()
// returns null until OnDeserializedMethod supplies it.
void BattleEffect::SetLinks(int32_t unitIndex, bool unitIsPlayer, bool hasTrigger, int32_t triggerIndex,
                            bool triggerIsPlayer) {
  ForgetPlaces();
  _unit = nullptr;
  _hasUnit = true;
  _unitIndex = unitIndex;
  _unitIsPlayer = unitIsPlayer;
  _triggerUnit = nullptr;
  _hasTriggerUnit = hasTrigger;
  _triggerUnitIndex = triggerIndex;
  _triggerUnitIsPlayer = triggerIsPlayer;
}

// The mark is set before the holder updates its effects, so that code run by the update already
// sees this effect as deleted; OnDelete comes last.
void BattleEffect::Delete() {
  deleted = true;
  if (BattleUnit* holder = Unit()) holder->UpdateEffects();
  OnDelete();
}

// Half turns are rounded up to whole turns: 3 gives (3 + 1) / 2 = 2, and 1 gives 1.
std::string BattleEffect::TurnDisplay() const {
  if (HalfTurn < 1) return {};
  return " / " + std::to_string(base::WrapAdd(HalfTurn, 1) / 2) + "ターン";
}

std::shared_ptr<const api::types::master::Effect> BattleEffect::Effect() const {
  return _battleSystem ? _battleSystem->Master().FindEffect(EffectId) : nullptr;
}

namespace {
ParamType NormalizeType(ParamType type) { return type == ParamType::Percent ? ParamType::Permill : type; }
int32_t NormalizeValue(ParamType type, int32_t value) {
  return type == ParamType::Percent ? base::WrapMul(value, 10) : value;
}
}  // namespace

// Values are converted by the types as passed in, not by the stored ones, which are already
// Permill and would skip the factor. Percent 5 is stored as Permill 50.
BattleEffectWithParam::BattleEffectWithParam(ParamType type, int32_t value, ParamType type2, int32_t value2)
    : _type(NormalizeType(type)),
      _value(NormalizeValue(type, value)),
      _type2(NormalizeType(type2)),
      _value2(NormalizeValue(type2, value2)) {}

BattleEffectWithParam::BattleEffectWithParam(const BattleEffectWithParam& other)
    : BattleEffect(other), _type(other._type), _value(other._value), _type2(other._type2), _value2(other._value2) {}

BattleEffectWithParam::BattleEffectWithParam(BattleEffectWithParam&& other) noexcept
    : BattleEffect(std::move(other)),
      _type(other._type),
      _value(other._value),
      _type2(other._type2),
      _value2(other._value2) {}

std::shared_ptr<BattleEffect> BattleEffectWithParam::Clone() const {
  return std::make_shared<BattleEffectWithParam>(*this);
}

// Magnification starts at 1000, meaning unchanged, and the hooks adjust it in turn: a stored 200
// with 1500 gives 200 * 1500 / 1000 = 300. The product wraps at 32 bits before the division, which
// truncates toward zero. Without a holder, or when re-entered, the stored value is returned and
// not cached.
int32_t BattleEffectWithParam::CalculateValue() {
  int32_t magnification = 1000;
  BattleUnit* holder = Unit();
  if (!holder || _calculating) return _value;
  _calculating = true;
  // Clears the flag however the function is left; if it stayed set, later calculations would
  // return the unmagnified value.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{_calculating};
  // The list may be rebuilt by a hook; hold it while walking.
  auto active = holder->ActiveList();
  holder->ForEachMagnifier(*active, PassiveId, [&](BattleEffect* effect) {
    // Tested at each step, because an earlier hook may have deleted an effect that the held list
    // still contains.
    if (!effect->deleted) effect->OnGetEffectValueMagnification(*holder, *this, magnification);
  });
  _calculatedValue = base::WrapMul(_value, magnification) / 1000;
  return *_calculatedValue;
}

// Takes the parameters as already normalized. A Percent type passed here would stay Percent, for
// which ParamDelta returns 0.
void BattleEffectWithParam::RestoreParams(ParamType type, std::optional<int32_t> calculated, int32_t value,
                                          ParamType type2, int32_t value2) {
  _type = type;
  _calculatedValue = calculated;
  _value = value;
  _type2 = type2;
  _value2 = value2;
}

// Zero is returned only for the same object. The serial is the last part of the key, so effects
// with different serials never reach the -1 fallback.
int BattleEffectComparer::Compare(const BattleEffect* x, const BattleEffect* y) {
  if (!x || !y) return -1;
  if (x == y) return 0;
  const int r = CompareKeys(KeyOf(*x), KeyOf(*y));
  return r != 0 ? r : -1;
}

}  // namespace kavro::battle_system
