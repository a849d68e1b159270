/*
 * Brings the client up and reports on the running game. Boot attaches the engine systems, installs
 * services, registers scenes, subscribes the screen report and then lets the forgotten coroutine
 * StartUp load the first scene and hand over to the navigator. From then on control arrives
 * through callbacks: the shell calls OnBoxOpened for dialogs, and the main loop calls the report
 * at the end of a frame. The subscription, the last reported screen and the options are file-level
 * state, of which Shutdown clears the first two.
 */
#include "app/boot.h"

#include <algorithm>

#include "api/data_manager.h"
#include "api/download_manager.h"
#include "api/member_reflection.h"
#include "app/client_services.h"
#include "app/road.h"
#include "battle/battle_reflection.h"
#include "debug/profiling/custom_player_loop.h"
#include "scenes/battle/battle_scene_layout.h"
#if KAVRO_DEBUG_TOOLS
#include "debug/battle/battle_simulation.h"
#include "debug/battle/battle_unit_effect_scene.h"
#include "debug/battle/battle_unit_scene.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "debug/profiling/profiling_ui.h"
#include "debug/sandbox/sandbox_scenes.h"
#include "debug/tools/generate_icon.h"
#include "debug/tools/meta_param_copy.h"
#endif
#include "base/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/paths.h"
#include "engine/task/when_all.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "scenes/story/presentation/adv_scene.h"
#include "screens/formation/formation_layouts.h"
#include "screens/formation/formation_scene.h"
#include "screens/gacha_shop/shop_layouts.h"
#include "screens/home/home_sub_screens.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "screens/training/training_layouts.h"
#include "shell/first_reward_effect/first_reward_effect_layout.h"
#include "shell/game_scene.h"
#include "shell/game_scene_layout.h"
#include "shell/home/home_layout.h"
#include "shell/home/home_scene.h"
#include "shell/title/title_scene.h"

