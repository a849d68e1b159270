// The layouts of the evolution, skill power-up and armament evolution screens: a base frame
// with its standby and active parts, the base buttons and the start buttons.
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/training/armament_scene.h"
#include "screens/training/evolution_scene.h"
#include "screens/training/skill_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"

namespace kavro::scenes::training {

namespace {

using trainingroom::armament::ArmamentScene;
using trainingroom::evolution::EvolutionScene;
using trainingroom::skill::SkillScene;

}  // namespace

engine::Node* BuildEvolution() {
  EvolutionScene::RegisterReflection();
  engine::Node* root = ScreenRoot(EvolutionScene::kSceneName);
  auto* s = root->AddComponent<EvolutionScene>();
  StartAnimator(root, 0.3f, "EvolutionStart");
  s->ActiveFrame = Part<EvolutionScene>(root, "ActiveFrame", false, -500);
  s->StandbyFrameBig = Part<EvolutionScene>(root, "StandbyFrameBig", true, -200);
  s->ActiveFrameBig = Part<EvolutionScene>(root, "ActiveFrameBig", false, -200);
  s->FrameContent = Part<EvolutionScene>(s->ActiveFrameBig.Get(), "FrameContent", false, 0);
  s->Admiral = Part<EvolutionScene>(root, "Admiral", false, 300);
  s->AdmiralName = Part<EvolutionScene>(root, "AdmiralName", false, 500);
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &EvolutionScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &EvolutionScene::ChangeScene, kAdmiralBox);
  s->EvolutionStartDarkButton = Part<EvolutionScene>(root, "EvolutionStartDarkButton", true, 0);
  s->EvolutionStartButton = Part(root, "EvolutionStartButton", false, 300, s, &EvolutionScene::EvolutionAnimatorStart);
  s->AdmiralPowerUpButton = Part(root, "AdmiralPowerUpButton", false, 600, s, &EvolutionScene::NextPowerUpScene);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

engine::Node* BuildSkill() {
  SkillScene::RegisterReflection();
  engine::Node* root = ScreenRoot(SkillScene::kSceneName);
  auto* s = root->AddComponent<SkillScene>();
  StartAnimator(root, 0.3f, "SkillPowerUpStart");
  s->ActiveFrame = Part<SkillScene>(root, "ActiveFrame", false, -500);
  s->StandbyFrameBig = Part<SkillScene>(root, "StandbyFrameBig", true, -200);
  s->ActiveFrameBig = Part<SkillScene>(root, "ActiveFrameBig", false, -200);
  s->FrameContent = Part<SkillScene>(s->ActiveFrameBig.Get(), "FrameContent", false, 0);
  s->Admiral = Part<SkillScene>(root, "Admiral", false, 300);
  s->AdmiralName = Part<SkillScene>(root, "AdmiralName", false, 500);
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &SkillScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &SkillScene::ChangeScene, kAdmiralBox);
  s->PowerUpStartDarkButton = Part<SkillScene>(root, "PowerUpStartDarkButton", true, 0);
  s->PowerUpStartButton = Part(root, "PowerUpStartButton", false, 300, s, &SkillScene::SkillPowerUpAnimatorStart);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

engine::Node* BuildArmament() {
  ArmamentScene::RegisterReflection();
  engine::Node* root = ScreenRoot(ArmamentScene::kSceneName);
  auto* s = root->AddComponent<ArmamentScene>();
  s->TestAdp = 10000;
  s->TestAkp = 5000;
  s->TestCrest = 30;
  s->ActiveSelectFrame = Part<ArmamentScene>(root, "ActiveSelectFrame", true, -600);
  s->StandbyMaterialFrame = Part<ArmamentScene>(root, "StandbyMaterialFrame", true, -300);
  s->ActiveMaterialFrame = Part<ArmamentScene>(root, "ActiveMaterialFrame", false, -300);
  s->StandbyCalculateFrame = Part<ArmamentScene>(root, "StandbyCalculateFrame", true, 0);
  s->MaterialFrameitem = Part<ArmamentScene>(s->ActiveMaterialFrame.Get(), "MaterialFrameitem", false, 0);
  s->Admiral = Part<ArmamentScene>(root, "Admiral", false, 300);
  s->AdmiralName = Part<ArmamentScene>(root, "AdmiralName", false, 500);
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &ArmamentScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &ArmamentScene::ChangeScene, kAdmiralBox);
  s->ArmamentStartDarkButton = Part<ArmamentScene>(root, "ArmamentStartDarkButton", true, 0);
  s->ArmamentStartButton = Part(root, "ArmamentStartButton", false, 300, s, &ArmamentScene::ArmamentEvolutionStart);
  s->CoationTextDark = Part<ArmamentScene>(root, "CoationTextDark", true, 600);
  s->CoationText = Part<ArmamentScene>(root, "CoationText", false, 600);
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
