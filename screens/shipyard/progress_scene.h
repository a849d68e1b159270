// The build progress screen: the three docks with their remaining time and progress from the
// server clock every frame, the fast build with tickets chosen on press-and-hold buttons, and the
// receipt of a finished battleark, shown on the ship-building effect screen.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "kavro/types/user.msg_fwd.h"
#include "screens/gacha_shop/fluctuation_button.h"
#include "shell/screen_skeleton.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::shipyard::progress {

class ProgressScene : public ScreenSkeleton {
 public:
  using Dock = std::shared_ptr<api::types::user::ShipbuildingProgress>;
  using DialogBox = controls::dialogbox::DialogBox;

  static constexpr const char* kSceneName = "Progress";
  static constexpr int32_t kFastBuildTicket = 82;

  ProgressScene();

  std::string DockCBattlearkName;
  Dock DockA, DockB, DockC;
  // --- layout: the markers along the docks' gauges
  engine::Ref<engine::RectTransform> DockAProgressPos, DockBProgressPos, DockCProgressPos;
  float DockAPercent = 0, DockBPercent = 0, DockCPercent = 0;
  int32_t DockAProgressCount = 0, DockBProgressCount = 0, DockCProgressCount = 0;
  bool IsDockAAvailable = false, IsDockBAvailable = false, IsDockCAvailable = false;
  bool IsDockABuilding = false, IsDockBBuilding = false, IsDockCBuilding = false;
  bool IsDockABuildComplete = false, IsDockBBuildComplete = false, IsDockCBuildComplete = false;
  // --- layout: the dialogs
  engine::Ref<DialogBox> DockFast, FastBuilding, LackTicket, DoNotReceiveDialog;
  int32_t FastTicketCount = 1;
  std::string FastTicketCountDisplay = "01";
  // --- layout: element 0 raises the count, element 1 lowers it
  std::vector<engine::Ref<shop::shop::FluctuationButton>> CountButton;

  // --- the layout's operations
  void DockAFastBuildingDialogOpen();
  void DockBFastBuildingDialogOpen();
  void DockCFastBuildingDialogOpen();
  void PlusFastTicketCount();
  void MinusFastTicketCount();
  void DockFastDialogOpen();
  engine::Task<void> FastBuildingStart();
  engine::Task<void> BuildComplete(int32_t shipNo);
  engine::Task<void> MoveBuildingScene(std::string buildType);
  // Called by the shop's ticket dialog after the ticket stock changed.
  void UpdateCountDisplay();

  engine::Task<bool> FastBuild(int32_t shipNo, int32_t ticketCount);
  bool CheckFastBuilding(int32_t ticketCount);
  // The per-frame refresh of the docks.
  void UpdateProgress();

  const std::string& BuildType() const { return _buildType; }
  int32_t FastTicketMaxCount() const { return _fastTicketMaxCount; }
  // The dock the ticket dialog was last opened for: 1 to 3, 0 for none.
  int32_t FastShipNo() const;

  void Update() override;
  engine::Task<void> UnloadAsync() override;

  static void RegisterReflection();

 protected:
  engine::Task<bool> LoadView(core::SceneState& state) override;

 private:
  struct DockView;
  DockView View(int index);
  void DockInitialize();
  void OpenFastDialog(int index);
  void CountInitialize();
  void SetCount(int32_t count);
  const Dock& FlaggedDock() const;
  void SetRaise(bool enabled);
  void SetLower(bool enabled);

  bool _isDockAFast = false, _isDockBFast = false, _isDockCFast = false;
  int32_t _fastTicketMaxCount = 0;
  std::string _buildType = "Normal";
  std::optional<std::function<void()>> backProcess;
  core::ShellDialogPtr _dialogBox;
  // The dock records as last taken, to notice a list that changed since.
  std::vector<Dock> _taken;

 public:
  using RefFields = engine::RefFields<&ProgressScene::DockAProgressPos, &ProgressScene::DockBProgressPos,
                                      &ProgressScene::DockCProgressPos, &ProgressScene::DockFast,
                                      &ProgressScene::FastBuilding, &ProgressScene::LackTicket,
                                      &ProgressScene::DoNotReceiveDialog, &ProgressScene::CountButton>;
};

}  // namespace kavro::scenes::shipyard::progress
