// The field transition: a wipe between the two sides of the battle field, over a snapshot of
// the picture for the default kind. Its animation raises the change event at the moment the
// screen is covered and returns to "Idle" when done.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/task/task.h"

namespace engine::media {
class Animator;
}
namespace engine::ui {
class RawImage;
}
namespace kavro::controls::cameracapture {
class CameraCapture;
}

namespace kavro::scenes::battle::transition {

class BattleTransition : public engine::CloneableComponent<BattleTransition> {
 public:
  enum class TransitionType : int { Default = 0, Wind = 1, Hide = 2 };

  controls::cameracapture::CameraCapture* CameraCapture = nullptr;
  engine::ui::RawImage* PrevImage = nullptr;
  // Run at the moment the camera changes side.
  std::function<void()> OnChangeAction;

  // Sets the kind's trigger toward the side and waits until the animator is back in "Idle".
  engine::Task<void> Transition(bool isPlayer, TransitionType type);
  // The change moment, raised by the animation.
  void OnChange();
  void OnDestroy() override;

  // The triggers of the six moves, in the order of the kinds: to the player side, to the enemy.
  static const char* Trigger(TransitionType type, bool isPlayer);
  static void RegisterReflection();

 private:
  engine::media::Animator* Animator();
  engine::media::Animator* _animator = nullptr;
};

}  // namespace kavro::scenes::battle::transition

namespace kavro::scenes::battle {
using transition::BattleTransition;
}
