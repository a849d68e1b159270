/*
 * Builds the node tree of the battleark build up screen. BuildBuildUp makes the root, puts
 * BuildUpScene on it, then adds the base panel, material frames, cost preview and buttons. Nodes
 * hold no values of their own: they name fields of the scene or of the bound battleark by path,
 * and the scene's flags decide what is shown or enabled. A renamed reflected field therefore needs
 * its path changed here too.
 */
#include <string>

#include "binding/text_binders.h"
#include "screens/shipyard/build_up_scene.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::shipyard {

using ::kavro::scenes::shipbuilding::buildup::BuildUpScene;
using training::ButtonNode;

namespace {

constexpr int kMaterialFrames = 15;
// Each name serves as node name, label and last part of the path, so it must match a member of the
// status display: "Hp" gives the text "Hp {Battleark.StatusDisplay.Hp}".
const char* const kStats[] = {"Hp",       "Def",       "Rep",        "Avd",         "ShortAtk", "MiddleAtk", "LongAtk",
                              "ShortAcc", "MiddleAcc", "LongAcc",    "ShortCount", "MiddleCount", "LongCount"};

// One text a stat, read from `status` (a path to a status display).
void Stats(engine::Node* parent, const std::string& name, const std::string& status) {
  engine::Node* panel = layout::Column(name, parent, {0, -120}, {500, 500}, 2, {0, 0, 0, 13});
  for (const char* stat : kStats)
    layout::BoundText(stat, panel, {0, 0}, {400, 34}, std::string(stat) + " {" + status + "." + stat + "}", 24);
}

// The base: its picture, name and level, its experience and gauge, and its stats now or after
// the previewed gain.
void Base(engine::Node* root) {
  engine::Node* base = layout::Rect("Base", root, {-600, 80}, {500, 800});
  layout::ShownWhen(base, "Scene.IsBattlearkDisplay");
  layout::BoundPicture("Picture", base, {0, 300}, {200, 150}, "{Battleark.Master.ImageId}", "UI/Icon");
  layout::BoundText("Name", base, {0, 200}, {400, 40}, "{Battleark.Master.Name}");
  layout::BoundText("Level", base, {-100, 160}, {200, 40}, "LV.{Battleark.Level}");
  // The last argument of ShownWhen turns the condition round: the next level is shown when the
  // scene is not in status only display, that is, during a preview.
  engine::Node* next = layout::BoundText("NextLevel", base, {100, 160}, {200, 40}, "→ LV.{Scene.NextLevel}")->GetNode();
  layout::ShownWhen(next, "Scene.IsStatusOnlyDisplay", true);
  layout::BoundText("NextExp", base, {0, 120}, {400, 40}, "NEXT {Scene.NextExp}");
  auto* gauge = layout::Rect("Gauge", base, {0, 85}, {400, 20})->AddComponent<engine::ui::Slider>();
  // The gauge only displays; the player must not be able to drag it.
  gauge->interactable = false;
  auto* binder = gauge->GetNode()->AddComponent<core::binder::SliderBinder>();
  // The gauge spans one level's experience rather than starting at zero: with minimum 100, maximum
  // 220 and value 160 it is half full.
  binder->SetMinValue("Scene.NextLevelExperimentMin");
  binder->SetMaxValue("Scene.NextLevelExperimentMax");
  binder->SetValue("Scene.NextLevelExperiment");
  // Both stat panels lie at the same place, and the opposite conditions on one flag keep them from
  // showing together. The names given here are the ones Find looks up.
  Stats(base, "Status", "Battleark.StatusDisplay");
  layout::ShownWhen(base->Find("Status"), "Scene.IsStatusOnlyDisplay");
  Stats(base, "DifferenceStatus", "Scene.DifferenceStatus");
  layout::ShownWhen(base->Find("DifferenceStatus"), "Scene.IsStatusOnlyDisplay", true);
}

// The material frames: one picture a chosen material, or the dark frames at the cap.
void Materials(engine::Node* root) {
  engine::Node* frames = layout::Rect("Materials", root, {100, 150}, {800, 500});
  layout::ShownWhen(frames, "Scene.IsMaterialDisplay");
  for (int i = 0; i < kMaterialFrames; ++i) {
    const std::string at = std::to_string(i);
    // Five frames a row, filled from the left and top: frame 7 is column 2, row 1, which puts it
    // at (0, 0).
    auto* frame = layout::BoundPicture("Frame" + at, frames, {-320.0f + 160 * (i % 5), 160.0f - 160 * (i / 5)},
                                       {140, 140}, "{Scene.SelectedMasterMaterials." + at + ".ImageId}", "UI/Icon");
    // Hides the frames past the last chosen material.
    layout::ShownWhen(frame->GetNode(), "Scene.IsExistMaterials." + at);
  }
  // Takes the same place as the material frames; the scene raises one flag below the cap and the
  // other at it.
  engine::Node* dark = layout::Rect("DarkFrames", root, {100, 150}, {800, 500});
  layout::ShownWhen(dark, "Scene.IsMaterialDarkFrame");
  layout::BoundText("Caption", dark, {0, 0}, {600, 60}, "これ以上強化できません");
}

// The preview and its cost.
void Calculate(engine::Node* root) {
  engine::Node* panel = layout::Rect("Calculate", root, {100, -160}, {800, 120});
  layout::ShownWhen(panel, "Scene.IsCalculateDisplay");
  engine::Node* gain = layout::BoundText("GetExperiment", panel, {-200, 0}, {350, 50}, "EXP +{Scene.GetExperiment}")
                           ->GetNode();
  // At the cap the scene shows this panel while still in status only display, so without this
  // condition an empty gain would appear.
  layout::ShownWhen(gain, "Scene.IsStatusOnlyDisplay", true);
  engine::Node* cost = layout::BoundText("UseCost", panel, {200, 0}, {350, 50}, "{Scene.UseCost} AKP")->GetNode();
  layout::ShownWhen(cost, "Scene.IsAkpDisplay");
}

}  // namespace

