// A part of a layout shown exactly while its animator's layer is in one state: the dock cell's
// detail while it is open, the speech window's line until it closes. The references follow a
// copy of the node, so that every row repeated from a template shows its own part.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/object.h"
#include "engine/media/animator.h"

namespace kavro::scenes::home {

class StatePart : public engine::CloneableComponent<StatePart> {
 public:
  engine::Ref<engine::media::Animator> Animator;
  engine::Ref<engine::Node> Part;
  std::string State;
  int Layer = 0;

  void Start() override { Apply(); }
  void LateUpdate() override { Apply(); }

 private:
  void Apply();

 public:
  using RefFields = engine::RefFields<&StatePart::Animator, &StatePart::Part>;
};

// Adds a StatePart to the animator's node: `part` shows while the layer is in `state`.
StatePart* ShowInState(engine::media::Animator* animator, engine::Node* part, std::string state, int layer = 0);

}  // namespace kavro::scenes::home
