// The admiral-point and rud-point pack dialogs: a list of packs, the price of the one chosen,
// and the purchase of one unit of it for the premium currency. BuyAdp and BuyAkp are the same
// dialog on their own master list and binding root.
#pragma once

#include <string>

#include "framework/action_gate.h"
#include "binding/selector.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "kavro/types/master.msg.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::shop::dialogs {

class PackDialog : public engine::CloneableComponent<PackDialog> {
 public:
  using ShopList = api::types::master::Shops::ShopList;

  PackDialog() = default;
  PackDialog(const PackDialog& other)
      : CloneableComponent(other), Dialog(other.Dialog), Selector(other.Selector), Dialogs(other.Dialogs) {}

  // AdpDialog / AkpDialog, AdpCost / AkpCost, AdpSelector / AkpSelector.
  engine::Ref<controls::dialogbox::DialogBox> Dialog;
  int32_t Cost = 0;
  engine::Ref<core::selector::Selector> Selector;
  engine::Ref<engine::Node> Dialogs;

  void DialogOpen();
  void CostInitialize();
  // The price of the first selected pack, 0 when none.
  void CostCount();
  engine::Task<void> Buy();

  // The binding path of the price ("BuyAdp.AdpCost"), the packs (the dialog's master list), and
  // the dialog published under its root.
  virtual std::string CostPath() const { return {}; }
  virtual const ShopList* Packs() const { return nullptr; }
  virtual void Publish() {}

  void Awake() override;
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }

 private:
  void Message(const std::string& text);

  core::ShellDialogPtr _messageBox;
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&PackDialog::Dialog, &PackDialog::Selector, &PackDialog::Dialogs>;
};

// A pack of the list: a tap reads the selection as it stands after it.
class PackSelectItem : public engine::CloneableComponent<PackSelectItem, core::selector::SelectItem> {
 public:
  void OnTap() override;
  void Awake() override;
  void OnDestroy() override;

 protected:
  engine::Ref<PackDialog> _dialog;

 public:
  using RefFields = engine::RefFields<&PackSelectItem::_dialog>;
};

}  // namespace kavro::scenes::shop::shop::dialogs

namespace kavro::scenes::shop::shop::dialogs::adp {

class BuyAdp : public engine::CloneableComponent<BuyAdp, PackDialog> {
 public:
  std::string CostPath() const override { return "BuyAdp.AdpCost"; }
  const ShopList* Packs() const override;
  void Publish() override;
  void AdpCostCount() { CostCount(); }
  engine::Task<void> BuyAdmiralPoint() { return Buy(); }
  static void RegisterReflection();
};

class AdpSelectItem : public engine::CloneableComponent<AdpSelectItem, PackSelectItem> {
 public:
  void SelectAdp() { OnTap(); }
};

}  // namespace kavro::scenes::shop::shop::dialogs::adp

namespace kavro::scenes::shop::shop::dialogs::akp {

class BuyAkp : public engine::CloneableComponent<BuyAkp, PackDialog> {
 public:
  std::string CostPath() const override { return "BuyAkp.AkpCost"; }
  const ShopList* Packs() const override;
  void Publish() override;
  void AkpCostCount() { CostCount(); }
  engine::Task<void> BuyRudPoint() { return Buy(); }
  static void RegisterReflection();
};

class AkpSelectItem : public engine::CloneableComponent<AkpSelectItem, PackSelectItem> {
 public:
  void SelectAkp() { OnTap(); }
};

}  // namespace kavro::scenes::shop::shop::dialogs::akp
