#include "screens/shipyard/shipyard_layouts.h"

#include <functional>
#include <utility>

#include "engine/core/scene.h"
#include "screens/shipyard/build_up_effect_scene.h"
#include "screens/shipyard/build_up_scene.h"
#include "screens/shipyard/dismantle_scene.h"
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/ship_building_effect_scene.h"
#include "screens/shipyard/ship_building_scene.h"
#include "screens/shipyard/ship_evolution_scene.h"
#include "screens/shipyard/shipyard_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/sale_list_layout.h"
#include "screens/training/training_layouts.h"

namespace kavro::scenes::shipyard {

void RegisterShipyardScenes() {
  const std::pair<const char*, std::function<engine::Node*()>> scenes[] = {
      {shipyard::ShipyardScene::kSceneName, BuildShipyard},
      {buildupeffect::BuildUpEffectScene::kSceneName, BuildBuildUpEffect},
      {::kavro::scenes::shipbuilding::shipevolution::ShipEvolutionScene::kSceneName, BuildShipEvolution},
      {::kavro::scenes::shipbuilding::buildup::BuildUpScene::kSceneName, BuildBuildUp},
      {progress::ProgressScene::kSceneName, BuildProgress},
      {shipbuilding::ShipBuildingScene::kSceneName, BuildShipBuilding},
      {shipbuildingeffect::ShipBuildingEffectScene::kSceneName, BuildShipBuildingEffect},
      {dismantle::DismantleScene::kSceneName, BuildDismantle},
  };
  for (const auto& [name, build] : scenes)
    engine::SceneManager::RegisterScene(name, [build = build](engine::Scene&) { build(); });
}

engine::Node* BuildBuildUpEffect() {
  using buildupeffect::BuildUpEffectScene;
  BuildUpEffectScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(BuildUpEffectScene::kSceneName);
  auto* screen = root->AddComponent<BuildUpEffectScene>();
  return training::BuildGrowthEffectLayout(screen, root, BuildUpEffectScene::kTypeName, "BattlearkBuildUp");
}

engine::Node* BuildDismantle() {
  using dismantle::DismantleScene;
  DismantleScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(DismantleScene::kSceneName);
  auto* screen = root->AddComponent<DismantleScene>();
  training::BuildSaleListLayout<training::UserBattleark>(screen, root, "Scene.Battleark", "DismantleButton",
                                                         &DismantleScene::BattlearkFilter);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
