// The result list of a finished draw: a unit's detail, a redraw of the same gacha, leaving by
// an address. In the main tutorial it offers the tutorial redraw or keeping the result, and
// refuses any other leave until one of them began.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/rpc.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace core::repeater {
class RepeatItem;
}

namespace kavro::scenes::gacha::result {

class GachaResultScene : public ScreenSkeleton {
 public:
  using Item = std::shared_ptr<api::types::user::GachaItem>;
  using DialogBox = controls::dialogbox::DialogBox;

  static constexpr const char* kSceneName = "GachaResult";

  GachaResultScene();

  std::vector<Item> GachaItems;
  std::vector<Item> UnknownGachaItems;
  bool IsTutorial = false;
  int32_t GachaId = 0;
  std::shared_ptr<api::types::master::Gacha> CurrentGacha;
  std::shared_ptr<api::types::user::Inventory> CostItem;
  bool Tutorial = false;
  bool IsSpecialGacha = false;
  engine::Ref<DialogBox> OneGachaTicketDialog, TenGachaTicketDialog, DoNotGachaDialog;

  bool CanOneTicketUse() const;
  bool CanTenTicketUse() const;

  void GachaConfirmation(int32_t times);
  void ReAnalyzeStart();
  void OpenConfirmationDialog();
  void OpenTutorialReAnalyzeDialog();
  void ChangeScene(std::string address);
  // Pushes the detail screen of a listed unit; a material has none.
  engine::Task<void> OpenDetail(Item item);

  engine::Task<bool> PrepareChangeScene(core::ChangeSceneType type, std::string address) override;
  void OnDestroy() override;

  bool IsTutorialReAnalyze() const { return _isTutorialReAnalyze; }
  bool IsTutorialConfirm() const { return _isTutorialConfirm; }
  int32_t GachaTimes() const { return _gachaTimes; }
  core::ShellDialogPtr LastMessageBox() const { return _messageBox; }

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  engine::Task<void> ReAnalyze();
  engine::Task<void> OpenConfirmation();
  engine::Task<void> OpenTutorialReAnalyze();
  engine::Task<void> TutorialReAnalyze();
  engine::Task<void> TutorialGachaConfirm();
  engine::Task<void> Leave(std::string address);
  void AnalyticsTutorialGacha(const api::types::RpcResult& result) const;
  // A message box in the shell's dialog layer.
  core::ShellDialogPtr TutorialBox(const std::string& message, std::vector<core::ButtonActionPtr> buttons);
  void CloseMessageBox();

  core::ShellDialogPtr _messageBox;
  int32_t _gachaTimes = 0;
  bool _isTutorialReAnalyze = false;
  bool _isTutorialConfirm = false;
  std::shared_ptr<api::types::master::GachaCost> _gachaCost;
  // A redraw or a tutorial action is under way or has handed over (at most one per screen).
  // A start of a hand-over or of the tutorial's keep runs (it answers a dialog, whatever the
  // game's input lock).
  core::ActionGate _handingOver;
  bool _handedOver = false;

 public:
  using RefFields = engine::RefFields<&GachaResultScene::OneGachaTicketDialog, &GachaResultScene::TenGachaTicketDialog,
                                      &GachaResultScene::DoNotGachaDialog>;
};

// The button on a listed unit: opens its detail screen.
class GachaItemDetail : public engine::CloneableComponent<GachaItemDetail, core::ui::button::BaseButton> {
 public:
  result::GachaResultScene* GachaResultScene();
  void Awake() override;
  void OnClick() override;
  // Its tap is a behaviour of its own, not a listener.
  bool HasAction() const override { return true; }
  void OnDestroy() override;

 private:
  engine::Ref<result::GachaResultScene> _gachaResultScene;
  engine::Ref<core::repeater::RepeatItem> _repeatItem;

 public:
  using RefFields = engine::RefFields<&GachaItemDetail::_gachaResultScene, &GachaItemDetail::_repeatItem>;
};

}  // namespace kavro::scenes::gacha::result
