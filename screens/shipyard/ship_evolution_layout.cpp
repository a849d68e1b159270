/*
 * Builds the node tree of the battleark evolution screen in code and wires it to
 * ShipEvolutionScene. Each part is stored in a Ref of the scene, which hands them on when it loads
 * its view, while texts, picture and item rows fill themselves through the binding keys
 * "Battleark" and "EvolutionItems" that the scene sets. Button parts receive the scene and the
 * method a press runs.
 */
#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "screens/shipyard/ship_evolution_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::shipyard {

using ::kavro::scenes::shipbuilding::shipevolution::ShipEvolutionScene;
using training::Part;

namespace {

// The items the next evolution takes, one row an item: its name and count.
void EvolutionItems(engine::Node* parent) {
  engine::Node* list = layout::Rect("EvolutionItems", parent, {0, 0}, {300, 300});
  list->AddComponent<engine::ui::VerticalLayoutGroup>();
  engine::Node* row = layout::Rect("Item", list, {0, 0}, {300, 50});
  // This row is only the template the repeater copies; left active, it would show as a row of its
  // own with nothing bound to it.
  row->SetActive(false);
  auto* item = row->AddComponent<core::repeater::RepeatItem>();
  layout::BoundText("Name", row, {-50, 0}, {200, 50}, "{*.Master.Name}", 24);
  layout::BoundText("Count", row, {100, 0}, {100, 50}, "×{*.Count}", 24);
  auto* repeater = list->AddComponent<core::repeater::Repeater>();
  // Must equal the key LoadView sets, or the list stays empty. In the row's texts, "*" stands for
  // the element the copy was made for.
  repeater->Target = "EvolutionItems";
  repeater->ElementTemplate = item;
}

}  // namespace

engine::Node* BuildShipEvolution() {
  ShipEvolutionScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ShipEvolutionScene::kSceneName);
  auto* s = root->AddComponent<ShipEvolutionScene>();
  const std::string box = "BattlearkBox";
  s->ActiveFrame = Part<ShipEvolutionScene>(root, "ActiveFrame", false, -500);
  s->StandbyFrameBig = Part<ShipEvolutionScene>(root, "StandbyFrameBig", true, -200);
  s->ActiveFrameBig = Part<ShipEvolutionScene>(root, "ActiveFrameBig", false, -200);
  // A child of the big active frame, so the item list inside it can show only while that frame is
  // active.
  s->FrameContent = Part<ShipEvolutionScene>(s->ActiveFrameBig.Get(), "FrameContent", false, 0);
  s->Battleark = Part<ShipEvolutionScene>(root, "Battleark", false, 300);
  s->BattlearkName = Part<ShipEvolutionScene>(root, "BattlearkName", false, 500);
  layout::BoundPicture("Picture", s->Battleark.Get(), {0, 0}, {200, 150}, "{Battleark.Master.ImageId}", "UI/Icon");
  layout::BoundText("Name", s->BattlearkName.Get(), {0, 0}, {300, 50}, "{Battleark.Master.Name}");
  EvolutionItems(s->FrameContent.Get());
  // Both base buttons open the same box; one serves the screen without a base, the other replaces
  // a base already chosen.
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &ShipEvolutionScene::ChangeScene, box);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &ShipEvolutionScene::ChangeScene, box);
  // The dark start button: a dark face that starts nothing.
  engine::Node* dark = layout::Rect("EvolutionStartDarkButton", root, {0, -380}, {200, 90});
  auto* face = dark->AddComponent<engine::ui::Image>();
  face->color = {0.3f, 0.3f, 0.3f, 1};
  // Takes no pointer hits, so the dark face cannot swallow a tap meant for something beneath it.
  face->raycastTarget = false;
  s->EvolutionStartDarkButton = dark;
  s->EvolutionStartButton = Part(root, "EvolutionStartButton", false, 300, s, &ShipEvolutionScene::EvolutionStart);
  s->BattlearkBuildUpButton = Part(root, "BattlearkBuildUpButton", false, 600, s, &ShipEvolutionScene::NextBuildUpScene);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  // Activation comes last, once the scene's Refs are filled and the repeater has its template.
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
