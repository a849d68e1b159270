// Nodes the shop's layouts share: a screen root, a button, a dialog box with a close button, a
// pair of count buttons.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/core/vector.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "shell/layout_nodes.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::layout {

using scenes::layout::kScreen;
using scenes::layout::ScreenRoot;
// A tap target that runs `onClick`.
engine::Node* ButtonNode(const std::string& name, engine::Node* parent, engine::Vector2 position,
                         std::function<void()> onClick);
// A dialog box over the screen, closed, with a window and a close button.
controls::dialogbox::DialogBox* DialogNode(const std::string& name, engine::Node* parent);
// A press-and-hold count button in the dialog's window that runs `step`.
shop::FluctuationButton* CountButton(const std::string& name, controls::dialogbox::DialogBox* dialog, float x,
                                     std::function<void()> step);
// The shop's menu under `parent` for n entries (three copies of a cycle), with its gear; the
// entries follow with MenuEntry, entry i at place i.
shop::GearScrollView* GearMenu(engine::Node* parent, int n);
shop::GearScrollItem* MenuEntry(shop::GearScrollView* view, const std::string& name, int i);
// The window of a dialog made by DialogNode.
engine::Node* Window(controls::dialogbox::DialogBox* dialog);

}  // namespace kavro::scenes::shop::layout
