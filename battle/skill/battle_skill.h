#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/battle_host.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;
class BattleSkillInfo;

// One skill slot of a unit: its gauge, whether it can be activated now, and the activation.
class BattleSkill {
 public:
  BattleSkill() = default;
  BattleSkill(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t skillId, int32_t skillLevel,
              int32_t overCharge, int32_t skillCharge, int32_t index);

  // The cached master skill, else looked up by the stored id; null when missing.
  const IBattleMaster::SkillRelationRow& Skill();
  // Its rows, in list order (cached with it).
  const std::vector<IBattleMaster::SkillRow>& Rows();

  BattleUnit* TriggerUnit() const;
  void SetTriggerUnit(BattleUnit* unit);
  void OnDeserializedMethod(BattleSystem* battleSystem) { _battleSystem = battleSystem; }

  // Sp = min(MaxSp, Sp + sp).
  void Charge(int32_t sp);
  // The per-turn charge through the owner's skill-charge hooks, doubled in the rear row.
  void TurnCharge();
  // Both skills' TurnCharge in turn, through one walk of the hooks when they have one owner.
  static void TurnCharge(BattleSkill& first, BattleSkill& second);
  bool IsSpEnough();
  bool IsActivatable();
  // Why the skill cannot be activated now, or none.
  std::optional<std::string_view> DisableText();
  bool IsShortage() { return !IsSpEnough(); }
  bool OutRange();
  bool HPFull();
  bool NoTarget();
  bool IsPossible() { return IsActivatable(); }
  // Creates the effects of every row on its targets; none when the skill cannot be activated.
  std::shared_ptr<BattleSkillInfo> Activate();

  // Display properties.
  int32_t SpView() const { return Sp / 10; }
  int32_t MaxSpView() const { return MaxSp / 10; }
  float SkillMeter() const;
  std::vector<float> SkillMeterView() const;
  std::array<std::string, 5> MeterPercentDisplay() const;
  std::string TurnDisplay();
  std::string TargetNameDisplay();

  int32_t SkillId = 0;
  std::string Name;
  std::string Description;
  int32_t Sp = 0;
  int32_t MaxSp = 1000;
  int32_t Level = 0;
  int32_t Index = 0;

  static constexpr std::string_view kSpShortageText = "SPが不足しています。";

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
  IBattleMaster::SkillRelationRow _skill;
  std::optional<std::vector<IBattleMaster::SkillRow>> _rows;
  // What each row gave its effects at the last activation.
  std::vector<BattleSkillUtil::KeptRowValues> _kept;
  // A row's targets, reused by the next activation.
  std::vector<BattleUnit*> _targets;
  int32_t _skillId = 0;
  int32_t _skillCharge = 0;
};

}  // namespace kavro::battle_system
