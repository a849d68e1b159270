// The screens through the navigator against a devserver, the fixture every screen family's
// tests start from: the shell scene "Game" with its header bar and frames, stand-ins for the
// screens a family opens and does not build, and helpers that set the player's records, open a
// screen from home, tap layout nodes and read what was sent. A family's fixture adds its master
// rows, its scenes and its stand-ins.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/member_reflection.h"
#include "api/testing/devserver_session.h"
#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/reflect/registry.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "framework/navigator_test_support.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "kavro/types/user.msg_fwd.h"
#include "shell/menu.h"
#include "shell/shell_frames_test_support.h"
#include "testing/layout_audit_test_support.h"
#include "ui/widgets/message_window.h"

namespace kavro::scenes::testing {

using nlohmann::json;

// Player records in text form: an admirals section, an inventory section, a stack, an admiral.
inline std::string Admirals(const std::string& rows) { return "admirals {" + rows + "}"; }
inline std::string Stock(const std::string& rows) { return " Inventory {" + rows + "}"; }
inline std::string Item(int64_t id, int item, int count) {
  return " items { id: " + std::to_string(id) + " item { item_id: " + std::to_string(item) +
         " count: " + std::to_string(count) + " } }";
}
inline std::string Unit(int64_t id, int master, int level, int stage = 0, int skill = 1) {
  return " items { id: " + std::to_string(id) + " admiral_id: " + std::to_string(master) + " level: " +
         std::to_string(level) + " evolve_stage: " + std::to_string(stage) + " skill_1_level: " + std::to_string(skill) +
         " }";
}
inline bool Shown(const engine::Ref<engine::Node>& node) { return node && node->ActiveSelf(); }

class ScreenTest : public api::testing::DevServerTest {
 public:
  void SetUp() override {
    DevServerTest::SetUp();
    services = std::make_unique<Services>(shell.get());
    SetUpScreens(services.get());
    engine::SceneManager::RegisterScene("Game", [this](engine::Scene&) {
      engine::Node* root = engine::Node::Create("GameScene");
      root->AddComponent<core::testing::TestShell>();
      BuildShell(root);
      game::testing::AddShellFrames();
    });
    StandIn(StandIns());
    Connect();
  }
  void TearDown() override {
    TearDownScreens();
    DevServerTest::TearDown();
  }
  // The shell's own pieces the family's screens call, built in the shell scene beside the test
  // shell at `root`: here the header bar (title, subtitle, back), a root of its own.
  virtual void BuildShell(engine::Node* /*root*/) {
    engine::Node* bar = engine::Node::Create("Menu");
    HeaderBar(bar)->MenuBack = engine::Node::Create("Back", bar);
  }
  // The header bar on `bar`: its animator and its title and subtitle texts.
  static game::Menu* HeaderBar(engine::Node* bar) {
    bar->AddComponent<engine::media::Animator>();
    auto* menu = bar->AddComponent<game::Menu>();
    menu->Title = engine::Node::Create("Title", bar)->AddComponent<engine::ui::Text>();
    menu->SubTitle = engine::Node::Create("SubTitle", bar)->AddComponent<engine::ui::Text>();
    return menu;
  }
  // The screens the family's screens open and its tests do not build, each one node with a
  // test screen of its name; a scene the family registers after SetUp replaces its stand-in.
  virtual std::vector<std::string> StandIns() const { return {"Title", "Home", "ADVScene"}; }
  // Registers each scene named as one node with a test screen of its name.
  static void StandIn(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      engine::SceneManager::RegisterScene(name, [name](engine::Scene&) {
        engine::Node::Create(name)->AddComponent<core::testing::TestScreen>(name);
      });
  }

