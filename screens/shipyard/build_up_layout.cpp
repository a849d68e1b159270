#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/shipyard/build_up_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"

namespace kavro::scenes::shipyard {

using ::kavro::scenes::shipbuilding::buildup::BuildUpScene;
using training::ButtonNode;

engine::Node* BuildBuildUp() {
  BuildUpScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(BuildUpScene::kSceneName);
  auto* screen = root->AddComponent<BuildUpScene>();
  training::StartAnimator(root, 0.3f, "PowerUpStart");
  engine::Node* buttons = layout::Rect("Buttons", root, {0, -380}, {1800, 200});
  ButtonNode("BaseSelectButton", buttons, {-600, 0}, engine::WhileAlive(screen, [](BuildUpScene* s) {
    engine::Forget(s->ChangeScene("BattlearkBox"));
  }));
  ButtonNode("MaterialSelectButton", buttons, {-300, 0}, engine::WhileAlive(screen, [](BuildUpScene* s) {
    engine::Forget(s->MaterialChangeScene("BattlearkBox"));
  }));
  ButtonNode("EvolutionButton", buttons, {0, 0}, engine::WhileAlive(screen, [](BuildUpScene* s) {
    engine::Forget(s->ChangeEvolutionScene());
  }));
  ButtonNode("BuildUpStartButton", buttons, {300, 0}, engine::WhileAlive(screen, [](BuildUpScene* s) {
    if (s->IsBuildUpStart) engine::Forget(s->PowerUpAnimatorStart());
  }));
  ButtonNode("ComingSoon", buttons, {600, 0}, engine::WhileAlive(screen, &BuildUpScene::ComingSoonDialogOpen));
  screen->Dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
