// Scenes, screens and a shell for driving the navigator headlessly in tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/scoped_data_root.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/game_manager.h"
#include "framework/scene_behaviour.h"

namespace core::testing {

// One journal for the whole test program: screens and the shell append to it, which makes the
// order of hooks across objects checkable.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

inline std::vector<std::string> TakeJournal() {
  auto lines = std::move(Journal());
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
  Journal().clear();
  return lines;
}

// Per-screen behaviour, looked up by tag at call time.
struct ScreenScript {
  std::function<engine::Task<bool>(ChangeSceneType, const std::string&)> consent;
  std::function<engine::Task<void>()> initialize;
  std::function<engine::Task<void>(SceneState&)> load;
};

// Keyed by TestScreen tag. A script holding a coroutine lambda with captures must stay here until
// its task ends, because the captures live in the stored function and not in the coroutine.
inline std::map<std::string, ScreenScript>& Scripts() {
  static std::map<std::string, ScreenScript> scripts;
  return scripts;
}

// A screen that notes each lifecycle call under its tag before running its script, so the entry is
// there even if the script suspends or throws.
class TestScreen : public SceneBehaviour {
 public:
  explicit TestScreen(std::string tag) : tag(std::move(tag)) {}
  std::string tag;

  engine::Task<void> InitializeAsync() override {
    Journal().push_back(tag + ":Initialize");
    // operator[] adds an empty script for an unknown tag, which leaves the function unset and
    // completes the task at once.
    auto& f = Scripts()[tag].initialize;
    return f ? f() : engine::CompletedTask();
  }
  engine::Task<void> LoadAsync(SceneState& state) override {
    Journal().push_back(tag + ":Load");
    lastData = state.Data;
    auto& f = Scripts()[tag].load;
    return f ? f(state) : engine::CompletedTask();
  }
  engine::Task<void> UnloadAsync() override {
    Journal().push_back(tag + ":Unload");
    return engine::CompletedTask();
  }
  engine::Task<void> ReleaseAsync() override {
    Journal().push_back(tag + ":Release");
    return engine::CompletedTask();
  }
  engine::Task<bool> PrepareChangeScene(ChangeSceneType type, std::string address) override {
    // The type is written as its number: screen "A" asked about type 1 and "Home" gives
    // "A:Prepare(1,Home)".
    Journal().push_back(tag + ":Prepare(" + std::to_string(static_cast<int>(type)) + "," + address + ")");
    auto& f = Scripts()[tag].consent;
    return f ? f(type, address) : engine::TaskFromResult(true);
  }

  std::shared_ptr<SceneData> lastData;
};

// A shell whose hooks complete at once and leave "shell:" plus the hook name in the journal, while
// progress goes to reports and process.
class TestShell : public GameBehaviour {
 public:
  // The start hooks reset the bar, as the shell does.
  engine::Task<void> OnLoadStart() override {
    process = 0;
    return Note("OnLoadStart");
  }
  engine::Task<void> OnLoadEnd() override { return Note("OnLoadEnd"); }
  engine::Task<void> OnFastLoadStart() override {
    process = 0;
    return Note("OnFastLoadStart");
  }
  engine::Task<void> OnFastLoadEnd() override { return Note("OnFastLoadEnd"); }
  engine::Task<void> OnReloadStart() override { return Note("OnReloadStart"); }
  engine::Task<void> OnReloadEnd() override { return Note("OnReloadEnd"); }
  void Process(float current, float whole) override {
    reports.push_back({current, whole});
    // The bar only moves forward: whole values of 0.4 and then 0.3 leave it at 0.4, until a load
    // start hook resets it to 0.
    if (whole > process) process = whole;
  }
  float GetProcess() override { return process; }

  std::vector<std::pair<float, float>> reports;
  float process = 0;

