// Test fixture of the battle screen: the devserver with its fixture player, the navigator booted
// into a stand-in title, the real "Battle" layout and stand-in screens around it.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/member_reflection.h"
#include "api/testing/devserver_session.h"
#include "battle/battle_reflection.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/reflect/members.h"
#include "engine/reflect/registry.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/navigator_test_support.h"
#include "framework/save_manager.h"
#include "scenes/battle/battle_debug.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/battle_scene_layout.h"
#include "shell/shell_frames_test_support.h"
#include "testing/layout_audit_test_support.h"

namespace kavro::scenes::battle::testing {

// SetUp boots a complete session against the devserver, and the helpers then drive it from the
// test's thread by ticking the main loop. A typical test calls Open with NewBattle or Resume,
// looks at the returned scene, and compares Record, Batches and Events with what it expects. Much
// of the state is static, so TearDown has to put it back for the next test.
class BattleSceneTest : public api::testing::DevServerTest {
 protected:
  using SaveManager = adv::manager::SaveManager;

  void SetUp() override {
    DevServerTest::SetUp();
    engine::World::AttachToMainLoop();
    loggedIn = std::make_unique<LoggedIn>(shell.get());
    core::SetFrameworkServices(loggedIn.get());
    engine::platform::AnalyticsSink::SetProjectId(std::string(core::Analytics::kDevelopmentProject));
    BattleDebug::Reset();
    core::testing::Journal().clear();
    core::testing::Scripts().clear();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {
      engine::Node::Create("GameScene")->AddComponent<core::testing::TestShell>();
      game::testing::AddShellFrames();
    });
    for (const char* name : {"Title", "Home", "FirstRewardEffect", "ADVScene"}) {
      // The callback runs long after this loop step, so it captures its own copy of the name.
      std::string n = name;
      engine::SceneManager::RegisterScene(n, [n](engine::Scene&) {
        engine::Node::Create(n)->AddComponent<core::testing::TestScreen>(n);
      });
    }
    // Reflection has to be registered before a scene is used, since Call finds the scene's
    // operations by name.
    api::RegisterMemberReflection();
    battle_system::RegisterBattleReflection();
    RegisterBattleScene();
    // A fixed seed makes the drawn battle the same in each run, so tests can compare exact values.
    BattleScene::SeedSource() = [] { return 20240601; };
    api::DataManager::InstallDataSources();
    Connect();
    // Synced once per session: the screen's own syncs send nothing more.
    Run(api::DataManager::SyncUserAllAsync());
    Run(api::DataManager::SyncMasterAllAsync());
    auto load = engine::SceneManager::LoadSceneTask("Game");
    Run(load);
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Game"));
    Run(core::GameManager::InitializeOnLoad());
    // Syncing and booting send requests and events of their own. They are dropped here because
    // tests compare the recorded lists exactly.
    server->ClearRecords();
    engine::platform::AnalyticsSink::Clear();
  }

  // The static hooks and stores outlive the fixture, so each is reset here. The services pointer
  // is cleared while loggedIn still owns the object; left in place, it would dangle once the
  // fixture is destroyed. The seed source goes back to a real draw.
  void TearDown() override {
    core::testing::Scripts().clear();
    BattleScene::SeedSource() = [] { return battle_system::BattleSystem::DrawSeed(); };
    engine::World::Reset();
    core::SetFrameworkServices(nullptr);
    core::AdvStartFields::Reset();
    core::Analytics::Reset();
    engine::platform::AnalyticsSink::Reset();
    SaveManager::Reset();
    BattleDebug::Reset();
    DevServerTest::TearDown();
  }

  // The fake shell's services with a logged-in session.
  using LoggedIn = api::testing::FakeShell::BindingServices;
  // Owned here, while the framework gets just the raw pointer, so it must live until TearDown has
  // withdrawn that pointer.
  std::unique_ptr<LoggedIn> loggedIn;

  static std::string Current() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Name() : "<none>";
  }

  // Ticks until `done` holds or the bound passes.
  void RunUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    // The bound is real time, but each tick advances the game by 0.016 s without sleeping, so game
    // time and real time are unrelated. When the bound passes, the function returns without
    // failing the test; callers must check the outcome themselves.
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine::MainLoop::Tick(0.016);
      std::this_thread::yield();
    }
  }
  // Besides waiting for loading to end, this audits the layout of whatever screen is then shown,
  // so each Open checks it too.
  void Settle() {
    RunUntil([] { return !core::GameManager::IsLoading(); });
    kavro::testing::ExpectSoundLayout();
  }

  // Opens "Battle" with these parameters and lets every change end.
  BattleScene* Open(std::shared_ptr<core::SceneData> data) {
    Run(core::GameManager::ChangeScene("Battle", std::move(data)));
    Settle();
    // Null means that navigation ended on another screen. The pointer belongs to the current scene
    // and must be fetched again after each change of scene.
    return Current() == "Battle" ? BattleScene::Instance : nullptr;
  }
  static std::shared_ptr<core::SceneData> NewBattle(int stage, int deck = 1) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("Stage", stage);
    data->Set("DeckNo", deck);
    data->Set("Type", adv::manager::StageStoryType::BattleOnly);
    return data;
  }
  // No stage, deck or type is passed, so the scene has to find them from stored state.
  static std::shared_ptr<core::SceneData> Resume() {
    auto data = std::make_shared<core::SceneData>();
    data->Set("Load", true);
    return data;
  }

  // Loads the stored record instead of looking at the scene, so a test sees what was really saved.
  // A changed record has to go back through SaveBattleData to count.
  static adv::manager::BattleDataPtr Record() { return SaveManager::LoadBattleData("LastBattle"); }

  // Names of the analytics events sent so far.
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : engine::platform::AnalyticsSink::Events()) out.push_back(e.name);
    return out;
  }
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  // The parameters the current screen was opened with.
  static std::shared_ptr<core::SceneData> Arrived() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Data : nullptr;
  }
  // Calls one of the scene's operations by name, as the timeline asset does.
  static void Call(BattleScene* scene, const std::string& method) {
    // ASSERT_TRUE returns from this helper alone; the calling test carries on after a failure. The
    // empty argument list limits it to operations that take no parameters.
    ASSERT_TRUE(engine::reflect::Invoke(engine::reflect::Ref(*scene), method, {})) << method;
  }
};

}  // namespace kavro::scenes::battle::testing
