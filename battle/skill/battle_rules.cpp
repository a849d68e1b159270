/*
 * Default rules that add nothing of their own: target checks go to the battle, activation to the
 * skill or passive itself.
 */
#include "battle/battle_rules.h"

#include "battle/battle_system.h"
#include "battle/skill/battle_passive.h"
#include "battle/skill/battle_skill.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system {

bool IBattleRules::ExistTargets(BattleSystem& battle, BattleUnit* trigger, const std::vector<TagType>& targets,
                                ConditionType condition, int32_t conditionValue) {
  return battle.ExistTargets(trigger, targets, condition, conditionValue);
}

// The result is null when the skill cannot be activated, so callers have to test it.
std::shared_ptr<BattleSkillInfo> IBattleRules::ActivateSkill(BattleSystem&, BattleSkill& skill) {
  return skill.Activate();
}

// The unit argument is not used; the passive activates from its own state.
void IBattleRules::ActivatePassive(BattleSystem&, BattlePassive& passive, BattleUnit*) { passive.Activate(); }

}  // namespace kavro::battle_system
