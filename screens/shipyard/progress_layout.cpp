/*
 * Builds the node tree of the build progress screen and hands the screen component the references
 * it works with. Texts, gauges and button visibility follow bindings that
 * ProgressScene::UpdateProgress writes or notifies, while the markers and dialogs are driven
 * directly through the stored references. Button presses call back into the same component. Node
 * names, binding paths and reflected field names are built from the dock letter, so they have to
 * agree with the scene's code.
 */
#include <string>

#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_dialog.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::shipyard {

using progress::ProgressScene;
using training::ButtonNode;

namespace {

constexpr engine::Color kGaugeColor{0.2f, 0.8f, 1, 1};

// A dock's row: its remaining time and percent, its gauge with the marker, and the one button of
// its state: fast build while it builds, receive once done, build while it is free.
engine::Ref<engine::RectTransform> DockRow(ProgressScene* s, engine::Node* parent, const std::string& letter, int shipNo,
                                           float y, void (ProgressScene::*fast)()) {
  const std::string dock = "Dock" + letter;
  engine::Node* row = layout::Rect(dock, parent, {0, y}, {1800, 200});
  // Time and Percent are free-standing keys such as DockATime, set each frame, whereas the paths
  // starting with "Scene." read reflected fields of the screen and refresh on a notification.
  layout::BoundText("Time", row, {-700, 60}, {300, 50}, "{" + dock + "Time}");
  layout::BoundText("Percent", row, {650, 60}, {200, 50}, "{" + dock + "Percent}%");
  engine::Node* gauge = layout::Rect("Gauge", row, {0, 60}, {1004, 20});
  layout::BoundGauge("Fill", gauge, {0, 0}, {1004, 20}, "Scene." + dock + "ProgressCount", 0, 100)->color = kGaugeColor;
  // 206 is the marker's x at 0 percent; UpdateProgress uses the same offset and the gauge's width
  // of 1004, so a change to either number has to be made in both places.
  engine::Node* marker = layout::Rect("ProgressPos", gauge, {206, 0}, {20, 40});
  const std::string state = "Scene.Is" + dock;
  // The three flags exclude each other once UpdateProgress has run, which is why the row shows one
  // button at a time.
  layout::ShownWhen(ButtonNode("FastBuild", row, {-500, -40}, s, fast), state + "Building");
  layout::ShownWhen(ButtonNode("Receive", row, {-200, -40}, s, &ProgressScene::BuildComplete, int32_t{shipNo}),
                    state + "BuildComplete");
  layout::ShownWhen(ButtonNode("Build", row, {100, -40}, s, &ProgressScene::MoveBuildingScene, std::string("Pickup")),
                    state + "Available");
  return marker->GetRectTransform();
}

// A dialog saying `text`.
controls::dialogbox::DialogBox* Notice(engine::Node* parent, const std::string& name, const std::string& text) {
  auto* dialog = scenes::layout::DialogFrame(name, parent, scenes::layout::DialogParts::Shop(""));
  dialog->Description->text = text;
  return dialog;
}
// The same with an "Ok" that calls `ok` on the screen.
template <class M>
controls::dialogbox::DialogBox* Confirm(engine::Node* parent, const std::string& name, const std::string& text,
                                       ProgressScene* s, M ok) {
  auto* dialog = Notice(parent, name, text);
  ButtonNode("Ok", shop::layout::Window(dialog), {0, -250}, s, ok);
  return dialog;
}

}  // namespace

engine::Node* BuildProgress() {
  // Registered first, since the "Scene." paths bound below name reflected fields.
  ProgressScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ProgressScene::kSceneName);
  auto* s = root->AddComponent<ProgressScene>();
  engine::Node* docks = layout::Rect("Docks", root, {0, 0}, {1800, 700});
  // The ship numbers 1 to 3 are what the server requests carry; the scene's own dock indexes run
  // from 0 to 2.
  s->DockAProgressPos = DockRow(s, docks, "A", 1, 250, &ProgressScene::DockAFastBuildingDialogOpen);
  s->DockBProgressPos = DockRow(s, docks, "B", 2, 0, &ProgressScene::DockBFastBuildingDialogOpen);
  s->DockCProgressPos = DockRow(s, docks, "C", 3, -250, &ProgressScene::DockCFastBuildingDialogOpen);
  // A blueprint build's battleark is known from its start.
  engine::Node* name = layout::BoundText("BattlearkName", docks->Find("DockC"), {300, 60}, {400, 50},
                                         "{Scene.DockCBattlearkName}")->GetNode();
  // The last argument inverts the condition: the name shows while dock C is taken.
  layout::ShownWhen(name, "Scene.IsDockCAvailable", true);

  engine::Node* dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  // Its Ok leads to DockFastDialogOpen, which opens FastBuilding, whose Ok in turn starts the
  // request.
  s->DockFast = Confirm(dialogs, "DockFast", "使用する高速造船チケットの枚数を選んでください", s,
                        &ProgressScene::DockFastDialogOpen);
  engine::Node* ticketWindow = shop::layout::Window(s->DockFast.Get());
  layout::BoundText("DockTime", ticketWindow, {0, 200}, {400, 50}, "{DockTime}");
  layout::BoundText("Count", ticketWindow, {0, 0}, {200, 60}, "{Scene.FastTicketCountDisplay}");
  // The order matters: SetRaise switches element 0 and SetLower element 1.
  s->CountButton = {shop::layout::CountButton("Plus", s->DockFast.Get(), 200, s, &ProgressScene::PlusFastTicketCount),
                    shop::layout::CountButton("Minus", s->DockFast.Get(), -200, s, &ProgressScene::MinusFastTicketCount)};
  s->FastBuilding = Confirm(dialogs, "FastBuilding", "高速造船チケットを使用して造船時間を短縮しますか？", s,
                            &ProgressScene::FastBuildingStart);
  s->LackTicket = Notice(dialogs, "LackTicket", "高速造船チケットが不足しています。");
  s->DoNotReceiveDialog = Notice(dialogs, "DoNotReceiveDialog", "バトルアークの所持数が上限に達しているため受け取れません。");
  s->Dialogs = dialogs;
  // Activated last, when the component already has all its references.
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
