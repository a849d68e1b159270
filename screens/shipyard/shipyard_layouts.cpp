/*
 * Ties the shipyard's scene names to the functions that build them, and builds two of the layouts
 * itself, the power-up effect and the dismantling list. Both of these let a shared training layout
 * create the common part and then add the nodes that concern battlearks. Their texts are bound by
 * path, so they take their values from the scene's members and nothing is copied while building.
 */
#include "screens/shipyard/shipyard_layouts.h"

#include <functional>
#include <tuple>
#include <utility>

#include "binding/color_binders.h"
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
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::shipyard {

// Navigation finds a scene by the name its class declares, so a new shipyard screen needs a row
// here as well as a builder.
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
  // The builder is copied into the lambda because the table is a local that is gone when this
  // function returns, while the registered function is called later. The root a builder returns is
  // not needed here, since the builder has already put it into the scene being built.
  for (const auto& [name, build] : scenes)
    engine::SceneManager::RegisterScene(name, [build = build](engine::Scene&) { build(); });
}

engine::Node* BuildBuildUpEffect() {
  using buildupeffect::BuildUpEffectScene;
  // Reflection comes before the nodes whose bindings name the scene's members by path.
  BuildUpEffectScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(BuildUpEffectScene::kSceneName);
  auto* screen = root->AddComponent<BuildUpEffectScene>();
  training::BuildGrowthEffectLayout(screen, root, BuildUpEffectScene::kTypeName, "BattlearkBuildUp");
  // The battleark as the reveal left it (the result texts are the growth effect's own).
  engine::Node* battleark = layout::Rect("Battleark", root, {0, 100}, {1000, 120});
  // The three nodes read the same CurrentBattleark, so picture, name and level belong to one
  // record. A level of 3 reads "LV.3".
  layout::BoundPicture("Picture", battleark, {-350, 0}, {200, 110}, "{Scene.CurrentBattleark.Master.ImageId}", "UI/Icon");
  layout::BoundText("Name", battleark, {50, 20}, {500, 50}, "{Scene.CurrentBattleark.Master.Name}");
  layout::BoundText("Level", battleark, {50, -30}, {500, 50}, "LV.{Scene.CurrentBattleark.Level}");
  return root;
}

engine::Node* BuildDismantle() {
  using dismantle::DismantleScene;
  DismantleScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(DismantleScene::kSceneName);
  auto* screen = root->AddComponent<DismantleScene>();
  // A card: the battleark's picture and level, its lock, and whether it is chosen or why it
  // cannot be.
  static constexpr training::SaleReason kReasons[] = {
      {"HasBaseSelectAnnotation", "BASE"},         {"HasLastEvolutionAnnotation", "LAST"},
      {"HasLvMaxAnnotation", "LV MAX"},            {"HasSupportFormationAnnotation", "SUPPORT"},
      {"HasFormationAnnotation", "FORMATION"},     {"HasSteerableUnavailableAnnotation", "UNAVAILABLE"},
  };
  // The reason table is static, so the lambda can use it without a capture, and cards made after
  // this function has returned still find it.
  training::BuildSaleListLayout<training::UserBattleark>(screen, root, "Scene.Battleark", "DismantleButton",
                                                         &DismantleScene::BattlearkFilter,
                                                         [](engine::Node* card) { training::SaleCard(card, kReasons); });
  // What the selection yields.
  engine::Node* preview = layout::Row("Preview", root, {-200, -495}, {1400, 60}, 5, {3, 0, 0, 0});
  // Each pair is a node name and its text, with the braces filled from the scene. The 100 is fixed
  // text equal to the Count that the hub's dismantling route passes, so the two have to change
  // together; seven chosen battlearks read "7/100".
  const std::pair<const char*, const char*> values[] = {
      {"SelectCount", "{SelectCount}/100"},          {"Akp", "{Akp} AKP"},
      {"MaterialA", "A {ScrapMaterial.MaterialA}"},   {"MaterialB", "B {ScrapMaterial.MaterialB}"},
      {"MaterialC", "C {ScrapMaterial.MaterialC}"},   {"MaterialD", "D {ScrapMaterial.MaterialD}"},
      {"SpMaterialA", "SP-A {ScrapMaterial.SpMaterialA}"}, {"SpMaterialB", "SP-B {ScrapMaterial.SpMaterialB}"}};
  // Eight texts of 170 take 1360 of the row's 1400, so a ninth would not fit at this width.
  for (const auto& [name, bound] : values) layout::BoundText(name, preview, {0, 0}, {170, 60}, bound, 24);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