engine::Node* BuildBuildUp() {
  // The paths below use the member names registered here.
  BuildUpScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(BuildUpScene::kSceneName);
  // Needed before the buttons, which keep this component as the target of their handlers.
  auto* screen = root->AddComponent<BuildUpScene>();
  // "PowerUpStart" is also the name under which the scene registers the method that sends the
  // power-up; keep the two the same.
  training::StartAnimator(root, 0.3f, "PowerUpStart");
  Base(root);
  Materials(root);
  Calculate(root);
  engine::Node* buttons = layout::Rect("Buttons", root, {0, -380}, {1800, 200});
  // Base and material selection open the same screen; the scene data set by the two handlers tells
  // them apart.
  const std::string box = "BattlearkBox";
  ButtonNode("BaseSelectButton", buttons, {-600, 0}, screen, &BuildUpScene::ChangeScene, box);
  training::Enabled(ButtonNode("MaterialSelectButton", buttons, {-300, 0}, screen, &BuildUpScene::MaterialChangeScene, box),
                   "Scene.IsMaterialDisplay");
  // Open only at the level cap, and then only if evolving would raise the maximum level.
  training::Enabled(ButtonNode("EvolutionButton", buttons, {0, 0}, screen, &BuildUpScene::ChangeEvolutionScene),
                   "Scene.IsEvolutionStart");
  training::Enabled(ButtonNode("BuildUpStartButton", buttons, {300, 0}, screen, &BuildUpScene::PowerUpAnimatorStart),
                   "Scene.IsBuildUpStart");
  ButtonNode("ComingSoon", buttons, {600, 0}, screen, &BuildUpScene::ComingSoonDialogOpen);
  screen->Dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  // Activated last, when the children, their bindings and the Dialogs node are in place.
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
