#include "binding/text_binders.h"
#include "screens/training/power_up_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "screens/training/training_layouts.h"
#include "shell/layout_displays.h"

namespace kavro::scenes::training {

using trainingroom::powerup::PowerUpScene;

namespace {

// The stats the status panel lists, by their names in a status display.
const char* const kStats[] = {"Hp",       "Def",      "Avd",     "Rep",      "Luk",    "ShortAtk",
                              "MiddleAtk", "LongAtk", "ShortAcc", "MiddleAcc", "LongAcc"};

// The base: its picture, name, level, the level the preview reaches, the experience gauge and
// what the next level still needs; its stats, with the changes the preview brings.
void BaseFrame(engine::Node* root) {
  engine::Node* base = layout::Rect("Base", root, {-500, 120}, {700, 560});
  layout::ShownWhen(base, "Scene.IsAdmiralDisplay");
  UnitView(base, {-180, 120}, "Admiral", true);
  layout::BoundText("NextLevel", base, {120, 60}, {200, 40}, "LV.{Scene.NextLevel}");
  ExperienceGauge("Experience", base, {0, -40}, {600, 30}, "Scene.NextLevelExperimentMin", "Scene.NextLevelExperiment",
                  "Scene.NextLevelExperimentMax");
  layout::BoundText("NextExperience", base, {0, -80}, {600, 40}, "NEXT {Scene.NextLevelExperimentDisplay}");
  engine::Node* status = layout::Rect("Status", base, {0, -200}, {700, 220});
  engine::Node* difference = layout::Rect("Difference", base, {0, -200}, {700, 220});
  layout::ShownWhen(difference, "Scene.IsStatusOnlyDisplay", true);
  int i = 0;
  for (const char* stat : kStats) {
    const engine::Vector2 at{-260.0f + 260 * static_cast<float>(i % 3), 90.0f - 40 * static_cast<float>(i / 3)};
    layout::BoundText(stat, status, at, {120, 36}, std::string("{Admiral.StatusDisplay.") + stat + "}", 22);
    layout::BoundText(stat, difference, at + engine::Vector2{120, 0}, {120, 36},
                      std::string("{Scene.DifferenceStatus.") + stat + "}", 22);
    ++i;
  }
  engine::Node* luck = layout::BoundText("LuckUp", base, {260, 120}, {160, 40}, "LUK UP")->GetNode();
  layout::ShownWhen(luck, "Scene.IsLuckUp");
}

// The material frames: lit while they can be used, dark once nothing is left to gain; each
// chosen material shows its picture in its frame.
void MaterialFrames(engine::Node* root) {
  engine::Node* frames = layout::Rect("Materials", root, {350, 180}, {900, 380});
  layout::ShownWhen(frames, "Scene.IsMaterialDisplay");
  engine::Node* dark = layout::Rect("DarkFrames", root, {350, 180}, {900, 380});
  auto* shade = dark->AddComponent<engine::ui::Image>();
  shade->raycastTarget = false;
  shade->color = {0.2f, 0.2f, 0.2f, 1};
  layout::ShownWhen(dark, "Scene.IsMaterialDarkFrame");
  for (int i = 0; i < PowerUpScene::kMaterialCount; ++i) {
    const engine::Vector2 at{-360.0f + 180 * static_cast<float>(i % 5), 120.0f - 120 * static_cast<float>(i / 5)};
    engine::Node* frame = layout::Rect("Frame", frames, at, {160, 110});
    auto* lit = frame->AddComponent<engine::ui::Image>();
    lit->raycastTarget = false;
    lit->color = {0.6f, 0.8f, 1, 1};
    layout::ShownWhen(frame, "Scene.IsExistMaterials." + std::to_string(i));
    layout::BoundPicture("Picture", frame, {0, 0}, {100, 100}, "{Scene.SelectedMasterMaterials." + std::to_string(i) + ".ImageId}",
                         "UI/Icon");
  }
}

// The cost and preview panel: the experience the materials give and the crests of the base's
// faction that the power-up costs.
void CalculateFrame(engine::Node* root) {
  engine::Node* panel = layout::Rect("Calculate", root, {350, -160}, {900, 200});
  layout::ShownWhen(panel, "Scene.IsCalculateDisplay");
  layout::BoundText("Experience", panel, {-250, 60}, {360, 40}, "EXP +{Scene.GetExperiment}");
  const char* crests[][2] = {{"GreenCrest", "IsGreenCrestDisplay"}, {"BlueCrest", "IsBlueCrestDisplay"},
                             {"RedCrest", "IsRedCrestDisplay"}};
  for (const auto& [crest, shown] : crests) {
    engine::Node* cost = layout::BoundText(crest, panel, {200, 60}, {360, 40}, std::string("{Scene.") + crest + "}")->GetNode();
    layout::ShownWhen(cost, std::string("Scene.") + shown);
  }
}

}  // namespace

engine::Node* BuildPowerUp() {
  PowerUpScene::RegisterReflection();
  engine::Node* root = ScreenRoot(PowerUpScene::kSceneName);
  auto* screen = root->AddComponent<PowerUpScene>();
  StartAnimator(root, 0.3f, "PowerUpStart");
  BaseFrame(root);
  MaterialFrames(root);
  CalculateFrame(root);
  engine::Node* buttons = layout::Rect("Buttons", root, {0, -380}, {1800, 200});
  ButtonNode("BaseSelectButton", buttons, {-600, 0}, screen, &PowerUpScene::ChangeScene, kAdmiralBox);
  // Materials need a base, the way to evolution a base at its cap, the start the crests.
  Enabled(ButtonNode("MaterialSelectButton", buttons, {-300, 0}, screen, &PowerUpScene::MaterialChangeScene, kAdmiralBox),
          "Scene.IsMaterialDisplay");
  Enabled(ButtonNode("EvolutionButton", buttons, {0, 0}, screen, &PowerUpScene::ChangeEvolutionScene),
          "Scene.IsEvolutionStart");
  engine::Node* start = ButtonNode("PowerUpStartButton", buttons, {300, 0}, screen, &PowerUpScene::PowerUpAnimatorStart);
  layout::ShownWhen(start, "Scene.IsCalculateDisplay");
  Enabled(start, "Scene.IsPowerUpStart");
  ButtonNode("ComingSoon", buttons, {600, 0}, screen, &PowerUpScene::ComingSoonDialogOpen);
  screen->Dialogs = layout::Rect("Dialogs", root, {0, 0}, kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::training
