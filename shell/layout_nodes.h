// Nodes the shell's layout builders make again and again.
#pragma once

#include <string>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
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

}  // namespace kavro::scenes::layout
