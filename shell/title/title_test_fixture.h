// Test fixture of the title screen: the devserver, the navigator booted into the real "Title"
// layout beside a recording shell, and recording stand-ins of the screens the title leads to.
// Tests play taps, scroll values and typed texts on the title's nodes by path.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/testing/devserver_session.h"
#include "engine/core/color.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/game_behaviour.h"
#include "framework/game_manager.h"
#include "framework/scene_state.h"
#include "shell/shell_frames_test_support.h"
#include "shell/title/title_scene.h"
#include "testing/layout_audit_test_support.h"

namespace kavro::scenes::title::testing {

// What the stand-ins and the shell saw, in order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class RecordingShell : public core::GameBehaviour {
 public:
  // The next loading screens fail to open.
  static inline bool throwOnLoadStart = false;

  engine::Task<void> OnLoadStart() override {
    if (throwOnLoadStart) {
      Journal().push_back("shell:OnLoadStart");
      throw std::runtime_error("the loading screen failed");
    }
    return Note("shell:OnLoadStart");
  }
  engine::Task<void> OnLoadEnd() override { return Note("shell:OnLoadEnd"); }
  engine::Task<void> OnFastLoadStart() override { return Note("shell:OnFastLoadStart"); }
  engine::Task<void> OnFastLoadEnd() override { return Note("shell:OnFastLoadEnd"); }

 private:
  static engine::Task<void> Note(const char* line) {
    Journal().push_back(line);
    return engine::CompletedTask();
  }
};

// A screen the title leads to: records its name and parameters when it loads.
class StandIn : public core::SceneBehaviour {
 public:
  explicit StandIn(std::string name) : _name(std::move(name)) {}
  engine::Task<void> LoadAsync(core::SceneState& state) override {
    data = state.Data;
    std::string line = _name;
    for (const auto& [key, value] : state.Data->Entries()) line += " " + key + "=" + TextOf(*value);
    Journal().push_back(line);
    return engine::CompletedTask();
  }
  std::shared_ptr<core::SceneData> data;

  // Colours by their components, task functions by their type, the rest by their text.
  static std::string TextOf(const core::SceneValue& value) {
    if (const auto* c = std::any_cast<engine::Color>(&value.Value())) {
      auto n = [](float f) { return std::to_string(static_cast<int>(f * 255 + 0.5f)); };
      return "(" + n(c->r) + "," + n(c->g) + "," + n(c->b) + "," + n(c->a) + ")";
    }
    if (std::any_cast<std::function<engine::Task<void>()>>(&value.Value())) return "<task>";
    return value.Text();
  }

 private:
  std::string _name;
};

