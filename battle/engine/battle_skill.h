#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;
class BattleSkillInfo;

// The gauge and identity of one skill slot of a unit.
class BattleSkill {
 public:
  BattleSkill() = default;
  BattleSkill(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t skillId, int32_t skillLevel,
              int32_t overCharge, int32_t skillCharge, int32_t index);

  BattleUnit* TriggerUnit() const;
  void SetTriggerUnit(BattleUnit* unit);
  void OnDeserializedMethod(BattleSystem* battleSystem) { _battleSystem = battleSystem; }

  // Sp = min(MaxSp, Sp + sp).
  void Charge(int32_t sp);
  // The per-turn charge, doubled in the rear row.
  void TurnCharge();
  // Activation through the attached rules; none when nothing was activated.
  std::shared_ptr<BattleSkillInfo> Activate();

  int32_t SkillId = 0;
  std::string Name;
  std::string Description;
  int32_t Sp = 0;
  int32_t MaxSp = 1000;
  int32_t Level = 0;
  int32_t Index = 0;

  int32_t SkillChargeValue() const { return _skillCharge; }
  int32_t StoredSkillId() const { return _skillId; }
  int32_t TriggerUnitIndex() const { return _triggerUnitIndex; }
  bool TriggerUnitIsPlayer() const { return _triggerUnitIsPlayer; }
  void Restore(int32_t triggerIndex, bool triggerIsPlayer, int32_t storedSkillId, int32_t skillCharge) {
    _triggerUnitIndex = triggerIndex;
    _triggerUnitIsPlayer = triggerIsPlayer;
    _skillId = storedSkillId;
    _skillCharge = skillCharge;
  }

 private:
  BattleSystem* _battleSystem = nullptr;
  BattleUnit* _triggerUnit = nullptr;
  int32_t _triggerUnitIndex = 0;
  bool _triggerUnitIsPlayer = false;
  int32_t _skillId = 0;
  int32_t _skillCharge = 0;
};

}  // namespace kavro::battle_system
