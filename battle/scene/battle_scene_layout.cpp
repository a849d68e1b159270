/*
 * Builds the battle screen's node tree in code and makes the scene known to the engine by name.
 * RegisterBattleScene first registers the operations the timeline asset calls, then hands
 * BuildLayout to the scene manager. BuildLayout creates the nodes under one root, adds their
 * components and stores pointers to them in the BattleScene component, which reaches its parts
 * through those fields. Nothing here loads a stage or starts a turn; the parts only stand ready
 * for the scene's own load.
 */
#include "battle/scene/battle_scene_layout.h"

#include "battle/hud/result/battle_result_controller.h"
#include "battle/hud/result/friend_request.h"
#include "battle/hud/strategy.h"
#include "battle/scene/battle_scene.h"
#include "battle/scene/battle_transition.h"
#include "battle/scene/field/field_layout.h"
#include "battle/scene/fleet_controller.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/timeline/director.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/controls.h"
#include "ui/effects/sprite_effect.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle {

namespace {

// A part added to BattleScene must also be created and assigned here, or its pointer keeps its
// null default.
void BuildLayout(engine::Scene&) {
  using engine::Node;
  Node* root = Node::Create("BattleScene");
  auto* director = root->AddComponent<engine::timeline::Director>();
  director->SetEnabled(false);  // the load enables it once the battle is ready
  // Shares the root node with the director, because the scene looks for its director on its own
  // object.
  auto* scene = root->AddComponent<BattleScene>();

  scene->FieldController = fields::BuildFieldLayout(root);
  Node* fleets = Node::Create("Fleets", root);
  // Both fleets start without units; FleetController::Initialize adds a node for each unit once a
  // battle fleet is given.
  scene->PlayerFleetController = Node::Create("PlayerFleet", fleets)->AddComponent<FleetController>();
  scene->EnemyFleetController = Node::Create("EnemyFleet", fleets)->AddComponent<FleetController>();

  Node* hud = Node::Create("Ui", root);
  scene->Strategy = Node::Create("Strategy", hud)->AddComponent<ui::Strategy>();
  scene->Strategy->StrategyAdmiralsController =
      Node::Create("Admirals", scene->Strategy->GetNode())->AddComponent<ui::StrategyAdmiralsController>();
  scene->DistanceScript = Node::Create("Distance", hud)->AddComponent<ui::DistanceScript>();
  Node* continuePanel = Node::Create("Continue", hud);
  continuePanel->AddComponent<engine::media::Animator>();
  scene->ContinueController = continuePanel->AddComponent<ui::ContinueController>();

  Node* result = Node::Create("BattleResult", hud);
  auto* controller = result->AddComponent<ui::battleresult::BattleResultController>();
  // The booty page is built under the result node, so it belongs to that page's part of the tree.
  controller->BootyController = ui::battleresult::script::booty::BootyController::BuildPage(result);
  Node* friendRequest = Node::Create("FriendRequest", result);
  controller->FriendRequest = friendRequest;
  controller->FriendRequestAnimator = friendRequest->AddComponent<engine::media::Animator>();
  ui::battleresult::script::FriendRequest::BuildPanel(friendRequest);
  // The friend request panel and the result page around it both start inactive, so each has to be
  // activated before the panel can be seen.
  friendRequest->SetActive(false);
  result->SetActive(false);
  scene->BattleResultController = controller;

  scene->BattleEffect = Node::Create("BattleEffect", hud)->AddComponent<controls::videoimage::VideoClipImage>();
  scene->SpriteEffect = Node::Create("SpriteEffect", root)->AddComponent<controls::spriteeffect::SpriteEffect>();
  scene->BattleTransitionEffect = Node::Create("BattleTransition", hud)->AddComponent<BattleTransition>();

  // The three volume sliders are only created here; their values come from the scene's sound
  // settings methods.
  Node* sound = Node::Create("SoundSettings", hud);
  scene->BgmSlider = Node::Create("Bgm", sound)->AddComponent<engine::ui::Slider>();
  scene->SESlider = Node::Create("SE", sound)->AddComponent<engine::ui::Slider>();
  scene->VoiceSlider = Node::Create("Voice", sound)->AddComponent<engine::ui::Slider>();
}

}  // namespace

// The strings are the names the timeline asset uses, so they must stay the same when a C++ member
// is renamed. Methods that return a task are wrapped in lambdas that drop it through Forget, while
// plain methods are registered directly. BattleSystem is read through a getter at each access, so
// the asset sees the current battle after the scene replaces it.
void BattleScene::RegisterReflection() {
  namespace r = engine::reflect;
  engine::timeline::RegisterSceneTypes();
  // Makes repeated calls harmless: once the type is found, its members are not registered a second
  // time. RegisterSceneTypes stands before this test and so runs on every call.
  if (r::FindType("BattleScene")) return;
  // Operations that start asynchronous work return at once: the timeline never waits.
  r::Register<BattleScene>("BattleScene")
      .Base<engine::Component>()
      .Field("Auto", &BattleScene::Auto)
      .Field("Attack", &BattleScene::Attack)
      .Field("BattleStartFlag", &BattleScene::BattleStartFlag)
      .Field("isBattleEnd", &BattleScene::isBattleEnd)
      .Field("StageNo", &BattleScene::StageNo)
      .Field("DeckNo", &BattleScene::DeckNo)
      .Field("ContinueCount", &BattleScene::ContinueCount)
      .Property("BattleSystem", [](BattleScene& s) { return s.BattleSystem; })
      .Method("OnInitialize", &BattleScene::OnInitialize)
      .Method("OnWaveStart", [](BattleScene& s) { engine::Forget(s.OnWaveStart()); })
      .Method("OnWaveEnd", [](BattleScene& s) { engine::Forget(s.OnWaveEnd()); })
      .Method("OnBattleEnd", &BattleScene::OnBattleEnd)
      .Method("OnResultWin", [](BattleScene& s) { engine::Forget(s.OnResultWin()); })
      .Method("OnResultLose", [](BattleScene& s) { engine::Forget(s.OnResultLose()); })
      .Method("BattleEndWinAction", [](BattleScene& s) { engine::Forget(s.BattleEndWinAction()); })
      .Method("BattleEndLoseAction", [](BattleScene& s) { engine::Forget(s.BattleEndLoseAction()); })
      .Method("Continue", [](BattleScene& s) { engine::Forget(s.Continue()); })
      .Method("UpdateValue", &BattleScene::UpdateValue)
      .Method("SaveAllSettings", &BattleScene::SaveAllSettings);
}

// Has to run before the scene is loaded by name, since the manager learns here which builder
// belongs to "Battle".
void RegisterBattleScene() {
  BattleScene::RegisterReflection();
  engine::SceneManager::RegisterScene(BattleScene::kSceneName, BuildLayout);
}

}  // namespace kavro::scenes::battle