 private:
  engine::Task<void> Note(const char* hook) {
    Journal().push_back(std::string("shell:") + hook);
    return engine::CompletedTask();
  }
};

// The services the navigator calls, noted in order ("suspend", "resume", "release",
// "rebuild"/"rebuild(force)", "bind:<node>", "sync", "clearDownloadCache", "mute", "quit");
// the download answers are settable; the session is logged in.
struct NavigatorServices : FrameworkServices {
  std::vector<std::string> calls;
  std::function<bool(const SceneState&)> loadRequired;
  std::function<engine::Task<bool>(const SceneState&)> download;
  std::function<void()> onSync;

  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  void SuspendRebuild() override { calls.push_back("suspend"); }
  void ResumeRebuild() override { calls.push_back("resume"); }
  void ReleaseBindings() override { calls.push_back("release"); }
  engine::Task<void> Rebuild(bool force) override {
    calls.push_back(force ? "rebuild(force)" : "rebuild");
    return engine::CompletedTask();
  }
  void BindScene(SceneBehaviour* scene) override;
  engine::Task<bool> SyncMasterAll(bool) override {
    calls.push_back("sync");
    // Runs after "sync" is noted and before the result is returned, so a test can change state in
    // the middle of a sync.
    if (onSync) onSync();
    return engine::TaskFromResult(true);
  }
  // Unset, nothing needs loading; DownloadBundle likewise succeeds when no answer is set. Neither
  // is noted in calls.
  bool IsLoadRequired(const SceneState& state) override { return loadRequired && loadRequired(state); }
  engine::Task<bool> DownloadBundle(const SceneState& state) override {
    return download ? download(state) : engine::TaskFromResult(true);
  }
  void ClearDownloadCache() override { calls.push_back("clearDownloadCache"); }
  void MuteAll() override { calls.push_back("mute"); }
  void QuitApplication() override { calls.push_back("quit"); }
  bool IsLogin() override { return true; }
};

inline void NavigatorServices::BindScene(SceneBehaviour* scene) {
  // A null scene is accepted and noted as "bind:null".
  calls.push_back("bind:" + (scene ? scene->GetNode()->Name() : std::string("null")));
}

// Screens "Title", "Home", "A", "B", "ADVScene" (each one node with a TestScreen of that tag),
// the shell scene "Game" and, when asked, "KavroDebug".
class NavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::AttachToMainLoop();
    SetFrameworkServices(&services);
    engine::platform::AnalyticsSink::SetProjectId(std::string(Analytics::kDevelopmentProject));
    // The journal is static and TearDown does not empty it, so entries of an earlier test are
    // dropped here.
    Journal().clear();
    Scripts().clear();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {
      engine::Node::Create("GameScene")->AddComponent<TestShell>();
    });
    for (const char* name : {"Title", "Home", "A", "B", "ADVScene"}) RegisterScreen(name);
  }
  void TearDown() override {
    // The loop and the world go first, while the services and scripts their tasks may still refer
    // to exist; the services pointer is then dropped before the fixture is destroyed.
    engine::MainLoop::Reset();
    engine::World::Reset();
    GameManager::Reset();
    SetFrameworkServices(nullptr);
    Analytics::Reset();
    engine::platform::AnalyticsSink::Reset();
    Scripts().clear();
  }

  static void RegisterScreen(const std::string& name) {
    // The name is captured by value because the builder is stored and outlives this call.
    engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
      engine::Node::Create(name)->AddComponent<TestScreen>(name);
    });
  }

  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }

  template <class T>
  static void Run(const engine::Task<T>& task, int maxFrames = 200) {
    // At 1/60 s a frame, the default 200 frames allow about 3.3 s of loop time before the task
    // counts as stuck.
    for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) Frame();
    // A failed ASSERT leaves only Run, not the calling test; it keeps Result from being read on a
    // pending task.
    ASSERT_TRUE(task.IsCompleted()) << "task still pending";
    task.Result();
  }

  // Loads the first scene as the engine does at start-up.
  static void StartIn(const std::string& scene) {
    auto load = engine::SceneManager::LoadSceneTask(scene);
    Run(load);
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(scene));
  }

  // Boots in "Game" and clears the journal.
  static void Boot() {
    StartIn("Game");
    Run(GameManager::InitializeOnLoad());
    // Start-up entries are dropped so that a test sees just what it causes itself; the calls noted
    // in services are kept.
    TakeJournal();
    engine::platform::AnalyticsSink::Clear();
  }

  NavigatorServices services;

  static TestShell* Shell() { return dynamic_cast<TestShell*>(GameManager::GameScene()); }

  // Null while the scene is unknown, still loading or without a TestScreen.
  static TestScreen* Screen(const std::string& scene) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    if (!s || !s->IsLoaded()) return nullptr;
    auto screens = s->GetComponentsInChildren<TestScreen>(true);
    return screens.empty() ? nullptr : screens.front();
  }

  // Searches every loaded scene, so the caller need not know which one holds the screen; the first
  // match wins if a tag occurs twice.
  static TestScreen* ScreenByTag(const std::string& tag) {
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
      for (TestScreen* screen : scene->GetComponentsInChildren<TestScreen>(true)) {
        if (screen->tag == tag) return screen;
      }
    }
    return nullptr;
  }

  static std::string Current() {
    auto state = GameManager::CurrentState();
    return state ? state->Name() : "<none>";
  }

  // Messages of the log events sent so far, "name:message".
  static std::vector<std::string> LogEvents() {
    std::vector<std::string> out;
    for (const auto& e : engine::platform::AnalyticsSink::Events()) {
      std::string message;
      for (const auto& p : e.parameters) {
        // rfind at position 0 is a prefix test. Parameters "message[0]" = "ab" and "message[1]" =
        // "cd" are joined in their stored order to "abcd"; a matching parameter that holds no
        // string would make std::get throw.
        if (p.name.rfind("message[", 0) == 0) message += std::get<std::string>(p.value);
      }
      out.push_back(e.name + ":" + message);
    }
    return out;
  }

  engine::platform::ScopedDataRoot _root;
};

}  // namespace core::testing
