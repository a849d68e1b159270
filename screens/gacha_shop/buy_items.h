// The item purchase dialog: one of five material categories, a count of 0 to 99 for each of
// its rows within the admiral points held, a confirmation and one purchase of all of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/action_gate.h"
#include "binding/repeat_item.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "framework/game_shell.h"
#include "kavro/types/master.msg.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::shop::dialogs {

class ListItem;

class BuyItems : public engine::CloneableComponent<BuyItems> {
 public:
  using ShopList = api::types::master::Shops::ShopList;
  static constexpr int32_t kMaxCount = 99;

  BuyItems() = default;
  BuyItems(const BuyItems& other)
      : CloneableComponent(other), ItemTypeSelectDialog(other.ItemTypeSelectDialog),
        ItemCountSelectDialog(other.ItemCountSelectDialog), BuyItemConfirmDialog(other.BuyItemConfirmDialog),
        Dialogs(other.Dialogs), ListItemRepeater(other.ListItemRepeater) {}

  engine::Ref<controls::dialogbox::DialogBox> ItemTypeSelectDialog;
  engine::Ref<controls::dialogbox::DialogBox> ItemCountSelectDialog;
  engine::Ref<controls::dialogbox::DialogBox> BuyItemConfirmDialog;
  engine::Ref<engine::Node> Dialogs;
  ShopList MaterialItemList;
  std::vector<engine::Ref<ListItem>> BuyConfirmItemList;
  int32_t AllTotalCost = 0;
  engine::Ref<engine::Node> ListItemRepeater;

  void OpenItemCountSelectDialog(const std::string& listName);
  void BuyConfirmation();
  engine::Task<void> BuyItem();
  void CloseItemCountSelect();
  void ButtonsIntaractable();
  void Initialize();

  // The active rows under ListItemRepeater, in child order.
  std::vector<ListItem*> Rows() const;
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }

  void Awake() override;
  static void RegisterReflection();

 private:
  void Message(const std::string& text);

  core::ShellDialogPtr _messageBox;
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&BuyItems::ItemTypeSelectDialog, &BuyItems::ItemCountSelectDialog,
                                      &BuyItems::BuyItemConfirmDialog, &BuyItems::Dialogs,
                                      &BuyItems::BuyConfirmItemList, &BuyItems::ListItemRepeater>;
};

// One row of the count selection: a master shop row, its count and its two count buttons.
class ListItem : public engine::CloneableComponent<ListItem, core::repeater::RepeatItem> {
 public:
  ListItem() = default;
  ListItem(const ListItem& other)
      : CloneableComponent(other), CounterText(other.CounterText), ListCountButtons(other.ListCountButtons) {}

  int32_t BuyCount = 0;
  engine::Ref<engine::ui::Text> CounterText;
  std::shared_ptr<api::types::master::Shop> ShopData;
  std::vector<engine::Ref<FluctuationButton>> ListCountButtons;  // plus, minus

  void PlusItemCount();
  void MinusItemCount();
  void Initialize(bool getData);
  void ButtonsIntaractable();
  int32_t Price() const;
  void SetPlusInteractable(bool on);

  void Start() override;
  void Update() override;
  static void RegisterReflection();

 private:
  // The element the repeater binds to the row, or null.
  std::shared_ptr<api::types::master::Shop> BoundShop();
  void SetInteractable(size_t i, bool on);

  engine::Ref<BuyItems> _buyItems;

 public:
  using RefFields = engine::RefFields<&ListItem::CounterText, &ListItem::ListCountButtons, &ListItem::_buyItems>;
};

}  // namespace kavro::scenes::shop::shop::dialogs
