// The nodes the layout builders of every screen are made of: rectangles, tap targets, buttons
// wired by persistent calls, and the screen root.
//
//   engine::Node* root = layout::ScreenRoot("Shop");
//   layout::Button("Buy", row, {500, 0}, {200, 90}, item, &ShopItem::Buy);
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
#include "engine/core/while_alive.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/buttons.h"

namespace kavro::scenes::layout {

inline constexpr engine::Vector2 kScreen{1920, 1080};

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

// The root of a screen's layout: the whole screen, centred, with its canvas; inactive until the
// layout is complete.
inline engine::Node* ScreenRoot(const std::string& name) {
  engine::Node* root = Rect(name, nullptr, kScreen * 0.5f, kScreen);
  root->SetActive(false);
  root->AddComponent<engine::ui::Canvas>();
  return root;
}

// Adds a persistent call of `method` on `target` (with a fixed argument when given) to a
// button's click: it follows every copy of the button.
template <class T, class M, class... V>
void OnClick(engine::ui::Button* button, T* target, M method, V... argument) {
  button->onClick.AddPersistentListener(target, method, std::move(argument)...);
}
template <class T, class M, class... V>
void OnClick(core::ui::button::BaseButton* button, T* target, M method, V... argument) {
  button->Event.AddPersistentListener(target, method, std::move(argument)...);
}

// A tap target whose button calls `method` on `target`, with a fixed argument when given.
template <class T, class M, class... V>
  requires std::is_member_function_pointer_v<M>
engine::Node* Button(const std::string& name, engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                     T* target, M method, V... argument) {
  engine::Node* node = Target(name, parent, position, size);
  OnClick(node->AddComponent<engine::ui::Button>(), target, method, std::move(argument)...);
  return node;
}

// The same with the game's button (its sound, press animation and input lock).
template <class T, class M, class... V>
  requires std::is_member_function_pointer_v<M>
core::ui::button::BaseButton* GameButton(const std::string& name, engine::Node* parent, engine::Vector2 position,
                                         engine::Vector2 size, T* target, M method, V... argument) {
  auto* button = Target(name, parent, position, size)->AddComponent<core::ui::button::BaseButton>();
  OnClick(button, target, method, std::move(argument)...);
  return button;
}

}  // namespace kavro::scenes::layout
