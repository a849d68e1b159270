/*
 * Lets an animator state switch off the animator's own node, and does nothing when the animator
 * has none.
 */
#include "ui/timeline/animator_inactive_behaviour.h"

#include "engine/core/node.h"

void AnimatorInactiveBehaviour::OnStateEnter(engine::media::Animator& animator, const engine::media::AnimatorStateInfo&,
                                             int) {
  if (animator.GetNode()) animator.GetNode()->SetActive(false);
}
