/*
 * Builds the battle scene's node tree, stores the components in BattleScene's fields, and
 * registers the builder along with the operations that can be called by name. BuildLayout runs top
 * to bottom, and its later steps use what earlier ones stored: the fleets take the sprite effect,
 * the unit views take the popup component, and the timeline tracks are bound to the fleet nodes.
 * The helpers before it fill animator state machines, which running code then drives through
 * triggers and booleans. The state, trigger and method names are plain strings shared with that
 * code, so both ends have to change together.
 */
#include "scenes/battle/battle_scene_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "engine/timeline/persistent_event.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/adv_cutin_window.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_timeline.h"
#include "scenes/battle/battle_transition.h"
#include "scenes/battle/camera_quake.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/damage_popup_sprites.h"
#include "scenes/battle/field/field_layout.h"
#include "scenes/battle/hud/hud_layout.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/screen_effects.h"
#include "scenes/battle/unit/unit_layout.h"
#include "shell/layout_displays.h"
#include "shell/layout_nodes.h"
#include "ui/effects/sprite_effect.h"
#include "ui/effects/transitions.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle {

namespace {

using engine::media::Animator;
using Mode = Animator::Condition::Mode;

// One size for the HUD canvas, the fades, the dip's cover and the cut-in's tap target, so they all
// cover the same area.
constexpr engine::Vector2 kScreen{1920, 1080};

// The field transition's six moves: each raises the change event halfway and ends in "Idle".
void TransitionStates(Animator& animator) {
  // The rest state: each move leaves from here and comes back here, so two moves cannot run into
  // each other.
  animator.AddState(0, {"Idle", 1, true});
  using Type = BattleTransition::TransitionType;
  // Three types times two sides gives the six states.
  for (Type type : {Type::Default, Type::Wind, Type::Hide}) {
    for (bool isPlayer : {true, false}) {
      // One string serves as both the state's name and its trigger, so the two cannot drift apart.
      const std::string trigger = BattleTransition::Trigger(type, isPlayer);
      Animator::State state{trigger, 0.4f};
      // The time is a fraction of the state's length: 0.5 of 0.4 s puts the event 0.2 s into the
      // move.
      state.events.push_back({0.5f, "OnChange"});
      animator.AddState(0, std::move(state));
      animator.AddTransition(0, {"Idle", trigger, {{Mode::If, trigger}}});
      // With no condition and an exit time of 1, the move plays to its end before "Idle" can take
      // the next trigger.
      animator.AddTransition(0, {trigger, "Idle", {}, true, 1});
    }
  }
}

// A screen fade: "Hide" and "Show" with a 0.3 s move between them on the boolean "Show".
void FadeStates(Animator& animator) {
  animator.AddState(0, {"Hide", 1, true});
  animator.AddState(0, {"Showing", 0.3f});
  animator.AddState(0, {"Show", 1, true});
  animator.AddState(0, {"Hiding", 0.3f});
  // "Show" names both a state and the boolean parameter; the conditions here refer to the boolean.
  animator.AddTransition(0, {"Hide", "Showing", {{Mode::If, "Show"}}});
  // The moves ignore the boolean. If it is cleared 0.1 s into "Showing", the move still runs its
  // full 0.3 s to "Show", and the condition there then starts "Hiding".
  animator.AddTransition(0, {"Showing", "Show", {}, true, 1});
  animator.AddTransition(0, {"Show", "Hiding", {{Mode::IfNot, "Show"}}});
  animator.AddTransition(0, {"Hiding", "Hide", {}, true, 1});
}

// The field's dip to black while the fleets close in: from "Hide", a cover darkens and clears
// again over the state, then the fade rests hidden.
void FadeInOutState(Animator& animator, engine::Node* fade) {
  auto* cover = kavro::scenes::layout::Rect("Cover", fade, {0, 0}, kScreen)->AddComponent<engine::ui::Image>();
  // The cover spans the whole screen, so it must not take the taps meant for what lies under it.
  cover->raycastTarget = false;
  cover->color = {0, 0, 0, 0};
  // The animator keeps the callbacks below, so they hold a reference that is checked on each use,
  // not a bare pointer to the image.
  engine::Ref<engine::ui::Image> ref(cover);
  auto dip = [ref](float t) {
    // Alpha rises and falls as a triangle: t = 0 gives 0, 0.25 gives 0.5, 0.5 gives 1, and 1 gives
    // 0 again. The clamp stops a late frame from going negative: t = 1.2 would otherwise give
    // -0.4.
    if (engine::ui::Image* image = ref.Get()) image->color.a = 1 - std::abs(2 * std::min(t, 1.0f) - 1);
  };
  // The last frames of the dip may fall after the move to "Hide": the cover clears as it leaves.
  struct ClearOnExit : engine::media::StateMachineBehaviour {
    engine::Ref<engine::ui::Image> cover;
    void OnStateExit(Animator&, const engine::media::AnimatorStateInfo&, int) override {
      if (engine::ui::Image* image = cover.Get()) image->color.a = 0;
    }
  };
  // If the last update came at t = 0.9, the alpha would stay at 0.2 and leave the field dimmed;
  // the exit handler sets it to 0.
  auto clear = std::make_shared<ClearOnExit>();
  clear->cover = ref;
  animator.AddState(0, {"FadeInOut", 0.4f, false, {clear}, dip});
  // "Hide" comes from FadeStates, which must have filled this animator first. The dip starts from
  // there alone, so it does not cut into a fade that is shown or moving.
  animator.AddTransition(0, {"Hide", "FadeInOut", {{Mode::If, "FadeInOutEffect"}}});
  animator.AddTransition(0, {"FadeInOut", "Hide", {}, true, 1});
}

// The cut-in portraits slide in to "Right" (player) or "Left" (enemy) and back out; a portrait
// shows only while its side is in.
void CutinStates(Animator& animator, engine::Node* player, engine::Node* enemy) {
  engine::Ref<engine::Node> p(player), e(enemy);
  // Makes the per-frame callback for one state. Each callback sets both portraits, so the result
  // does not depend on which state came before.
  auto shows = [p, e](bool playerIn, bool enemyIn) {
    return [p, e, playerIn, enemyIn](float) {
      if (engine::Node* n = p.Get()) n->SetActive(playerIn);
      if (engine::Node* n = e.Get()) n->SetActive(enemyIn);
    };
  };
  animator.AddState(0, {"Idle", 1, true, {}, shows(false, false)});
  // ShowCutin waits for the state names "Right" and "Left", so renaming one here would break that
  // wait.
  animator.AddState(0, {"Right", 1, true, {}, shows(true, false)});
  animator.AddState(0, {"Left", 1, true, {}, shows(false, true)});
  animator.AddTransition(0, {"Idle", "Right", {{Mode::If, "PlayerAppear"}}, false, 1, 0.3f});
  animator.AddTransition(0, {"Idle", "Left", {{Mode::If, "EnemyAppear"}}, false, 1, 0.3f});
  // The way out needs its boolean cleared. OnTapAdv clears both, since it does not know which side
  // is in.
  animator.AddTransition(0, {"Right", "Idle", {{Mode::IfNot, "PlayerAppear"}}});
  animator.AddTransition(0, {"Left", "Idle", {{Mode::IfNot, "EnemyAppear"}}});
}

// The popup template: four digit slots and a label slot.
damagepopup::DamagePopupObject* PopupTemplate(engine::Node* parent) {
  using engine::Node;
  Node* node = Node::Create("DamagePopupObject", parent);
  auto* popup = node->AddComponent<damagepopup::DamagePopupObject>();
  for (int i = 0; i < 4; ++i) {
    // The slots are appended in order, so index i in NumberSpriteRenderers is the node "Digit"
    // plus i.
    Node* digit = Node::Create("Digit" + std::to_string(i), node);
    popup->NumberSpriteRenderers.emplace_back(digit->AddComponent<engine::ui::SpriteRenderer>());
    digit->SetActive(false);
  }
  Node* label = Node::Create("Label", node);
  popup->LabelRenderer = label->AddComponent<engine::ui::SpriteRenderer>();
  label->SetActive(false);
  // The template stays inactive along with its slots, so it does not appear on screen itself.
  node->SetActive(false);
  return popup;
}

void BuildLayout(engine::Scene&) {
  using engine::Node;
  using kavro::scenes::layout::Rect;
  using kavro::scenes::layout::Target;
  Node* root = Node::Create("BattleScene");
  auto* director = root->AddComponent<engine::timeline::Director>();
  // The asset has to be set before the track bindings near the end, which walk its leaf tracks.
  director->SetAsset(BattleTimeline::Create());
  director->SetEnabled(false);  // the load enables it once the battle is ready
  auto* scene = root->AddComponent<BattleScene>();

  Node* cameraNode = Node::Create("BattleCamera", root);
  scene->Camera = cameraNode->AddComponent<engine::ui::Camera>();
  cameraNode->AddComponent<controls::battleui::CameraSizeFitter>();
  // The quake must sit on the camera's own node, because BattleScene::Quake looks it up through
  // Camera.
  auto* quake = cameraNode->AddComponent<battlecamera::CameraQuake>();
  quake->QuakeShader = battlecamera::CameraQuake::RegisterShader();
  quake->SetEnabled(false);

  scene->FieldController = fields::BuildFieldLayout(root);
  // Common parent of both fleets. OnChangeCameraTiming moves this one node to switch sides, so
  // anything that should move with the fleets belongs under it.
  Node* fleets = Node::Create("Fleets", root);
  scene->Fleets = fleets;

  Node* hud = Rect("Ui", root, kScreen * 0.5f, kScreen);
  hud->AddComponent<engine::ui::Canvas>();
  // The fleets node is handed over while still empty; the fleets are built further down.
  ui::BuildHudLayout(scene, hud, fleets);

  scene->BattleResultController = ui::battleresult::BattleResultController::BuildScreen(hud);

  scene->BattleEffect = Node::Create("BattleEffect", hud)->AddComponent<controls::videoimage::VideoClipImage>();
  // Has to exist before the two BuildFleetLayout calls, which take it as an argument.
  scene->SpriteEffect = Node::Create("SpriteEffect", root)->AddComponent<controls::spriteeffect::SpriteEffect>();
  Node* transitionNode = Node::Create("BattleTransition", hud);
  // The states are in place before BattleTransition joins the same node.
  TransitionStates(*transitionNode->AddComponent<Animator>());
  auto* transition = transitionNode->AddComponent<BattleTransition>();
  Node* captureNode = Node::Create("Capture", transitionNode);
  captureNode->AddComponent<engine::ui::Camera>();
  transition->CameraCapture = captureNode->AddComponent<controls::cameracapture::CameraCapture>();
  transition->PrevImage = Node::Create("PrevImage", transitionNode)->AddComponent<engine::ui::RawImage>();
  scene->BattleTransitionEffect = transition;

  // Pairs a node name with a pointer to the BattleScene field, so two fades of the same make are
  // built by one body and stored through scene->*field.
  for (auto [name, field] : {std::pair{"FadeEffect", &BattleScene::FadeEffect},
                             std::pair{"FieldFadeEffect", &BattleScene::FieldFadeEffect}}) {
    Node* fade = Rect(name, hud, {0, 0}, kScreen);
    FadeStates(*fade->AddComponent<Animator>());
    scene->*field = fade->AddComponent<controls::transitionanimator::TransitionAnimation>();
  }
  // The dip goes to the field's fade alone, because BattleScene::FadeInOut plays it there. It
  // follows the loop, which sets FieldFadeEffect and adds the "Hide" state it starts from.
  FadeInOutState(*scene->FieldFadeEffect->GetComponent<Animator>(), scene->FieldFadeEffect->GetNode());

  Node* popups = Node::Create("DamagePopup", root);
  auto* popup = popups->AddComponent<damagepopup::DamagePopup>();
  popups->AddComponent<damagepopup::DamagePopupSprites>();
  popup->Contents = Node::Create("Contents", popups);
  // The template hangs beside "Contents", not inside it, so it stays apart from whatever is placed
  // there.
  popup->EffectObjectPrefab = PopupTemplate(popups);
  popup->Reserve = 8;
  scene->DamagePopup = popup;

  scene->PlayerFleetController = unit::BuildFleetLayout(fleets, "PlayerFleet", scene->SpriteEffect);
  scene->EnemyFleetController = unit::BuildFleetLayout(fleets, "EnemyFleet", scene->SpriteEffect);
  for (FleetController* fleet : {scene->PlayerFleetController, scene->EnemyFleetController}) {
    for (UnitController* view : fleet->GetNode()->GetComponentsInChildren<UnitController>(true)) {
      // The views of both fleets share one popup component, so a single RemoveAll clears the
      // numbers of both sides.
      view->DamagePopup = popup;
    }
  }
  // Tracks are matched by name against the constants of BattleTimeline. A track with another name
  // gets no binding here.
  for (engine::timeline::Track* track : director->asset()->LeafTracks()) {
    if (track->Name() == BattleTimeline::kPlayerFleetTrack) director->SetBinding(track, scene->PlayerFleetController->GetNode());
    if (track->Name() == BattleTimeline::kEnemyFleetTrack) director->SetBinding(track, scene->EnemyFleetController->GetNode());
  }

  Node* cutin = Node::Create("AdvCutin", hud);
  // The size is provisional: once the portrait has loaded, ShowCutin gives the node the sprite's
  // own size and pivot.
  scene->PlayerAdmiralImage = Rect("PlayerAdmiral", cutin, {-480, 0}, {600, 1000})->AddComponent<engine::ui::Image>();
  scene->EnemyAdmiralImage = Rect("EnemyAdmiral", cutin, {480, 0}, {600, 1000})->AddComponent<engine::ui::Image>();
  CutinStates(*cutin->AddComponent<Animator>(), scene->PlayerAdmiralImage->GetNode(), scene->EnemyAdmiralImage->GetNode());
  scene->AdvCutinAnimator = cutin->GetComponent<Animator>();
  scene->PlayerAdmiralImage->raycastTarget = false;
  scene->EnemyAdmiralImage->raycastTarget = false;
  Node* window = Node::Create("Window", cutin);
  auto* cutinWindow = window->AddComponent<AdvCutinWindow>();
  // Covers the whole screen so that a tap anywhere counts. It starts inactive, as it would
  // otherwise take the taps meant for the HUD.
  Node* tap = Target("Tap", window, {0, 0}, kScreen);
  cutinWindow->TapButton = tap->AddComponent<engine::ui::Button>();
  tap->SetActive(false);
  // The message panel at the foot of the screen: the speaker's name over the line.
  Node* panel = Rect("Panel", window, {0, -380}, {1600, 260});
  auto* back = panel->AddComponent<engine::ui::Image>();
  back->color = {0, 0, 0, 0.7f};
  // Lets taps on the panel through to the full-screen target, so the message box leaves no dead
  // area.
  back->raycastTarget = false;
  cutinWindow->Panel = panel;
  // Taken as offsets from the panel's centre, the name spans heights 65 to 115 and the message -90
  // to 50, so the two do not overlap within the panel's -130 to 130.
  cutinWindow->NameText = kavro::scenes::layout::BoundText("Name", panel, {-560, 90}, {400, 50}, "", 32);
  cutinWindow->MessageText = kavro::scenes::layout::BoundText("Message", panel, {0, -20}, {1500, 140}, "", 30);
  panel->SetActive(false);
  scene->AdvCutinWindow = cutinWindow;

}

}  // namespace

