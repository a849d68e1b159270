#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"

namespace kavro::scenes::shipyard {

using progress::ProgressScene;
using training::ButtonNode;

namespace {

// A dock's row: its gauge with the marker, its fast-build, receive and build buttons.
engine::Ref<engine::RectTransform> DockRow(ProgressScene* s, engine::Node* parent, const std::string& letter, int shipNo,
                                           float y, void (ProgressScene::*fast)()) {
  engine::Node* row = layout::Rect("Dock" + letter, parent, {0, y}, {1800, 200});
  engine::Node* gauge = layout::Rect("Gauge", row, {0, 60}, {1004, 20});
  engine::Node* marker = layout::Rect("ProgressPos", gauge, {206, 0}, {20, 40});
  ButtonNode("FastBuild", row, {-500, -40}, engine::WhileAlive(s, fast));
  ButtonNode("Receive", row, {-200, -40}, engine::WhileAlive(s, [shipNo](ProgressScene* p) {
    engine::Forget(p->BuildComplete(shipNo));
  }));
  ButtonNode("Build", row, {100, -40}, engine::WhileAlive(s, [](ProgressScene* p) {
    engine::Forget(p->MoveBuildingScene("Pickup"));
  }));
  return marker->GetRectTransform();
}

// A dialog whose "Ok" runs `ok`.
controls::dialogbox::DialogBox* Confirm(engine::Node* parent, const std::string& name, std::function<void()> ok) {
  auto* dialog = shop::layout::DialogNode(name, parent);
  if (ok) ButtonNode("Ok", shop::layout::Window(dialog), {0, -250}, std::move(ok));
  return dialog;
}

}  // namespace

engine::Node* BuildProgress() {
  ProgressScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ProgressScene::kSceneName);
  auto* s = root->AddComponent<ProgressScene>();
  engine::Node* docks = layout::Rect("Docks", root, {0, 0}, {1800, 700});
  s->DockAProgressPos = DockRow(s, docks, "A", 1, 250, &ProgressScene::DockAFastBuildingDialogOpen);
  s->DockBProgressPos = DockRow(s, docks, "B", 2, 0, &ProgressScene::DockBFastBuildingDialogOpen);
  s->DockCProgressPos = DockRow(s, docks, "C", 3, -250, &ProgressScene::DockCFastBuildingDialogOpen);

  engine::Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  s->DockFast = Confirm(dialogs, "DockFast", engine::WhileAlive(s, &ProgressScene::DockFastDialogOpen));
  s->CountButton = {shop::layout::CountButton("Plus", s->DockFast.Get(), 200, s, &ProgressScene::PlusFastTicketCount),
                    shop::layout::CountButton("Minus", s->DockFast.Get(), -200, s, &ProgressScene::MinusFastTicketCount)};
  s->FastBuilding = Confirm(dialogs, "FastBuilding", engine::WhileAlive(s, [](ProgressScene* p) {
    engine::Forget(p->FastBuildingStart());
  }));
  s->LackTicket = Confirm(dialogs, "LackTicket", nullptr);
  s->DoNotReceiveDialog = Confirm(dialogs, "DoNotReceiveDialog", nullptr);
  s->Dialogs = dialogs;
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
