/*
 * Compares an animator's state with a node's visibility and switches the node only when they
 * differ.
 */
#include "shell/home/state_part.h"

#include <utility>

namespace kavro::scenes::home {

void StatePart::Apply() {
  engine::media::Animator* animator = Animator.Get();
  engine::Node* part = Part.Get();
  if (!animator || !part) return;
  const bool shown = animator->GetCurrentAnimatorStateInfo(Layer).IsName(State);
  if (part->ActiveSelf() != shown) part->SetActive(shown);
}

StatePart* ShowInState(engine::media::Animator* animator, engine::Node* part, std::string state, int layer) {
  // Sits on the animator's node, not on the part, which is switched off and could not turn itself
  // on again.
  auto* shows = animator->GetNode()->AddComponent<StatePart>();
  shows->Animator = animator;
  shows->Part = part;
  shows->State = std::move(state);
  shows->Layer = layer;
  part->SetActive(false);
  return shows;
}

}  // namespace kavro::scenes::home
