/*
 * Handles a tap on one entry of the gear menu. Select first resets the shop's counters, then turns
 * the menu if another entry is centred, and otherwise opens what the entry stands for: a dialog, a
 * limit extension or its own events. Limit extensions go through ExtendLimitDialogOpen, which
 * hands two of them to the shell and checks the rest against the shop's cap flags.
 */
#include "screens/gacha_shop/gear_scroll_item.h"

#include "engine/task/when_all.h"
#include "framework/message_box.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_purchase.h"
#include "screens/gacha_shop/shop_scene.h"
#include "shell/game_scene.h"

namespace kavro::scenes::shop::shop {

// The cached shop and view are left out, so a copy looks them up from its own parents.
GearScrollItem::GearScrollItem(const GearScrollItem& other)
    : CloneableComponent(other), Dialog(other.Dialog), Events(other.Events), ShopName(other.ShopName), Index(other.Index) {}

void GearScrollItem::Find() {
  if (!_shopScene) _shopScene = GetComponentInParent<ShopScene>(true);
  if (!_gearScrollView) _gearScrollView = GetComponentInParent<GearScrollView>(true);
}

engine::Task<void> GearScrollItem::Select() {
  Find();
  if (auto* shop = _shopScene.Get()) shop->CostInitialize();
  GearScrollView* view = _gearScrollView.Get();
  // -1 means the menu is between entries; the tap is dropped, though the counters have been reset
  // by then.
  if (!view || view->SelectedItem == -1) co_return;
  if (view->SelectedItem != Index) {
    // Relative steps: entry 17 tapped while 10 is centred gives Move(7).
    view->Move(Index - view->SelectedItem);
    co_return;
  }
  co_await Sound("SE/main_SE002.wav");
  if (ShopName == "AdmiralLimit" || ShopName == "BattlearkLimit") ExtendLimitDialogOpen();
  controls::dialogbox::DialogBox* dialog = Dialog.Get();
  if (!dialog) {
    Events.Invoke();
    co_return;
  }
  // The choice hangs on the name of the dialog's node, so renaming that node would bypass the cap
  // check.
  const std::string& name = dialog->GetNode()->Name();
  if (name == "FriendLimit" || name == "MaterialLimit" || name == "BlueprintLimit") {
    ExtendLimitDialogOpen();
  } else {
    dialog->Open();
  }
}

void GearScrollItem::ExtendLimitDialogOpen() {
  Find();
  if (ShopName == "AdmiralLimit" || ShopName == "BattlearkLimit") {
    if (auto* shell = game::GameScene::Instance) {
      if (ShopName == "AdmiralLimit") {
        shell->AdmiralLimitExtendDialogOpen();
      } else {
        shell->BattlearkLimitExtendDialogOpen();
      }
    }
    return;
  }
  ShopScene* shop = _shopScene.Get();
  controls::dialogbox::DialogBox* dialog = Dialog.Get();
  if (!shop || !dialog) return;
  const std::string& name = dialog->GetNode()->Name();
  const bool atCap = (name == "FriendLimit" && shop->IsFriendExtendLimit) ||
                     (name == "MaterialLimit" && shop->IsMaterialextendLimit) ||
                     (name == "BlueprintLimit" && shop->IsBlueprintExtendLimit);
  if (atCap) {
    _messageBox = core::OpenMessageBox("これ以上拡張することはできません。", {}, {.parent = shop->Dialogs});
  } else {
    dialog->Open();
  }
}

}  // namespace kavro::scenes::shop::shop