class TitleTest : public api::testing::DevServerTest {
 protected:
  // The master data of these tests: both prologue stories, the tutorial stage and the stage after it.
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options options;
    options.masterFixtureName = "title_master";
    return options;
  }

  void SetUp() override {
    DevServerTest::SetUp();
    services = std::make_unique<Services>(shell.get());
    SetUpScreens(services.get());
    Journal().clear();
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {
      engine::Node::Create("GameScene")->AddComponent<RecordingShell>();
      game::testing::AddShellFrames();
    });
    TitleScene::Register();
    for (const char* name : {"Home", "Gacha", "ShipBuilding", "Progress", "Battle", "ADVScene"}) {
      engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
        engine::Node::Create(name)->AddComponent<StandIn>(name);
      });
    }
  }

  void TearDown() override {
    core::SetFrameworkServices(nullptr);
    services.reset();
    core::GameManager::Reset();
    engine::World::Reset();
    engine::ui::UISystem::Reset();
    engine::ui::EventSystem::Reset();
    core::Analytics::Reset();
    engine::platform::AnalyticsSink::Reset();
    DevServerTest::TearDown();
  }

  // The fake shell's services of a logged-in player, bound to the binding store; quits are counted.
  struct Services : api::testing::FakeShell::BindingServices {
    using BindingServices::BindingServices;
    void QuitApplication() override { ++quits; }
    int quits = 0;
  };
  std::unique_ptr<Services> services;

  // Boots into the title and waits for its splash to end. `registered` stores credentials of
  // a user the server knows first (without a session).
  void Boot(bool registered = true) {
    if (registered) {
      Run(api::DataManager::CreateUser());
      api::DataManager::Reset();
      api::GrpcUtil::ResetForTests();
      server->ClearRecords();
    }
    Run(engine::SceneManager::LoadSceneTask("Game"));
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Game"));
    Run(core::GameManager::InitializeOnLoad());
    Until([&] { return Title() && Title()->UI && Title()->UI->ActiveSelf(); });
    Journal().clear();
    engine::platform::AnalyticsSink::Clear();
  }

  static TitleScene* Title() {
    engine::Scene* scene = engine::SceneManager::GetSceneByName("Title");
    if (!scene || !scene->IsLoaded()) return nullptr;
    auto found = scene->GetComponentsInChildren<TitleScene>(true);
    return found.empty() ? nullptr : found.front();
  }

  static engine::Node* NodeAt(const std::string& path) {
    TitleScene* title = Title();
    engine::Node* node = title ? title->GetNode()->Find(path) : nullptr;
    EXPECT_NE(node, nullptr) << path;
    return node;
  }

  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Ticks until `done` (bounded by wall-clock time: server answers come from another thread).
  void Until(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Frame();
      std::this_thread::yield();
    }
    ASSERT_TRUE(done()) << "not reached in time";
  }

  // Runs the loop until the title's handler, the navigator and the server calls are done.
  void Settle() {
    Until([] {
      TitleScene* title = Title();
      return (!title || !title->Busy()) && !core::GameManager::IsLoading() &&
             !core::GameManager::ActionLocked();
    });
    Frames(30);
    kavro::testing::ExpectSoundLayout();
  }

  // A press and release at the centre of the node at `path` below the title's root.
  static void Tap(const std::string& path) {
    engine::Node* node = NodeAt(path);
    if (!node) return;
    engine::ui::testing::Pointer([](double) { Frame(); }).Tap(node);
  }
  // Sets a scroll bar's value as a drag would.
  static void Scroll(const std::string& path, float value) {
    if (engine::Node* node = NodeAt(path)) node->GetComponent<engine::ui::Scrollbar>()->SetValue(value);
    Frame();
  }
  static void Type(const std::string& path, const std::string& text) {
    if (engine::Node* node = NodeAt(path)) node->GetComponent<engine::ui::InputField>()->SetText(text);
    Frame();
  }
  static bool Shown(const std::string& path) {
    engine::Node* node = NodeAt(path);
    return node && node->ActiveInHierarchy();
  }

  static std::string Current() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Name() : "<none>";
  }

  // The loaded stand-in of `name`, or null.
  static StandIn* Screen(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    if (!scene || !scene->IsLoaded()) return nullptr;
    auto found = scene->GetComponentsInChildren<StandIn>(true);
    return found.empty() ? nullptr : found.front();
  }

  // Analytics events other than the log and login ones.
  static std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : engine::platform::AnalyticsSink::Events()) {
      if (e.name.rfind("tutorial", 0) == 0) names.push_back(e.name);
    }
    return names;
  }

  // The server's wire since the last clear, without the syncs' and login's own calls.
  std::vector<std::string> Writes() {
    std::vector<std::string> out;
    for (const auto& line : Wire()) {
      if (line.find("UpdateUserConfig") != std::string::npos || line.find("ActionBattleEnd") != std::string::npos ||
          line.find("ActionUnlockVoice") != std::string::npos || line.find("Restore") != std::string::npos) {
        out.push_back(line);
      }
    }
    return out;
  }

  // The config values written by the recorded requests, in order.
  std::vector<std::string> ConfigWrites() {
    std::vector<std::string> out;
    for (const auto& r : server->Requests()) {
      if (!r.contains("batch")) continue;
      for (const auto& item : r["batch"]) {
        std::string name = item["name"];
        if (name.find("UpdateUserConfig") == std::string::npos) continue;
        std::string text = item.value("text", "");
        auto key = text.find("key: \"");
        auto value = text.find("value: \"");
        if (key == std::string::npos || value == std::string::npos) {
          out.push_back("{}");
          continue;
        }
        key += 6;
        value += 8;
        out.push_back(text.substr(key, text.find('"', key) - key) + "=" + text.substr(value, text.find('"', value) - value));
      }
    }
    return out;
  }
};

}  // namespace kavro::scenes::title::testing
