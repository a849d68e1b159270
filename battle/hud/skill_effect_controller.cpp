/*
 * Collects skills in a queue and counts them as played on the next start; the returned tasks are
 * already complete.
 */
#include "battle/hud/skill_effect_controller.h"

namespace kavro::scenes::battle::ui {

engine::Task<void> SkillEffectController::CreateSkillEffect(std::shared_ptr<battle_system::BattleSkillInfo> skill,
                                                            bool) {
  // Null skills are dropped, so Played counts real entries only.
  if (skill) _queue.push_back(std::move(skill));
  return engine::CompletedTask();
}

engine::Task<void> SkillEffectController::StartSkillEffect() {
  _played += static_cast<int>(_queue.size());
  _queue.clear();
  return engine::CompletedTask();
}

// Attack skills share the one queue, so this plays whatever is waiting.
engine::Task<void> SkillEffectController::StartAttackSkillEffect() { return StartSkillEffect(); }

}  // namespace kavro::scenes::battle::ui
