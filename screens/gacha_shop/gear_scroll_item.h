// One entry of the shop's menu: a tap turns the menu to it, or, when it is the one in the
// middle, opens its dialog or runs its events.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/ui/ui_event.h"
#include "framework/game_shell.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_scene.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::shop {

class GearScrollItem final : public engine::CloneableComponent<GearScrollItem> {
 public:
  GearScrollItem() = default;
  GearScrollItem(const GearScrollItem& other);

  engine::Ref<controls::dialogbox::DialogBox> Dialog;
  engine::ui::UIEvent<> Events;
  std::string ShopName;
  int32_t Index = 0;

  engine::Task<void> Select();
  void ExtendLimitDialogOpen();

 private:
  void Find();

  engine::Ref<ShopScene> _shopScene;
  engine::Ref<GearScrollView> _gearScrollView;
  core::ShellDialogPtr _messageBox;

 public:
  using RefFields = engine::RefFields<&GearScrollItem::Dialog, &GearScrollItem::_shopScene,
                                      &GearScrollItem::_gearScrollView>;
};

}  // namespace kavro::scenes::shop::shop
