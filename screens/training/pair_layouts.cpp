// The layouts of the awakening and badge power-up screens, which choose a base and then a
// material in the admiral box.
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "screens/training/awaken_scene.h"
#include "screens/training/badge_power_up_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::training {

namespace {

using trainingroom::awaken::AwakenScene;
using trainingroom::badgepowerup::BadgePowerUpScene;

// Rows of normal badges: each badge's name and level.
void BadgeRows(engine::Node* parent, const std::string& target) {
  // The target names the list that fills the rows, and in the texts "*" stands for the element of
  // the row at hand. An element with Level 10 therefore reads "LV.10". The test finds these rows
  // as Badges/Row[0], Row[1] and so on, so the node names "Badges" and "Level" are part of its
  // paths.
  engine::Node* row = ListRows("Badges", parent, {0, 0}, {300, 300}, target, {300, 36});
  layout::BoundText("Name", row, {-40, 0}, {220, 36}, "{*.Passive.Name}", 22);
  layout::BoundText("Level", row, {110, 0}, {80, 36}, "LV.{*.Level}", 22);
}

}  // namespace

engine::Node* BuildAwaken() {
  AwakenScene::RegisterReflection();
  engine::Node* root = ScreenRoot(AwakenScene::kSceneName);
  auto* s = root->AddComponent<AwakenScene>();
  s->TestCrest = 10;
  s->TestAdp = 1000;
  StartAnimator(root, 0.3f, "AwakenStart");
  // The flag of a part is its state at the start and the number its horizontal place. Parts that
  // need a chosen base or material start hidden, and the scene shows them through the fields set
  // here.
  s->Admiral = Part<AwakenScene>(root, "Admiral", false, 300);
  s->AdmiralName = Part<AwakenScene>(root, "AdmiralName", false, 500);
  s->SelectFrame = Part<AwakenScene>(root, "SelectFrame", true, -500);
  s->CalculateFrame = Part<AwakenScene>(root, "CalculateFrame", true, 0);
  // The three kinds in a row of their own, above the screen's buttons.
  engine::Node* list = layout::Row("AwakenList", root, {0, -240}, {660, 90}, 30);
  // The row starts hidden because no base is chosen on arrival. Hiding the row covers all three
  // kinds at once, while each button keeps its own state for a base that may take only one kind.
  list->SetActive(false);
  s->AwakenList = list;
  // Each kind has its own handler, which is how the scene learns the chosen kind before the
  // admiral box opens. The zero positions are no overlap, since the row lays its children out.
  s->StartCharge = ButtonNode("StartCharge", list, {0, 0}, s, &AwakenScene::StartChargeMaterialChangeScene, kAdmiralBox);
  s->OverCharge = ButtonNode("OverCharge", list, {0, 0}, s, &AwakenScene::OverChargeMaterialChangeScene, kAdmiralBox);
  s->AttackCountAdd = ButtonNode("AttackCountAdd", list, {0, 0}, s, &AwakenScene::AttackCountMaterialChangeScene, kAdmiralBox);
  s->SelectAwaken = Part<AwakenScene>(root, "SelectAwaken", false, 200);
  // SelectAwaken has to be assigned before this read. The three panels and the material's view
  // become its children, so none of them shows while SelectAwaken is hidden.
  engine::Node* chosen = s->SelectAwaken.Get();
  s->SelectStartCharge = Part<AwakenScene>(chosen, "SelectStartCharge", false, -300);
  s->SelectOverCharge = Part<AwakenScene>(chosen, "SelectOverCharge", false, 0);
  s->SelectAttackCountAdd = Part<AwakenScene>(chosen, "SelectAttackCountAdd", false, 300);
  // Both base buttons run the same ChangeScene. The first is for a screen without a base, the
  // second replaces a base already chosen.
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &AwakenScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -300, s, &AwakenScene::ChangeScene, kAdmiralBox);
  // The dark button and the live one share a place, so one of the two is to be shown at a time.
  // The screen begins with the dark one, and the same holds for the awake pair at 300.
  s->ResetDarkButton = DarkButton(root, "ResetDarkButton", true, 0);
  s->ResetButton = Part(root, "ResetButton", false, 0, s, &AwakenScene::Reset);
  s->AwakeDarkButton = DarkButton(root, "AwakeDarkButton", true, 300);
  s->AwakeButton = Part(root, "AwakeButton", false, 300, s, &AwakenScene::AwakenAnimatorStart);
  UnitParts(s->Admiral.Get(), s->AdmiralName.Get(), "Admiral", false);
  UnitView(chosen, {0, 250}, "Material", false);
  // The awaken level and what one awakening asks against what the player holds.
  engine::Node* values = layout::Column("Values", root, {-600, 250}, {500, 260}, 10, {0, 0, 0, 10});
  // Each word serves twice, as the node's name and as the scene member it reads: "ValueAdp"
  // becomes "{Scene.ValueAdp}". Renaming a member in the scene means changing the word here,
  // because the compiler does not check the string.
  const char* texts[] = {"AwakenLevel", "ValueAdp", "RequestAdp", "ValueCrest", "RequestCrest"};
  for (const char* text : texts) layout::BoundText(text, values, {0, 0}, {500, 40}, std::string("{Scene.") + text + "}");
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  // The root is activated last, when every field of the scene and every bound text is in place, so
  // nothing starts on a half-built screen.
  root->SetActive(true);
  return root;
}

