// The layouts of the evolution, skill power-up and armament evolution screens: a base frame
// with its standby and active parts, the base buttons and the start buttons.
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/training/armament_scene.h"
#include "screens/training/evolution_scene.h"
#include "screens/training/skill_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::training {

namespace {

using trainingroom::armament::ArmamentScene;
using trainingroom::evolution::EvolutionScene;
using trainingroom::skill::SkillScene;

// Rows of items: each item's name and count.
void ItemRows(const std::string& name, engine::Node* parent, engine::Vector2 position, const std::string& target) {
  // The target is the binding path of the list, and the two texts are read from the item of their
  // own row. Callers pass different roots: EvolutionItems on the evolution screen, Scene.Materials
  // on the skill screen.
  engine::Node* row = ListRows(name, parent, position, {300, 160}, target, {300, 40});
  layout::BoundText("Name", row, {-40, 0}, {220, 40}, "{*.Master.Name}", 24);
  layout::BoundText("Count", row, {110, 0}, {80, 40}, "×{*.Count}", 24);
}

}  // namespace

engine::Node* BuildEvolution() {
  // The bindings and the animator below name members by string, so the type is registered before
  // anything is built on it.
  EvolutionScene::RegisterReflection();
  engine::Node* root = ScreenRoot(EvolutionScene::kSceneName);
  auto* s = root->AddComponent<EvolutionScene>();
  // The name is that of the scene method to run once the start animation has played. A tap on the
  // start button goes to EvolutionAnimatorStart first, and EvolutionStart follows from here, so
  // renaming the method means changing this string and its registration.
  StartAnimator(root, 0.3f, "EvolutionStart");
  s->ActiveFrame = Part<EvolutionScene>(root, "ActiveFrame", false, -500);
  // The starting flags describe the screen without a base: standby frame, select button and dark
  // button on, the rest off. StandbyFrameBig and ActiveFrameBig share the position -200, so one
  // has to go off when the other comes on.
  s->StandbyFrameBig = Part<EvolutionScene>(root, "StandbyFrameBig", true, -200);
  s->ActiveFrameBig = Part<EvolutionScene>(root, "ActiveFrameBig", false, -200);
  // A child of ActiveFrameBig, and both start off: the costs appear only when both are switched
  // on.
  s->FrameContent = Part<EvolutionScene>(s->ActiveFrameBig.Get(), "FrameContent", false, 0);
  s->Admiral = Part<EvolutionScene>(root, "Admiral", false, 300);
  s->AdmiralName = Part<EvolutionScene>(root, "AdmiralName", false, 500);
  // Select and change lead to the same method and the same box; which of the two shows depends on
  // whether a base is chosen.
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &EvolutionScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &EvolutionScene::ChangeScene, kAdmiralBox);
  // Takes no handler. It stands in for the start button while the base cannot evolve or its cost
  // is not covered.
  s->EvolutionStartDarkButton = DarkButton(root, "EvolutionStartDarkButton", true, 0);
  s->EvolutionStartButton = Part(root, "EvolutionStartButton", false, 300, s, &EvolutionScene::EvolutionAnimatorStart);
  s->AdmiralPowerUpButton = Part(root, "AdmiralPowerUpButton", false, 600, s, &EvolutionScene::NextPowerUpScene);
  UnitParts(s->Admiral.Get(), s->AdmiralName.Get(), "Admiral", true);
  // What the next stage asks and brings.
  engine::Node* content = s->FrameContent.Get();
  ItemRows("EvolutionItems", content, {0, 60}, "EvolutionItems");
  layout::BoundText("CrestCost", content, {0, -60}, {300, 40}, "{Scene.CrestCost}");
  engine::Node* badge = layout::BoundText("Badge", content, {0, -110}, {300, 40}, "{Scene.Badge.Passive.Name}")->GetNode();
  // Badge has nothing to name when the next stage brings none, so the whole line is hidden instead
  // of showing an empty text.
  layout::ShownWhen(badge, "Scene.IsBadgeExist");
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  // Comes last, when the parts, the buttons and Dialogs are assigned, so code that runs on
  // activation meets no empty reference.
  root->SetActive(true);
  return root;
}

