#pragma once

#include <memory>
#include <vector>

#include "data/battle_enums.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;
class BattleSkill;
class BattlePassive;
class BattleSkillInfo;

// Where skills, targeting and passives attach to the core. The defaults are the battle's rules
// (the skill and passive classes); tests may replace a step.
class IBattleRules {
 public:
  virtual ~IBattleRules() = default;
  virtual bool ExistTargets(BattleSystem& battle, BattleUnit* trigger, const std::vector<TagType>& targets,
                            ConditionType condition, int32_t conditionValue);
  virtual std::shared_ptr<BattleSkillInfo> ActivateSkill(BattleSystem& battle, BattleSkill& skill);
  virtual void ActivatePassive(BattleSystem& battle, BattlePassive& passive, BattleUnit* owner);
};

}  // namespace kavro::battle_system