  // The player's records (user.All text: each section given replaces the fixture's) and config,
  // synced; then the shell and the screen at `address` with `data`, reached from "Home".
  void Arrive(const std::string& address, const std::string& records = "",
              json config = json::object({{"System_Tutorial_Main", "210"}}),
              std::shared_ptr<core::SceneData> data = nullptr) {
    json state = {{"config", config}};
    if (!records.empty()) state["records"] = records;
    server->User(state);
    Run(api::DataManager::SyncMasterAllAsync(true));
    Run(api::DataManager::SyncUserAllAsync(true));
    if (!engine::SceneManager::GetSceneByName("Game") || !engine::SceneManager::GetSceneByName("Game")->IsLoaded()) {
      Run(engine::SceneManager::LoadSceneTask("Game"));
      Run(core::GameManager::InitializeOnLoad());
    }
    Run(core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast, true));
    Run(core::GameManager::NextScene(address, data, core::GameManager::LoadingType::Fast));
    Settle();
    server->ClearRecords();
  }
  // The first-visit keys named at 1, the main tutorial done.
  static json Visited(std::initializer_list<const char*> keys = {}) {
    json config = {{"System_Tutorial_Main", "210"}};
    for (const char* key : keys) config[std::string("System_Tutorial_") + key] = "1";
    return config;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(1.0 / 60);
  }
  // Once an advisor window has opened its first line, its picture wears that line's face.
  static void ExpectAdvisorWearsTheShownFace(const controls::messagewindow::MessageWindow& window) {
    ASSERT_TRUE(window.Admiral);
    Frames(40);
    const auto shown = std::find_if(window.Messages.begin(), window.Messages.end(),
                                    [&](const auto& line) { return line.Text == window.HyphenationText->text; });
    ASSERT_NE(shown, window.Messages.end());
    EXPECT_EQ(window.Admiral->AssetAddress(), shown->AdmiralImageName);
  }
  // The session's settling, then the check that the sound channels stand as the shell lays them.
  static void Settle() {
    DevServerTest::Settle();
    kavro::testing::ExpectSoundLayout();
  }
  // Frames until `done` holds, bounded by wall-clock time (server answers arrive on their own).
  template <class F>
  static void FramesUntil(F done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine::MainLoop::Tick(1.0 / 60);
      std::this_thread::yield();
    }
  }
  // Frames until `done` holds (bounded), then until things settle.
  template <class F>
  static void Until(F done) {
    FramesUntil(done);
    Settle();
  }
  static std::string Current() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Name() : "";
  }
  static std::shared_ptr<core::SceneData> CurrentData() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Data : nullptr;
  }
  template <class T>
  static T* Screen(const std::string& scene) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    if (!s || !s->IsLoaded()) return nullptr;
    auto found = s->GetComponentsInChildren<T>(true);
    return found.empty() ? nullptr : found.front();
  }
  // The node at `path` ("<root>/<child>/...") of the loaded scene `scene`, or null.
  static engine::Node* NodeAt(const std::string& scene, const std::string& path) {
    engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
    if (!s || !s->IsLoaded()) return nullptr;
    for (engine::Node* root : s->RootNodes()) {
      const std::string head = path.substr(0, path.find('/'));
      if (root->Name() != head) continue;
      return path.find('/') == std::string::npos ? root : root->Find(path.substr(path.find('/') + 1));
    }
    return nullptr;
  }
  // What the dump of the loaded scene `scene` shows at `path` ("<root>/<child>/..."), "" when it
  // shows nothing there.
  static std::string Dumped(const std::string& scene, const std::string& path) {
    const std::string dump = engine::ui::DumpScene(scene);
    const std::string head = path + ": ";
    for (size_t at = 0; at < dump.size();) {
      const size_t end = dump.find('\n', at);
      const std::string line = dump.substr(at, end - at);
      if (line.starts_with(head)) return line.substr(head.size());
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return "";
  }
  // The screen point at the centre of the node's rectangle.
  static engine::Vector2 Centre(engine::Node* node) { return engine::ui::testing::CentreOf(*node); }
  // A press and release at the centre of the node as a player makes it (refused when the node
  // is covered or off the screen), then the frames until things settle.
  static void TapNode(engine::Node* node) {
    ASSERT_TRUE(node);
    engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).Tap(node);
    Settle();
  }
  static void Tap(const std::string& scene, const std::string& path) {
    engine::Node* node = NodeAt(scene, path);
    ASSERT_TRUE(node) << path;
    TapNode(node);
  }
  // A unit box (or any stand-in) answers with a back step.
  void Answer(std::shared_ptr<core::SceneData> data) {
    Run(core::GameManager::BackScene(data));
    Settle();
  }
  // Analytics event names, in order.
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& r : engine::platform::AnalyticsSink::Records())
      if (r.kind == engine::platform::AnalyticsRecord::Kind::Event) out.push_back(r.name);
    return out;
  }
  std::shared_ptr<api::testing::FakeShell::Dialog> LastDialog() {
    return shell->dialogs.empty() ? nullptr : shell->dialogs.back();
  }
  static game::Menu& Bar() { return *game::Menu::Instance; }
  static bool HeaderShown() { return Bar().GetComponent<engine::media::Animator>()->GetBool("IsShow"); }
  // The data the screen now shown was opened with.
  static std::shared_ptr<core::SceneData> Opened() { return CurrentData(); }
  // A bag for Answer.
  template <class T>
  static std::shared_ptr<core::SceneData> With(const std::string& key, T value) {
    auto data = std::make_shared<core::SceneData>();
    data->Set(key, std::move(value));
    return data;
  }

  struct Services : api::testing::FakeShell::BindingServices {
    using api::testing::FakeShell::BindingServices::BindingServices;
    int32_t ConfigGetInt(const std::string& key, int32_t defaultValue) override {
      auto user = api::DataManager::User();
      return user && user->Config() ? user->Config()->GetInt(key, defaultValue) : defaultValue;
    }
    int32_t MessageWindowStartIndex(int32_t) override { return 0; }
  };
  std::unique_ptr<Services> services;
};

}  // namespace kavro::scenes::testing
