// Nodes the training room's layout builders share: a screen root, tap targets wired to a
// screen operation, and the start animator of the growth screens.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/media/animator.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::training {

using layout::kScreen;
using layout::ScreenRoot;
// A button that runs `onClick` when tapped.
engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick);
// A panel shown or hidden by its screen.
engine::Node* Panel(const std::string& name, engine::Node* parent, bool active);
// An animator with "Idle" and the states reached from it by `trigger`: "Move" for the hub's
// departure, "Start" then "End" for a growth screen's start animation. The end of "Start" sends
// the event `atEnd`, which calls the screen's registered method of that name (its request). The
// states last `seconds`.
engine::media::Animator* DepartureAnimator(engine::Node* node, const std::string& trigger, float seconds);
engine::media::Animator* StartAnimator(engine::Node* node, float seconds, const std::string& atEnd);

// A node of the screen: shown at first or not, with a tap that runs `tap` when given.
template <class S>
engine::Ref<engine::Node> Part(engine::Node* parent, const std::string& name, bool shown, float x, S* screen = nullptr,
                               void (*tap)(S*) = nullptr) {
  engine::Node* node = tap ? ButtonNode(name, parent, {x, -380}, engine::WhileAlive(screen, tap))
                           : layout::Rect(name, parent, {x, 0}, {300, 300});
  node->SetActive(shown);
  return node;
}

// Opens the admiral box from a screen's base button.
template <class S>
void ToBox(S* s) {
  engine::Forget(s->ChangeScene("AdmiralBox"));
}

}  // namespace kavro::scenes::training
