// Nodes the training room's layout builders share: a screen root, tap targets wired to a
// screen operation, and the start animator of the growth screens.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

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
// A panel shown or hidden by its screen.
engine::Node* Panel(const std::string& name, engine::Node* parent, bool active);
// An animator with "Idle" and the states reached from it by `trigger`: "Move" for the hub's
// departure, "Start" then "End" for a growth screen's start animation. The end of "Start" sends
// the event `atEnd`, which calls the screen's registered method of that name (its request). The
// states last `seconds`.
engine::media::Animator* DepartureAnimator(engine::Node* node, const std::string& trigger, float seconds);
engine::media::Animator* StartAnimator(engine::Node* node, float seconds, const std::string& atEnd);

// Gives the button `button` the caption its name stands for on the training room's and the
// shipyard's screens (CaptionOf), when it has one; returns the button.
engine::Node* Captioned(engine::Node* button);
// The caption of the buttons named `name`, or null.
const char* CaptionOf(const std::string& name);

// A 200 x 90 button calling `method` on `target`, with a fixed argument when given, captioned by
// its name.
template <class T, class M, class... V>
  requires std::is_member_function_pointer_v<M>
engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position, T* target, M method,
                         V... argument) {
  return Captioned(layout::Button(name, parent, position, {200, 90}, target, method, std::move(argument)...));
}

// A panel of the screen, shown at first or not.
template <class S>
engine::Ref<engine::Node> Part(engine::Node* parent, const std::string& name, bool shown, float x) {
  engine::Node* node = layout::Rect(name, parent, {x, 0}, {300, 300});
  node->SetActive(shown);
  return node;
}
// A button of the screen's bottom row, shown at first or not, calling `method` on `screen`.
template <class S, class M, class... V>
engine::Ref<engine::Node> Part(engine::Node* parent, const std::string& name, bool shown, float x, S* screen, M method,
                               V... argument) {
  engine::Node* node = ButtonNode(name, parent, {x, -380}, screen, method, std::move(argument)...);
  node->SetActive(shown);
  return node;
}

// The unit at the binding root `key`: its picture (the "Picture" child of `picture`), and its name
// (followed by the screen's armament mark when `armament`) and level (the "Text" and "Level"
// children of `name`).
void UnitParts(engine::Node* picture, engine::Node* name, const std::string& key, bool armament);
// The same parts together in `parent`, around `position`.
void UnitView(engine::Node* parent, engine::Vector2 position, const std::string& key, bool armament);
// An experience gauge that shows the value at `value` between those at `min` and `max`; it takes
// no input.
engine::Node* ExperienceGauge(const std::string& name, engine::Node* parent, engine::Vector2 position,
                              engine::Vector2 size, const std::string& min, const std::string& value,
                              const std::string& max);
// The button of `node` takes taps while the condition at the path `condition` holds; otherwise
// it shows its disabled look and a tap only sounds the refusal.
void Enabled(engine::Node* node, const std::string& condition);

// A column of rows, one per element of the list at `target`; returns the row, on which the
// caller puts the row's displays (bound to "*.Member").
engine::Node* ListRows(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                       const std::string& target, engine::Vector2 rowSize);
// The dark twin of a start button in the screen's bottom row: it shows the disabled look and
// starts nothing.
engine::Ref<engine::Node> DarkButton(engine::Node* parent, const std::string& name, bool shown, float x);

// The address a screen's base button opens.
inline const std::string kAdmiralBox = "AdmiralBox";

}  // namespace kavro::scenes::training