engine::Node* BuildSkill() {
  SkillScene::RegisterReflection();
  engine::Node* root = ScreenRoot(SkillScene::kSceneName);
  auto* s = root->AddComponent<SkillScene>();
  // Works as on the evolution screen: the button calls SkillPowerUpAnimatorStart, and
  // SkillPowerUpStart is named here to run after the animation.
  StartAnimator(root, 0.3f, "SkillPowerUpStart");
  s->ActiveFrame = Part<SkillScene>(root, "ActiveFrame", false, -500);
  s->StandbyFrameBig = Part<SkillScene>(root, "StandbyFrameBig", true, -200);
  s->ActiveFrameBig = Part<SkillScene>(root, "ActiveFrameBig", false, -200);
  s->FrameContent = Part<SkillScene>(s->ActiveFrameBig.Get(), "FrameContent", false, 0);
  s->Admiral = Part<SkillScene>(root, "Admiral", false, 300);
  s->AdmiralName = Part<SkillScene>(root, "AdmiralName", false, 500);
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &SkillScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &SkillScene::ChangeScene, kAdmiralBox);
  s->PowerUpStartDarkButton = DarkButton(root, "PowerUpStartDarkButton", true, 0);
  s->PowerUpStartButton = Part(root, "PowerUpStartButton", false, 300, s, &SkillScene::SkillPowerUpAnimatorStart);
  UnitParts(s->Admiral.Get(), s->AdmiralName.Get(), "Admiral", true);
  // The skill and what its next level costs.
  engine::Node* content = s->FrameContent.Get();
  layout::BoundText("SkillName", content, {0, 120}, {300, 40}, "{Skill1Data.Name}");
  // This is the level the admiral has now, while the crests and materials below belong to the step
  // to the next one.
  layout::BoundText("SkillLevel", content, {0, 80}, {300, 40}, "LV.{Admiral.Skill1Level}");
  layout::BoundText("SkillDescription", content, {0, 40}, {300, 40}, "{Skill1Data.Description}", 20);
  layout::BoundText("UseCrest", content, {0, 0}, {300, 40}, "{Scene.UseCrest}");
  // Materials is null at the top skill level and for a master without cost rows; no item is asked
  // then.
  ItemRows("Materials", content, {0, -90}, "Scene.Materials");
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

// Sets up no start animator, unlike the two builders above: the start button calls
// ArmamentEvolutionStart directly.
engine::Node* BuildArmament() {
  ArmamentScene::RegisterReflection();
  engine::Node* root = ScreenRoot(ArmamentScene::kSceneName);
  auto* s = root->AddComponent<ArmamentScene>();
  // The costs the start check compares with the stock, and the same fields the Cost texts below
  // show. They are public, so whoever builds the screen can replace them on the returned node's
  // component.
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
  s->ArmamentStartDarkButton = DarkButton(root, "ArmamentStartDarkButton", true, 0);
  s->ArmamentStartButton = Part(root, "ArmamentStartButton", false, 300, s, &ArmamentScene::ArmamentEvolutionStart);
  // The dark and the lit text share one position, so only one of them is to be on at a time; the
  // dark one belongs to the screen without a base.
  s->CoationTextDark = Part<ArmamentScene>(root, "CoationTextDark", true, 600);
  s->CoationText = Part<ArmamentScene>(root, "CoationText", false, 600);
  UnitParts(s->Admiral.Get(), s->AdmiralName.Get(), "Admiral", false);
  // ItemName is empty for an admiral whose armament evolution asks no item.
  layout::BoundText("ItemName", s->MaterialFrameitem.Get(), {0, 0}, {300, 40}, "{Scene.ItemName}");
  // What the evolution costs besides its item.
  engine::Node* cost = layout::Rect("Cost", root, {600, 200}, {300, 160});
  // Cost hangs on the root and not in a switched frame, so these three numbers stay visible with
  // or without a base.
  layout::BoundText("Adp", cost, {0, 50}, {300, 40}, "{Scene.TestAdp}");
  layout::BoundText("Akp", cost, {0, 0}, {300, 40}, "{Scene.TestAkp}");
  layout::BoundText("Crest", cost, {0, -50}, {300, 40}, "{Scene.TestCrest}");
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
