// Makes sure the last frame of the state that carries it is applied when the animator leaves
// that state.
#pragma once

#include "engine/media/animator.h"

namespace core::animation {

class ForcePlayLastFrame : public engine::media::StateMachineBehaviour {
 public:
  void OnStateExit(engine::media::Animator& animator, const engine::media::AnimatorStateInfo& stateInfo,
                   int layerIndex) override {
    if (_isLock) return;
    _isLock = true;
    const auto entered = animator.GetCurrentAnimatorStateInfo(layerIndex);
    animator.Play(stateInfo.name, layerIndex, 1);
    animator.Update(0);
    animator.Play(entered.name, layerIndex, entered.normalizedTime);
    animator.Update(0);
    _isLock = false;
  }

 private:
  bool _isLock = false;
};

}  // namespace core::animation
