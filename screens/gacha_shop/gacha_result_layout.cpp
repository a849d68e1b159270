/*
 * Builds the node tree of the gacha result screen: a repeated list of the drawn units, two button
 * rows of which one shows at a time, and the dialogs for a redraw. The buttons call methods of
 * GachaResultScene, and the dialogs are stored in its fields so that those methods can open them.
 * List content and the choice of button row follow the bound members "Scene.GachaItems" and
 * "Scene.IsTutorial".
 */
#include <string>

#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "binding/text_binders.h"
#include "engine/core/while_alive.h"
#include "engine/ui/graphic.h"
#include "screens/gacha_shop/gacha_result_scene.h"
#include "screens/gacha_shop/shop_layout_nodes.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "shell/layout_dialog.h"
#include "shell/layout_groups.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::shop {

using gacha::result::GachaItemDetail;
using gacha::result::GachaResultScene;

engine::Node* BuildGachaResult() {
  GachaResultScene::RegisterReflection();
  engine::Node* root = layout::ScreenRoot(GachaResultScene::kSceneName);
  auto* scene = root->AddComponent<GachaResultScene>();

  // The drawn units, one tap target each.
  engine::Node* list = scenes::layout::Row("List", root, {0, 60}, {1600, 640}, 10);
  engine::Node* row = scenes::layout::Target("Item", list, {0, 0}, {150, 200});
  // Template for the repeater below, inactive so that it does not show as an extra unit.
  row->SetActive(false);
  auto* item = row->AddComponent<core::repeater::RepeatItem>();
  // GachaItemDetail looks for the RepeatItem on its own node when it wakes, so both components
  // have to sit on the row.
  row->AddComponent<GachaItemDetail>();
  // The row's own unit: a template path starts at the row's data.
  scenes::layout::BoundText("Name", row, {0, -80}, {150, 40}, "{*.ResultItem.Name}");
  // The path is the name under which the scene registers its list, which LoadView fills.
  scenes::layout::Repeat(list, "Scene.GachaItems", item);

  // Normal mode: the redraws and the way home; the tutorial: redraw or keep.
  engine::Node* buttons = scenes::layout::Rect("Buttons", root, {0, -380}, {1600, 160});
  using scenes::layout::Caption;
  Caption(layout::ButtonNode("One", buttons, {-300, 0}, scene, &GachaResultScene::GachaConfirmation, int32_t{1}), "1回解析");
  Caption(layout::ButtonNode("Ten", buttons, {0, 0}, scene, &GachaResultScene::GachaConfirmation, int32_t{10}), "10回解析");
  Caption(layout::ButtonNode("Home", buttons, {300, 0}, scene, &GachaResultScene::ChangeScene, std::string("Home")), "ホーム");
  // The bound text is the address of the scene to go to, so it has to match a registered scene
  // name.
  Caption(layout::ButtonNode("Gacha", buttons, {600, 0}, scene, &GachaResultScene::ChangeScene, std::string("Gacha")),
          "情報解析室");
  engine::Node* tutorial = scenes::layout::Rect("TutorialButtons", root, {0, -380}, {1600, 160});
  Caption(layout::ButtonNode("ReAnalyze", tutorial, {-200, 0}, scene, &GachaResultScene::OpenTutorialReAnalyzeDialog),
          "引き直す");
  Caption(layout::ButtonNode("Confirm", tutorial, {200, 0}, scene, &GachaResultScene::OpenConfirmationDialog), "確定する");
  auto* show = buttons->AddComponent<core::binder::ActiveBinder>();
  show->SetCondition("Scene.IsTutorial");
  // Both rows lie at the same place, so exactly one may show: with IsTutorial true the inverted
  // binder hides this row and the plain one shows the tutorial's.
  show->ChangeInverse(true);
  tutorial->AddComponent<core::binder::ActiveBinder>()->SetCondition("Scene.IsTutorial");

  engine::Node* boxes = scenes::layout::Rect("GachaDialogs", root, {0, 0}, layout::kScreen);
  for (auto* field : {&scene->OneGachaTicketDialog, &scene->TenGachaTicketDialog}) {
    auto* dialog = scenes::layout::DialogFrame(
        field == &scene->OneGachaTicketDialog ? "OneGachaTicketDialog" : "TenGachaTicketDialog", boxes,
        scenes::layout::DialogParts::Shop(""));
    // Carries no draw count: ReAnalyzeStart works with the count and cost that GachaConfirmation
    // stored before it opened the dialog.
    layout::ButtonNode("OK", layout::Window(dialog), {0, -250}, scene, &GachaResultScene::ReAnalyzeStart);
    *field = dialog;
  }
  // Opened in place of any draw dialog when the unit limit is reached.
  scene->DoNotGachaDialog = scenes::layout::DialogFrame(
      "DoNotGachaDialog", boxes, scenes::layout::DialogParts::Shop(""));
  scene->Dialogs = scenes::layout::Rect("Dialogs", root, {0, 0}, layout::kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shop
