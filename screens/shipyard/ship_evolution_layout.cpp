#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/shipyard/ship_evolution_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"

namespace kavro::scenes::shipyard {

using ::kavro::scenes::shipbuilding::shipevolution::ShipEvolutionScene;
using training::Part;

engine::Node* BuildShipEvolution() {
  ShipEvolutionScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ShipEvolutionScene::kSceneName);
  auto* s = root->AddComponent<ShipEvolutionScene>();
  const std::string box = "BattlearkBox";
  s->ActiveFrame = Part<ShipEvolutionScene>(root, "ActiveFrame", false, -500);
  s->StandbyFrameBig = Part<ShipEvolutionScene>(root, "StandbyFrameBig", true, -200);
  s->ActiveFrameBig = Part<ShipEvolutionScene>(root, "ActiveFrameBig", false, -200);
  s->FrameContent = Part<ShipEvolutionScene>(s->ActiveFrameBig.Get(), "FrameContent", false, 0);
  s->Battleark = Part<ShipEvolutionScene>(root, "Battleark", false, 300);
  s->BattlearkName = Part<ShipEvolutionScene>(root, "BattlearkName", false, 500);
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &ShipEvolutionScene::ChangeScene, box);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &ShipEvolutionScene::ChangeScene, box);
  s->EvolutionStartDarkButton = Part<ShipEvolutionScene>(root, "EvolutionStartDarkButton", true, 0);
  s->EvolutionStartButton = Part(root, "EvolutionStartButton", false, 300, s, &ShipEvolutionScene::EvolutionStart);
  s->BattlearkBuildUpButton = Part(root, "BattlearkBuildUpButton", false, 600, s, &ShipEvolutionScene::NextBuildUpScene);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
