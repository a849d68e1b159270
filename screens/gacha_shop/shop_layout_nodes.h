// Nodes the shop's layouts share: a screen root, a button, the window of a dialog box, a pair of
// count buttons.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::layout {

using scenes::layout::kScreen;
using scenes::layout::ScreenRoot;

// A 200 x 90 button calling `method` on `target`, with a fixed argument when given.
template <class T, class M, class... V>
engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position, T* target, M method,
                         V... argument) {
  return scenes::layout::Button(name, parent, position, {200, 90}, target, method, std::move(argument)...);
}
// The window of a dialog made from DialogParts::Shop.
engine::Node* Window(controls::dialogbox::DialogBox* dialog);
// A press-and-hold count button in the dialog's window that calls `step` on `target`.
template <class T, class M>
shop::FluctuationButton* CountButton(const std::string& name, controls::dialogbox::DialogBox* dialog, float x, T* target,
                                     M step) {
  engine::Node* node = scenes::layout::Target(name, Window(dialog), {x, 0}, {120, 120});
  auto* button = node->AddComponent<shop::FluctuationButton>();
  button->onClick.AddPersistentListener(target, step);
  scenes::layout::Caption(node, name == "Plus" ? "+" : "-");
  return button;
}
// What a purchase dialog shows: one text a line down its window, each written from its
// binding template.
void Shows(engine::Node* window, std::initializer_list<std::pair<const char*, std::string>> texts);
// The shop's menu under `parent` for n entries (three copies of a cycle), with its gear; the
// entries follow with MenuEntry in order, entry i the i-th of the menu's column.
shop::GearScrollView* GearMenu(engine::Node* parent, int n);
shop::GearScrollItem* MenuEntry(shop::GearScrollView* view, const std::string& name, int i);

}  // namespace kavro::scenes::shop::layout
