/*
 * Builds the node tree of the shipyard hub and wires it to its scene component. Buttons carry
 * member function pointers of the scene, so a tap runs the scene's own method, and the scene in
 * turn reaches the window, tabs and dialog parent through the refs filled in here. The root is
 * activated last, when those refs and the voice clips are in place.
 */
#include "engine/core/while_alive.h"
#include "engine/media/animator.h"
#include "engine/media/audio_clip.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "screens/advisor_window.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/shipyard/shipyard_scene.h"
#include "screens/training/training_layout_nodes.h"
#include "shell/layout_displays.h"
#include "shell/layout_groups.h"

namespace kavro::scenes::shipyard {

using shipyard::ShipyardScene;
using training::ButtonNode;

namespace {

// "Idle", and "Move" reached from it by any of the routes' triggers "Touch_01" to "Touch_06".
void DepartureAnimator(engine::Node* node) {
  using engine::media::Animator;
  // The scene waits for the state name "Move" before it changes screens, so the name has to match
  // the one used there.
  auto* animator = node->AddComponent<Animator>();
  animator->AddState(0, {"Idle", 0.25f, true});
  animator->AddState(0, {"Move", 0.25f, false});
  for (int i = 1; i <= 6; ++i) {
    Animator::Transition go;
    go.from = "Idle";
    go.to = "Move";
    // Each trigger gets a transition of its own, so one trigger is enough to leave "Idle". For i =
    // 3 the condition is "Touch_03", the trigger of the ship building route.
    go.conditions.push_back({Animator::Condition::Mode::If, "Touch_0" + std::to_string(i)});
    animator->AddTransition(0, go);
  }
}

using Handler = engine::Task<void> (ShipyardScene::*)();

// A tab group at `x` with its header button (which brings the group in front) and its routes.
engine::Node* Tab(ShipyardScene* hub, engine::Node* parent, const char* name, const char* caption,
                  ShipyardScene::ButtonType type, float x, std::initializer_list<std::pair<const char*, Handler>> routes) {
  engine::Node* tab = layout::Rect(name, parent, {x, 0}, {420, 900});
  layout::Caption(ButtonNode("Header", tab, {0, 380}, hub, &ShipyardScene::ToTop, type), caption, 24);
  // The lambda copies the initializer_list, which only refers to the caller's array. That array
  // lives until the call to Tab is complete, so the lambda has to run within this call and must
  // not be kept for later.
  layout::ColumnRun(tab, 295, 30, [tab, hub, routes] {
    for (const auto& [button, handler] : routes) ButtonNode(button, tab, {0, 0}, hub, handler);
  });
  return tab;
}

}  // namespace

engine::Node* BuildShipyard() {
  ShipyardScene::RegisterReflection();
  engine::Node* root = training::ScreenRoot(ShipyardScene::kSceneName);
  DepartureAnimator(root);
  auto* hub = root->AddComponent<ShipyardScene>();
  for (int i = 1; i <= 6; ++i) {
    auto clip = std::make_shared<engine::media::AudioClip>(2.0f);
    clip->SetName("Voice/Navigator/Shipyard_0" + std::to_string(i));
    hub->VoiceClip.push_back(clip);
  }

  hub->MessageWindow = layout::AdvisorWindow(
      root, {.position = {-600, -300}, .size = {600, 240}, .face = layout::AdvisorFace{{-650, 150}, {500, 600}, "moniA02Z+moniH02Za"}});

  using Type = ShipyardScene::ButtonType;
  engine::Node* tabs = layout::Rect("Tabs", root, {300, 0}, {1300, 900});
  // The groups are 420 wide and 440 apart, which leaves 20 between them, and 2 * 440 + 420 fills
  // the 1300 of the parent.
  hub->PlanShipTab = Tab(hub, tabs, "PlanShipTab", "造船", Type::PlanShip, -440,
                         {{"ShipBuilding", &ShipyardScene::ChangeBuildingScene},
                          {"DesignBuilding", &ShipyardScene::ChangeDesignBuildingScene},
                          {"Progress", &ShipyardScene::ChangeProgressScene}});
  hub->BuildUpTab = Tab(hub, tabs, "BuildUpTab", "強化・進化", Type::BuildUp, 0,
                        {{"BuildUp", &ShipyardScene::ChangeBuildUpScene},
                         {"ShipEvolution", &ShipyardScene::ChangeEvolutionScene}});
  hub->DismantleTab = Tab(hub, tabs, "DismantleTab", "解体", Type::Dismantle, 440,
                          {{"Dismantle", &ShipyardScene::ChangeDismantleScene}});
  ButtonNode("ComingSoon", hub->DismantleTab.Get(), {0, 10}, hub, &ShipyardScene::ComingSoonDialogOpen);
  // The hub's message boxes open under this node. It is created after the tabs and so follows them
  // among the root's children.
  hub->Dialogs = layout::Rect("Dialogs", root, {0, 0}, training::kScreen);
  root->SetActive(true);
  return root;
}

}  // namespace kavro::scenes::shipyard