engine::Node* BuildBadgePowerUp() {
  BadgePowerUpScene::RegisterReflection();
  engine::Node* root = ScreenRoot(BadgePowerUpScene::kSceneName);
  auto* s = root->AddComponent<BadgePowerUpScene>();
  StartAnimator(root, 0.3f, "BadgePowerUpStart");
  s->ActiveSelectFrame = Part<BadgePowerUpScene>(root, "ActiveSelectFrame", true, -600);
  s->ActiveMaterialFrame = Part<BadgePowerUpScene>(root, "ActiveMaterialFrame", false, 0);
  s->InactiveMaterialFrame = Part<BadgePowerUpScene>(root, "InactiveMaterialFrame", true, 0);
  s->InactiveCalcFrame = Part<BadgePowerUpScene>(root, "InactiveCalcFrame", true, 400);
  // The node names below double as the paths the tests tap, such as
  // BadgePowerUp/MaterialChengeButton. A name changed here has to change there with the same
  // spelling.
  s->BaseSelectButton = Part(root, "BaseSelectButton", true, -600, s, &BadgePowerUpScene::ChangeScene, kAdmiralBox);
  s->BaseChangeButton = Part(root, "BaseChangeButton", false, -400, s, &BadgePowerUpScene::ChangeScene, kAdmiralBox);
  s->MaterialSelectButtonDark = DarkButton(root, "MaterialSelectButtonDark", true, -200);
  // Choosing the first material and changing it later both go through MaterialChangeScene, so the
  // rules on which admirals may serve are the same for both.
  s->MaterialSelectButton = Part(root, "MaterialSelectButton", false, -200, s, &BadgePowerUpScene::MaterialChangeScene, kAdmiralBox);
  s->MaterialChengeButton = Part(root, "MaterialChengeButton", false, 0, s, &BadgePowerUpScene::MaterialChangeScene, kAdmiralBox);
  s->PowerUpStartDarkButton = DarkButton(root, "PowerUpStartDarkButton", true, 200);
  s->PowerUpStartButton = Part(root, "PowerUpStartButton", false, 400, s, &BadgePowerUpScene::BadgePowerUpAnimatorStart);
  s->AdmiralLeft = Part<BadgePowerUpScene>(root, "AdmiralLeft", false, -500);
  s->AdmiralLeftName = Part<BadgePowerUpScene>(root, "AdmiralLeftName", false, -500);
  s->AdmiralRight = Part<BadgePowerUpScene>(root, "AdmiralRight", false, 500);
  s->AdmiralRightName = Part<BadgePowerUpScene>(root, "AdmiralRightName", false, 500);
  s->Quantity = Part<BadgePowerUpScene>(root, "Quantity", false, 0);
  // The crests are children of Quantity, which must exist first and hides them all when hidden.
  // Each also has its own state, as a base needs only the colours of its factions.
  s->GreenCrest = Part<BadgePowerUpScene>(s->Quantity.Get(), "GreenCrest", false, -100);
  s->BlueCrest = Part<BadgePowerUpScene>(s->Quantity.Get(), "BlueCrest", false, 0);
  s->RedCrest = Part<BadgePowerUpScene>(s->Quantity.Get(), "RedCrest", false, 100);
  s->LevelUpColumn = Part<BadgePowerUpScene>(root, "LevelUpColumn", false, 0);
  s->BadgeLeft = Part<BadgePowerUpScene>(root, "BadgeLeft", false, -300);
  s->BadgeRight = Part<BadgePowerUpScene>(root, "BadgeRight", false, 300);
  UnitParts(s->AdmiralLeft.Get(), s->AdmiralLeftName.Get(), "Admiral", false);
  UnitParts(s->AdmiralRight.Get(), s->AdmiralRightName.Get(), "Material", false);
  // Left and right read separate lists that are matched by row number alone. Row 0 on the left
  // belongs with row 0 on the right and with row 0 of the levels between them.
  BadgeRows(s->BadgeLeft.Get(), "AdmiralNormalBadge");
  BadgeRows(s->BadgeRight.Get(), "MaterialNormalBadge");
  // The level each paired row of the base reaches.
  engine::Node* levelUp = ListRows("Levels", s->LevelUpColumn.Get(), {0, 0}, {120, 300}, "BadgeLevelUp", {120, 36});
  // The elements here are plain numbers, not badges, so "{*}" prints the element itself: the list
  // 2, 10, 2 reads LV.2, LV.10, LV.2.
  layout::BoundText("Level", levelUp, {0, 0}, {120, 36}, "LV.{*}", 22);
  // What the power-up costs: admiral points, the crests of each needed colour, the paired count.
  engine::Node* quantity = s->Quantity.Get();
  layout::BoundText("Adp", quantity, {0, 100}, {300, 40}, "{Scene.CostAdp}");
  // This value is bound without the "Scene." prefix, like the badge lists and unlike the costs. It
  // is published under its own name rather than read from a member of the scene.
  layout::BoundText("MatchCount", quantity, {0, 60}, {300, 40}, "{BadgeMatchCount}");
  // Every colour shows the whole CostCrest, not a share of it. A base of two factions with a cost
  // of 10 pays 10 of the one and 10 of the other.
  for (engine::Node* crest : {s->GreenCrest.Get(), s->BlueCrest.Get(), s->RedCrest.Get()})
    layout::BoundText("Cost", crest, {0, 0}, {100, 40}, "{Scene.CostCrest}");
  s->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
