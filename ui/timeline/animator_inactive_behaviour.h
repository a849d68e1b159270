#pragma once

#include "engine/media/animator.h"

// Deactivates the animator's object when its state is entered.
class AnimatorInactiveBehaviour : public engine::media::StateMachineBehaviour {
 public:
  void OnStateEnter(engine::media::Animator& animator, const engine::media::AnimatorStateInfo& info,
                    int layer) override;
};
