// The camera-switch transition. Until it exists it keeps its change callback.
#pragma once

#include <functional>

#include "engine/core/component.h"

namespace kavro::scenes::battle {

class BattleTransition : public engine::CloneableComponent<BattleTransition> {
 public:
  enum class TransitionType : int { Default = 0, Wind = 1, Hide = 2 };
  // Run at the moment the camera changes side.
  std::function<void()> OnChangeAction;
};

}  // namespace kavro::scenes::battle
