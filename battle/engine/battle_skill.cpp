/*
 * Keeps the gauge of one skill slot and finds the unit that owns it. The constructor takes the
 * name, text and per-turn charge from the battle's master data; TurnCharge then feeds that charge
 * through the cap in Charge. Activate hands the slot to the battle's rules and does not itself
 * check or spend Sp.
 */
#include "battle/engine/battle_skill.h"

#include "base/int32.h"
#include "battle/engine/battle_skill_info.h"
#include "battle/engine/battle_system.h"
#include "battle/engine/battle_unit.h"

namespace kavro::battle_system {

BattleSkill::BattleSkill(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t skillId, int32_t skillLevel,
                         int32_t overCharge, int32_t skillCharge, int32_t index)
    : SkillId(skillId), Level(skillLevel), Index(index), _battleSystem(battleSystem), _skillId(skillId) {
  SetTriggerUnit(triggerUnit);
  if (battleSystem) {
    const IBattleMaster& master = battleSystem->Master();
    if (skillId != 0) {
      if (auto text = master.FindSkill(skillId)) {
        Name = text->Name;
        Description = text->Description;
      }
    }
    _skillCharge = master.SkillGrowthCharge(skillCharge, Level).value_or(0);
  }
  // Over-charge widens the gauge by 10 per point: overCharge 20 gives 1000 + 200 = 1200.
  MaxSp = base::WrapAdd(1000, base::WrapMul(10, overCharge));
}

BattleUnit* BattleSkill::TriggerUnit() const {
  // With a battle the owner is looked up by side and index each time; the raw pointer serves only
  // without one.
  if (_battleSystem) return _battleSystem->FindUnit(_triggerUnitIsPlayer, _triggerUnitIndex);
  return _triggerUnit;
}

void BattleSkill::SetTriggerUnit(BattleUnit* unit) {
  _triggerUnit = unit;
  if (!unit) return;
  if (unit->GetBattleSystem()) _battleSystem = unit->GetBattleSystem();
  _triggerUnitIndex = unit->Index;
  _triggerUnitIsPlayer = unit->IsPlayer;
}

void BattleSkill::Charge(int32_t sp) {
  const int32_t sum = base::WrapAdd(Sp, sp);
  Sp = sum < MaxSp ? sum : MaxSp;
}

void BattleSkill::TurnCharge() {
  BattleUnit* owner = TriggerUnit();
  // An owner that cannot be found charges at the single rate.
  const int32_t factor = owner && owner->Row() == PositionRow::Rear ? 2 : 1;
  Charge(base::WrapMul(_skillCharge, factor));
}

std::shared_ptr<BattleSkillInfo> BattleSkill::Activate() {
  if (!_battleSystem) return nullptr;
  return _battleSystem->Rules().ActivateSkill(*_battleSystem, *this);
}

}  // namespace kavro::battle_system
