#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/training/power_up_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"

namespace kavro::scenes::training {

using trainingroom::powerup::PowerUpScene;

engine::Node* BuildPowerUp() {
  PowerUpScene::RegisterReflection();
  engine::Node* root = ScreenRoot(PowerUpScene::kSceneName);
  auto* screen = root->AddComponent<PowerUpScene>();
  StartAnimator(root, 0.3f, "PowerUpStart");
  engine::Node* buttons = layout::Rect("Buttons", root, {0, -380}, {1800, 200});
  ButtonNode("BaseSelectButton", buttons, {-600, 0}, engine::WhileAlive(screen, [](PowerUpScene* s) {
    engine::Forget(s->ChangeScene("AdmiralBox"));
  }));
  ButtonNode("MaterialSelectButton", buttons, {-300, 0}, engine::WhileAlive(screen, [](PowerUpScene* s) {
    engine::Forget(s->MaterialChangeScene("AdmiralBox"));
  }));
  ButtonNode("EvolutionButton", buttons, {0, 0}, engine::WhileAlive(screen, [](PowerUpScene* s) {
    engine::Forget(s->ChangeEvolutionScene());
  }));
  ButtonNode("PowerUpStartButton", buttons, {300, 0}, engine::WhileAlive(screen, [](PowerUpScene* s) {
    if (s->IsPowerUpStart) engine::Forget(s->PowerUpAnimatorStart());
  }));
  ButtonNode("ComingSoon", buttons, {600, 0}, engine::WhileAlive(screen, &PowerUpScene::ComingSoonDialogOpen));
  screen->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
