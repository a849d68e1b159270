// The fast-build ticket dialog: how many tickets to buy, up to the holding limit and within
// the premium currency, and the purchase, after which a loaded build progress screen refreshes
// its ticket counter.
#pragma once

#include <string>
#include <vector>

#include "framework/action_gate.h"
#include "engine/core/component.h"
#include "engine/task/task.h"
#include "framework/game_shell.h"
#include "framework/scene_behaviour.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shop::shop::dialogs {

class BuyFastShipBuilding : public engine::CloneableComponent<BuyFastShipBuilding> {
 public:
  // The master row every ticket purchase names.
  static constexpr int32_t kFastBuildTicketShopId = 9;

  BuyFastShipBuilding() = default;
  BuyFastShipBuilding(const BuyFastShipBuilding& other)
      : CloneableComponent(other), BuyDialog(other.BuyDialog), LimitCountButton(other.LimitCountButton),
        Dialogs(other.Dialogs) {}

  int32_t FastTicketCount = 0;
  std::string FastTicketCountDisplay = "00";
  int32_t FastBuildingTicketBuyCost = 0;
  int32_t AfterFastTicket = 0;
  int32_t FastBuildTicketCost = 0;
  engine::Ref<controls::dialogbox::DialogBox> BuyDialog;
  std::vector<engine::Ref<FluctuationButton>> LimitCountButton;  // plus, minus
  engine::Ref<engine::Node> Dialogs;
  // The loaded build progress screen (its root "Progress"), held weakly; refreshed by name.
  engine::Ref<core::SceneBehaviour> ProgressScene;

  void DialogOpen();
  void PlusFastTicketCount();
  void MinusFastTicketCount();
  engine::Task<void> BuyFastTicket();
  void CostInitialize();

  // One of its own handlers holds a pass of its gate (the game's input lock aside).
  bool Busy() const { return _gate.Held(); }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }
  static void RegisterReflection();

 private:
  void Refresh();
  void SetInteractable(size_t i, bool on);
  void Message(const std::string& text);

  core::ShellDialogPtr _messageBox;
  core::ActionGate _gate;
  bool _isFirstInitialize = false;

 public:
  using RefFields = engine::RefFields<&BuyFastShipBuilding::BuyDialog, &BuyFastShipBuilding::LimitCountButton,
                                      &BuyFastShipBuilding::Dialogs, &BuyFastShipBuilding::ProgressScene>;
};

}  // namespace kavro::scenes::shop::shop::dialogs
