/*
 * Applies effects to the battle through hooks that the battle calls: preparation hooks set flags
 * or the critical rate on the attacker's calculation, and the damage, repair and charge hooks
 * rewrite the number passed in. Healing and gauge effects act on the fleet or on skills directly
 * instead. An inactive effect leaves its argument as it was. Where a hook returns a bool, it tells
 * whether the effect is kept, so one-shot effects do their work in Initialize and return false.
 */
#include "battle/skill/effect/prepare_effect.h"

#include <algorithm>

#include "battle/battle_calc.h"
#include "battle/battle_system.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system {

bool BindEffect::IsActive() {
  if (!BattleEffect::IsActive()) return false;
  BattleUnit* holder = Unit();
  // Read at each call, so a change of ResistBind takes effect at once; without a holder nothing
  // resists.
  return !(holder && holder->Status->ResistBind);
}

void BindEffect::OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) {
  if (IsActive() && calcPrepare.AttackerUnit == &self) calcPrepare.IsAttackable = false;
}

void CriticalEffect::OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) {
  if (IsActive() && calcPrepare.AttackerUnit == &self) calcPrepare.CriticalRate = Applied(calcPrepare.CriticalRate);
}

void PenetrationEffect::OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) {
  if (IsActive() && calcPrepare.AttackerUnit == &self) calcPrepare.IsPenetration = true;
}

void SureHitEffect::OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) {
  if (IsActive() && calcPrepare.AttackerUnit == &self) calcPrepare.IsSureHit = true;
}

void DamageEffect::OnGiveDamage(BattleUnit&, BattleCalcDamage& calcDamage) {
  if (IsActive()) calcDamage.Damage = Applied(calcDamage.Damage);
}

void DamageDefenseEffect::OnReceiveDamage(BattleUnit& attacker, BattleCalcDamage& calcDamage) {
  if (!IsActive()) return;
  if (!BattleSkillUtil::IsTarget(&attacker, Target2, TriggerUnit(), ConditionType_, ConditionValue)) return;
  calcDamage.Damage = Applied(calcDamage.Damage);
}

bool RepairEffect::OnRepair(BattleUnit&, int32_t& repair) {
  if (IsActive()) repair = Applied(repair);
  return true;
}

void SkillChargeEffect::OnSkillCharge(BattleUnit&, int32_t& skillCharge) {
  if (IsActive()) skillCharge = Applied(skillCharge);
}

bool SkillGaugeEffect::Initialize(BattleUnit& unit) {
  if (!IsActive()) return false;
  for (auto& skill : unit.Skills) {
    if (!skill) continue;
    const int32_t sp = Applied(skill->Sp);
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined for
    // crossed bounds. With Sp 800, MaxSp 1000 and Fixed 300, 1100 becomes 1000.
    skill->Sp = std::clamp(sp, 0, std::max(skill->MaxSp, 0));
  }
  return false;
}

namespace {
void RecoverFleet(BattleEffectWithParam& effect, BattleUnit& unit, int32_t amount) {
  // ParamDelta gives the change alone, where Applied would include the base: 1000 at Permill 150
  // heals 150, not 1150.
  if (BattleFleet* fleet = unit.Fleet()) fleet->Recover(effect.ParamDelta(amount));
}
}  // namespace

bool RecoverHpEffect::Initialize(BattleUnit& unit) {
  if (IsActive() && &unit == TriggerUnit()) {
    if (BattleFleet* fleet = unit.Fleet()) RecoverFleet(*this, unit, fleet->MaxHp);
  }
  return false;
}

bool TurnRecoverHpEffect::OnEndTurn(BattleUnit& unit) {
  if (IsActive()) {
    if (BattleFleet* fleet = unit.Fleet()) RecoverFleet(*this, unit, fleet->MaxHp);
  }
  return BattleEffectWithParam::OnEndTurn(unit);
}

bool RecoverHpFromRepairEffect::Recover(BattleUnit& unit) {
  if (IsActive()) RecoverFleet(*this, unit, unit.Repair());
  // Checked after healing, so the turn start that drops the effect still heals.
  return HalfTurn != 2;
}

bool RecoverHpFromRepairEffect::Initialize(BattleUnit& unit) { return Recover(unit); }
bool RecoverHpFromRepairEffect::OnStartTurn(BattleUnit& unit) { return Recover(unit); }

}  // namespace kavro::battle_system
