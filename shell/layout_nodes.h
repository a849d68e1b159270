// Nodes the shell's layout builders make again and again.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::layout {

// A node with a rectangle of `size` at `position` in its parent.
inline engine::Node* Rect(const std::string& name, engine::Node* parent, engine::Vector2 position,
                          engine::Vector2 size) {
  engine::Node* node = engine::Node::Create(name, parent);
  auto* rect = node->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return node;
}

// A rectangle that takes taps.
inline engine::Node* Target(const std::string& name, engine::Node* parent, engine::Vector2 position,
                            engine::Vector2 size) {
  engine::Node* node = Rect(name, parent, position, size);
  node->AddComponent<engine::ui::Image>();
  return node;
}

// A tap target that runs `onClick` when tapped.
inline engine::Node* Button(const std::string& name, engine::Node* parent, engine::Vector2 position,
                            engine::Vector2 size, std::function<void()> onClick) {
  engine::Node* node = Target(name, parent, position, size);
  node->AddComponent<engine::ui::Button>()->onClick.AddListener(std::move(onClick));
  return node;
}

// The same, calling `f(owner)` while `owner` lives.
template <class T, class F>
engine::Node* Button(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                     T* owner, F f) {
  return Button(name, parent, position, size, std::function<void()>(engine::WhileAlive(owner, std::move(f))));
}

}  // namespace kavro::scenes::layout