namespace kavro::app {
namespace {

engine::SubscriptionHandle g_screenReport;
std::string g_lastScreen;
BootOptions g_options;

// Lets Boot skip a scene that was registered before it, so the earlier registration stays in
// force, and lets StartUp reject an unknown name before it tries to load.
bool IsRegistered(std::string_view name) {
  const auto& names = engine::SceneManager::BuildSceneNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Takes the name by value because the coroutine outlives the call from Boot; the copy lives in its
// frame across the awaits. Both early exits log and end before the navigator is initialised.
engine::Task<void> StartUp(std::string first) {
  if (first.empty()) first = core::GameManager::kGameSceneName;
  if (!IsRegistered(first)) {
    base::LogError("kavro-client: no scene named " + first);
    co_return;
  }
  bool loaded = co_await engine::SceneManager::LoadSceneTask(first);
  if (!loaded) {
    base::LogError("kavro-client: the scene " + first + " could not be loaded");
    co_return;
  }
  engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(first));
  // The frame timing points, once the first scene is there.
  profiling::CustomPlayerLoop::Init();
  co_await core::GameManager::InitializeOnLoad();
}

// The run's rule for the shell's boxes: the road answers a question it expects; any other box
// is logged with its text, and an error-layer one ends the road as failed.
void OnBoxOpened(const scenes::game::GameScene::OpenedBox& opened) {
  // The callback keeps a reference object instead of a raw pointer and looks the dialog up again
  // on each call, since the box may be gone by then.
  engine::Ref<controls::dialogbox::DialogBox> box(opened.box);
  auto press = [box](const std::string& name) {
    controls::dialogbox::DialogBox* d = box.Get();
    // A vanished box counts as handled, whereas false below means that nothing was pressed, either
    // because the box is still animating or because no active button shows that text.
    if (!d) return true;
    if (d->IsPlayingAnimation) return false;
    for (const auto& b : d->Buttons) {
      // Matches the label on screen, not an internal name, and passes over buttons whose node is
      // inactive.
      if (b && b->Text && b->Text->text == name && b->GetNode()->ActiveSelf()) {
        b->Event.Invoke();
        return true;
      }
    }
    return false;
  };
  if (Road::Expects(opened.buttons, press)) return;
  std::string buttons;
  // Joins the names for the log: "Retry" and "Quit" become "Retry, Quit".
  for (const auto& b : opened.buttons) buttons += (buttons.empty() ? "" : ", ") + b;
  const std::string text = (opened.title.empty() ? "" : opened.title + ": ") + opened.message;
  base::LogError("kavro-client: dialog: " + text + " [" + buttons + "]");
  // Boxes on other layers are only logged, so the road can go on past them.
  if (opened.layer == core::DialogLayer::Error) Road::Fail("an error dialog is open: " + text);
}

}  // namespace

namespace {

// Connects the framework to the services of the layers above it; once, before anything runs.
void InstallServices() {
  core::SetFrameworkServices(&TheClientServices());
  api::DataManager::InstallDataSources();
  api::DownloadManager::Install();
  // Layouts reach generated and hand-written members of the messages by name.
  api::RegisterMemberReflection();
  // And the battle's display properties.
  battle_system::RegisterBattleReflection();
}

}  // namespace

void RouteForgottenFailures() {
  // Writes each message twice: base::LogError reaches the console and core::Debug::LogError the
  // crash log.
  engine::SetForgottenFailureHook([](std::string_view message) {
    base::LogError(message);
    core::Debug::LogError(message);
  });
}

void Boot(BootOptions options) {
  // Comes first so that a failure in a task forgotten during the rest of the boot, StartUp
  // included, already has its hook.
  RouteForgottenFailures();
  g_options = options;
  engine::World::AttachToMainLoop();
  engine::ui::UISystem::AttachToMainLoop();
  engine::ui::Input::SetMultiTouchEnabled(false);
  InstallServices();
  scenes::game::RegisterGameScene();
  scenes::game::GameScene::OnBoxOpened = OnBoxOpened;
  scenes::battle::RegisterBattleScene();
  // The guarded registrations keep a scene that is already present under the same name; the
  // unguarded ones below run on every Boot.
  if (!IsRegistered(core::GameManager::kTitleSceneName)) scenes::title::TitleScene::Register();
  if (!IsRegistered(scenes::home::HomeScene::kSceneName)) scenes::home::HomeLayout::Register();
  if (!IsRegistered(scenes::formation::formation::FormationScene::kSceneName)) scenes::formation::RegisterFormationScenes();
  if (!IsRegistered(scenes::adv::ADVScene::kSceneName)) scenes::adv::RegisterADVScene();
  scenes::training::RegisterTrainingScenes();
  scenes::shipyard::RegisterShipyardScenes();
  scenes::shop::RegisterShopScenes();
  scenes::shop::RegisterGachaScenes();
  scenes::home::RegisterHomeSubScreens();
  scenes::first_reward_effect::FirstRewardEffectLayout::Register();
#if KAVRO_DEBUG_TOOLS
  battle_system::test::RegisterBattleTestScene();
  controls::battleunit::RegisterBattleUnitScene();
  controls::battleuniteffect::RegisterBattleUnitEffectScene();
  scenes::kavro_debug::RegisterKavroDebugScene();
  tools::generateicon::RegisterGenerateIconScenes();
  tools::metaparamcopy::RegisterMetaParamCopyScene();
  sandbox::RegisterSandboxScenes();
  profiling::InstallMemoryPlugin();
#endif
  engine::platform::AnalyticsSink::SetOutputFile(engine::platform::Paths::PersistentDataPath() / "analytics.jsonl");
  base::LogInfo("kavro-client: server endpoint " + api::DataManager::DescribeEndpoint());

  // Drops what an earlier Boot left behind. Without it the old subscription would lose its handle
  // and keep running. It must precede Road::Start, because it also resets the road.
  Shutdown();
  g_screenReport = engine::MainLoop::Subscribe(engine::Phase::EndOfFrame, 0, [] {
    auto current = core::GameManager::CurrentState();
    // While a load is running the name stays empty and g_lastScreen is left alone, so a load that
    // ends on the same screen logs nothing new.
    std::string name = current && !core::GameManager::IsLoading() ? current->Name() : std::string();
    if (name.empty() || name == g_lastScreen) return;
    g_lastScreen = name;
    base::LogInfo("kavro-client: screen " + name);
  });
  // The road starts before StartUp, so it can already be asked about a box that opens while the
  // first scene loads.
  if (g_options.road) Road::Start();
  engine::Forget(StartUp(g_options.scene));
}

void Shutdown() {
  if (g_screenReport) engine::MainLoop::Unsubscribe(g_screenReport);
  g_screenReport = {};
  g_lastScreen.clear();
  Road::Reset();
}

}  // namespace kavro::app
