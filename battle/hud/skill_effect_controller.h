// The player of skill presentations: queued by the engine's strategy steps and the skill
// buttons, played in turn. Until the presentations exist it keeps the queue and plays each
// entry at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace kavro::battle_system {
class BattleSkillInfo;
}

namespace kavro::scenes::battle::ui {

class SkillEffectController : public engine::CloneableComponent<SkillEffectController> {
 public:
  // True while a strategy phase queues and plays skill presentations.
  bool Effecting = false;
  // The admiral of the entry being queued.
  int32_t AdmiralId = 0;

  // Queues the presentation of an activated skill (`momentarilyStart` is not used).
  engine::Task<void> CreateSkillEffect(std::shared_ptr<battle_system::BattleSkillInfo> skill, bool momentarilyStart);
  // Plays the queued presentations.
  engine::Task<void> StartSkillEffect();
  // Moves the queued attack-skill presentations into the play queue and plays them.
  engine::Task<void> StartAttackSkillEffect();

  size_t Queued() const { return _queue.size(); }
  int Played() const { return _played; }

 private:
  std::vector<std::shared_ptr<battle_system::BattleSkillInfo>> _queue;
  int _played = 0;
};

}  // namespace kavro::scenes::battle::ui
