// Holds the skill effect sequencer's `Effecting` flag for a scope: set on construction, cleared
// when the scope ends (or at Release), on every way out, unless the sequencer is gone.
#pragma once

#include "scenes/battle/hud/skill_effect_controller.h"

namespace kavro::scenes::battle::ui::skilleffect {

class EffectingGuard {
 public:
  explicit EffectingGuard(SkillEffectController* controller) : _controller(controller) {
    if (_controller) _controller->Effecting = true;
  }
  ~EffectingGuard() { Release(); }
  EffectingGuard(const EffectingGuard&) = delete;
  EffectingGuard& operator=(const EffectingGuard&) = delete;

  void Release() {
    if (_controller) _controller->Effecting = false;
    _controller = nullptr;
  }

 private:
  engine::Ref<SkillEffectController> _controller;
};

}  // namespace kavro::scenes::battle::ui::skilleffect