// The registrations above the early return run on each call, so they have to bear repetition; the
// return keeps BattleScene itself from being registered twice.
void BattleScene::RegisterReflection() {
  namespace r = engine::reflect;
  engine::timeline::RegisterSceneTypes();
  BattleTransition::RegisterReflection();
  unit::FleetController::RegisterReflection();
  ui::RegisterHudReflection();
  if (r::FindType("BattleScene")) return;
  // The start effect's director is handed to OnClickBattleStart as an object argument.
  if (!r::FindType("Director")) r::Register<engine::timeline::Director>("Director").Base<engine::Component>();
  // Only the operations open to the battle asset are callable by name, in their argument
  // forms. Those that start asynchronous work return at once: the timeline never waits.
  auto forget = [](engine::Task<void> (BattleScene::*op)()) {
    // Wraps a coroutine without arguments as a plain call that starts it and detaches it.
    // "PlayBattleStart" thus returns before its clip is done; an operation that must hold the
    // battle calls Pause itself, as PlayBossAlert does.
    return [op](BattleScene& s) { engine::Forget((s.*op)()); };
  };
  // The strings are what callers look up, so they must stay as they are even if a C++ member is
  // renamed.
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
      .Method("OnWaveStart", forget(&BattleScene::OnWaveStart))
      .Method("ChangeEnemyFieldCameraFromWaveStart", &BattleScene::ChangeEnemyFieldCameraFromWaveStart)
      .Method("ChangePlayerFieldCameraFromWaveStart", &BattleScene::ChangePlayerFieldCameraFromWaveStart)
      .Method("PlayBattleStart", forget(&BattleScene::PlayBattleStart))
      .Method("PlayBattleTurn", forget(&BattleScene::PlayBattleTurn))
      .Method("PlayBattleClear", forget(&BattleScene::PlayBattleClear))
      .Method("PlayBattleFailed", forget(&BattleScene::PlayBattleFailed))
      .Method("PlayMissionFailed", forget(&BattleScene::PlayMissionFailed))
      .Method("PlayMissionComplete", forget(&BattleScene::PlayMissionComplete))
      .Method("PlayOutOfRange", forget(&BattleScene::PlayOutOfRange))
      .Method("PlayBossAlert", forget(&BattleScene::PlayBossAlert))
      .Method("OnAdvCutin", [](BattleScene& s, std::string cutInType) { s.OnAdvCutin(cutInType); })
      .Method("OnADVBustshotRemove", [](BattleScene& s, std::string cutInType) { s.OnADVBustshotRemove(cutInType); })
      .Method("OnTapAdv", &BattleScene::OnTapAdv)
      .Method("PlayPlayerFlagShipUnitVoice", [](BattleScene& s, std::string voiceType, int32_t seNum) {
        // The lambda takes the string by value, where the method itself takes a const reference.
        s.PlayPlayerFlagShipUnitVoice(voiceType, seNum);
      })
      .Method("PlayEnemyFlagShipUnitVoice", [](BattleScene& s, std::string voiceType, int32_t seNum) {
        s.PlayEnemyFlagShipUnitVoice(voiceType, seNum);
      })
      .Method("PlayBattleSe", [](BattleScene& s, std::string seType, int32_t seNum, int32_t repeat, int32_t delay) {
        s.PlayBattleSe(seType, seNum, repeat, delay);
      })
      .Method("OnPlayerStrategy", forget(&BattleScene::OnPlayerStrategy))
      .Method("OnClickBattleStart", &BattleScene::OnClickBattleStart)
      .Method("SetDistance", &BattleScene::SetDistance)
      .Method("SwapOrder", [](BattleScene& s) { s.SwapOrder(); })
      .Method("FadeIn", forget(&BattleScene::FadeIn))
      .Method("FadeOut", forget(&BattleScene::FadeOut))
      .Method("FadeInOut", forget(&BattleScene::FadeInOut))
      .Method("OnWaveEnd", forget(&BattleScene::OnWaveEnd))
      .Method("OnBattleEnd", &BattleScene::OnBattleEnd)
      .Method("OnResultWin", forget(&BattleScene::OnResultWin))
      .Method("OnResultLose", forget(&BattleScene::OnResultLose))
      .Method("NextTurn", &BattleScene::NextTurn)
      .Method("Pause", &BattleScene::Pause)
      .Method("Resume", &BattleScene::Resume)
      .Method("QuakeCamera", &BattleScene::QuakeCamera)
      .Method("SetAuto", &BattleScene::SetAuto)
      .Method("ToggleAuto", &BattleScene::ToggleAuto);
}

void RegisterBattleScene() {
  // The operations are registered before the scene, so they can already be found by name when the
  // scene is first built.
  BattleScene::RegisterReflection();
  engine::SceneManager::RegisterScene(BattleScene::kSceneName, BuildLayout);
}

}  // namespace kavro::scenes::battle
