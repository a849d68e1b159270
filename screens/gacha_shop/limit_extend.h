// The admiral and battleark holding-limit extension dialogs, hosted by the shell so that they
// open over any screen: steps of 5 slots paid with the premium currency, up to 1000. One core;
// AdmiralLimitExtend and BattlearkLimitExtend differ in the row type, the fallback row id, the
// limit they raise and their names.
#pragma once

#include <string>
#include <vector>

#include "framework/action_gate.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "kavro/types/master.msg_fwd.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::shop::dialogs {

class LimitExtend : public engine::CloneableComponent<LimitExtend> {
 public:
  static constexpr int32_t kMaxLimit = 1000;

  LimitExtend() = default;
  LimitExtend(const LimitExtend& other)
      : CloneableComponent(other), Dialog(other.Dialog), Buttons(other.Buttons), Dialogs(other.Dialogs) {}

  int32_t FiveCounter = 5;
  std::string FiveCounterDisplay = "05";
  // AdmiralLimitCost / BattlearkLimitCost and AfterAdmiralLimit / AfterBattlearkLimit.
  int32_t LimitCost = 0;
  int32_t AfterLimit = 0;
  // AdmiralLimitExtendDialog / BattlearkLimitExtendDialog, AdmiralLimitButton / BattlearkLimitButton.
  engine::Ref<controls::dialogbox::DialogBox> Dialog;
  std::vector<engine::Ref<FluctuationButton>> Buttons;  // plus, minus
  engine::Ref<engine::Node> Dialogs;

  void DialogOpen();
  void Plus();
  void Minus();
  engine::Task<void> Extend();
  void CostInitialize();

  int32_t StepCost() const { return _extendCost; }
  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }

  void Awake() override;

 protected:
  virtual api::types::master::ShopType RowType() const { return api::types::master::ShopType::None; }
  virtual int32_t FallbackShopId() const { return 0; }
  virtual int32_t CurrentLimit() const { return 0; }
  // The binding root and the unit its Cost and After field names carry.
  virtual std::string Root() const { return {}; }
  virtual std::string Unit() const { return {}; }  // "Admiral" or "Battleark"
  virtual void Publish() {}

 private:
  void Refresh();
  void SetInteractable(size_t i, bool on);
  void Message(const std::string& text);

  int32_t _extendCost = 0;
  core::ShellDialogPtr _messageBox;
  core::ActionGate _gate;

 public:
  using RefFields = engine::RefFields<&LimitExtend::Dialog, &LimitExtend::Buttons, &LimitExtend::Dialogs>;
};

class AdmiralLimitExtend : public engine::CloneableComponent<AdmiralLimitExtend, LimitExtend> {
 public:
  static constexpr int32_t ADMIRAL_MAX_LIMIT = kMaxLimit;
  void AdmiralLimitExtendDialogOpen() { DialogOpen(); }
  void PlusAdmiralLimitCount() { Plus(); }
  void MinusAdmiralLimitCount() { Minus(); }
  static void RegisterReflection();

 protected:
  api::types::master::ShopType RowType() const override { return api::types::master::ShopType::AdmiralExtend; }
  int32_t FallbackShopId() const override { return 3; }
  int32_t CurrentLimit() const override;
  std::string Root() const override { return "AdmiralLimitExtend"; }
  std::string Unit() const override { return "Admiral"; }
  void Publish() override;
};

class BattlearkLimitExtend : public engine::CloneableComponent<BattlearkLimitExtend, LimitExtend> {
 public:
  static constexpr int32_t BATTLEARK_MAX_LIMIT = kMaxLimit;
  void BattlearkLimitExtendDialogOpen() { DialogOpen(); }
  void PlusBattlearkLimitCount() { Plus(); }
  void MinusBattlearkLimitCount() { Minus(); }
  static void RegisterReflection();

 protected:
  api::types::master::ShopType RowType() const override { return api::types::master::ShopType::BattlearkExtend; }
  int32_t FallbackShopId() const override { return 4; }
  int32_t CurrentLimit() const override;
  std::string Root() const override { return "BattlearkLimitExtend"; }
  std::string Unit() const override { return "Battleark"; }
  void Publish() override;
};

// The two dialogs under the shell, built (inactive until then) at their first opening; the
// shell's openers lead to them.
void InstallLimitExtendDialogs();
AdmiralLimitExtend* ShellAdmiralLimitExtend();
BattlearkLimitExtend* ShellBattlearkLimitExtend();

}  // namespace kavro::scenes::shop::shop::dialogs
