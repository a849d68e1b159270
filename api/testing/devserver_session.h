// Test fixture: a devserver on a loopback port, the client's environment pointed at it, a
// temporary data root, and helpers that open a session and run one batch over real HTTP.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "api/grpc_util.h"
#include "api/member_reflection.h"
#include "api/server_clock.h"
#include "api/testing/fake_shell.h"
#include "binding/data_binding.h"
#include "engine/core/world.h"
#include "engine/platform/analytics_sink.h"
#include "engine/ui/ui_system.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/framework_services.h"
#include "engine/platform/device.h"
#include "framework/game_manager.h"
#include "engine/core/rect_transform.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/event_system.h"
#include "kavro/api.msg.h"
#include "kavro/types/login.msg.h"
#include "kavro/types/rpc.msg.h"
#include "tests/devserver/dev_server_process.h"

namespace kavro::api::testing {

// The error dialogs' button names, to compare with the names of a recorded dialog.
inline const std::string kTitle(ErrorHandling::kTitleButton);
inline const std::string kRetry(ErrorHandling::kRetryButton);
inline const std::string kQuit(ErrorHandling::kQuitButton);

class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _root = std::filesystem::temp_directory_path() /
            ("kavro-api-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
    engine::platform::Paths::SetDataRoot(_root);
    Api::ApiClient::SetGoStore(false);
    engine::platform::Network::SetReachable(true);
    shell = std::make_unique<FakeShell>();
    server = std::make_unique<kavro::testing::DevServerProcess>(ServerOptions());
    ServerConfig config = ServerConfig::Defaults();
    config.environments["DEV"].endpoint = server->Endpoint();
    config.environments["DEV"].scheme = "http://";
    config.storageBase = server->BaseUrl();
    config.defaultEnvironment = "DEV";
    DataManager::SetConfig(config);
  }

  void TearDown() override {
    server.reset();
    shell.reset();
    engine::platform::Network::SetReachable(std::nullopt);
    ErrorHandling::ResetForTests();
    Api::ApiClient::SetGoStore(false);
    core::GameManager::Reset();
    DataManager::ResetAll();
    GrpcUtil::ResetForTests();
    engine::MainLoop::Reset();
    engine::platform::PreferenceStore::Reset();
    engine::platform::Paths::SetDataRoot({});
    std::filesystem::remove_all(_root);
  }

  // What a fixture that plays screens against the server sets up before it registers its scenes
  // (and connects): the world and UI system on the main loop, the records' members for the
  // bindings, the analytics sink on the development project, the framework's services
  // `services` and the records' data sources.
  static void SetUpScreens(core::FrameworkServices* services) {
    engine::World::AttachToMainLoop();
    engine::ui::UISystem::AttachToMainLoop();
    RegisterMemberReflection();
    engine::platform::AnalyticsSink::SetProjectId(std::string(core::Analytics::kDevelopmentProject));
    core::SetFrameworkServices(services);
    DataManager::InstallDataSources();
  }
  // Its undoing, before DevServerTest::TearDown.
  static void TearDownScreens() {
    engine::ui::UISystem::Reset();
    engine::World::Reset();
    core::SetFrameworkServices(nullptr);
    core::AdvStartFields::Reset();
    engine::platform::AnalyticsSink::Reset();
  }

  // Registers and opens a session with the login calls; keeps the session headers.
  void OpenSession() {
    LoginApi::LoginApiClient login(DataManager::postInvoker());
    types::login::UserParam param;
    param.SetName("tester");
    auto auth = login.CreateUser(param);
    auth->SetOs(DataManager::GetOS());
    auto session = login.CreateSession(*auth, messages::Metadata{{"version", "3072"}});
    sessionHeaders = {{"user_id", std::to_string(session->UserId())}, {"session_key", session->SessionKey()}};
  }

  // Runs one Batch over the async invoker, ticking the main loop until it completes (bounded).
  std::pair<std::exception_ptr, std::shared_ptr<types::BatchResponse>> RunBatch(
      const std::vector<std::pair<std::string, std::string>>& calls) {
    types::BatchRequest request;
    for (const auto& [name, data] : calls) {
      auto item = std::make_shared<types::BatchRequestItem>();
      item->SetRequestName(name);
      item->SetData(data);
      request.Requests().push_back(item);
    }
    Api::ApiClient client(DataManager::postInvoker());
    engine::Task<std::shared_ptr<types::BatchResponse>> call = client.BatchAsync(request, sessionHeaders);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!call.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      engine::MainLoop::Tick(0.016);
      std::this_thread::yield();
    }
    EXPECT_TRUE(call.IsCompleted()) << "batch did not complete";
    if (!call.IsCompleted()) return {nullptr, nullptr};
    if (call.Exception()) return {call.Exception(), nullptr};
    return {nullptr, call.Result()};
  }

  // The answers of one successful batch, parsed by the client's codec.
  std::vector<std::shared_ptr<types::RpcResult>> Answers(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, std::string>> calls;
    for (const auto& n : names) calls.emplace_back(n, "");
    auto [error, response] = RunBatch(calls);
    std::vector<std::shared_ptr<types::RpcResult>> out;
    if (error || !response) {
      ADD_FAILURE() << "batch failed";
      return out;
    }
    for (const auto& item : response->Responses()) {
      EXPECT_TRUE(item->BatchExecuteSuccess());
      out.push_back(types::RpcResult::Parse(item->Data()));
    }
    return out;
  }

  // Merges answers into the store in order, as the batch call does.
  static void MergeAll(const std::vector<std::shared_ptr<types::RpcResult>>& answers) {
    for (const auto& a : answers) {
      GrpcUtil::Update(GrpcUtil::RpcResult(), [](std::shared_ptr<types::RpcResult> r) { GrpcUtil::SetRpcResult(std::move(r)); }, a);
    }
  }

  // Ticks the main loop until `task` ends (bounded by wall-clock time) and returns its result.
  template <class T>
  T Run(engine::Task<T> task, std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
      engine::MainLoop::Tick(0.016);
      std::this_thread::yield();
    }
    if (!task.IsCompleted()) throw std::runtime_error("task did not end in time");
    return task.Result();
  }

  // The session client opened by the real login flow.
  void Connect() {
    auto client = Run(DataManager::CreateUser());
    ASSERT_TRUE(client);
    server->ClearRecords();
  }

  // Request paths (and batch item names after ':') recorded by the server; the maintenance
  // notice reads of the error dialogs only when asked for.
  std::vector<std::string> Wire(bool withNotices = false) {
    std::vector<std::string> out;
    for (const auto& r : server->Requests()) {
      std::string line = r["path"];
      if (!withNotices && line.rfind("/maintenance/", 0) == 0) continue;
      if (r.contains("batch")) {
        std::string names;
        for (const auto& item : r["batch"]) {
          std::string name = item["name"];
          names += (names.empty() ? "" : ",") + name.substr(name.rfind('/') + 1);
        }
        line += ":" + names;
      }
      out.push_back(line);
    }
    return out;
  }

  // Batches sent since the last clear: the item names of each, joined by ",".
  std::vector<std::string> Batches() {
    std::vector<std::string> out;
    for (const auto& line : Wire()) {
      auto colon = line.find("Batch:");
      if (colon != std::string::npos) out.push_back(line.substr(colon + 6));
    }
    return out;
  }

  // The text form of every sent batch item of that name, in order.
  std::vector<std::string> Sent(const std::string& name) {
    std::vector<std::string> out;
    for (const auto& r : server->Requests()) {
      if (!r.contains("batch")) continue;
      for (const auto& item : r["batch"]) {
        std::string n = item["name"];
        if (n.substr(n.rfind('/') + 1) == name) out.push_back(item.value("text", std::string()));
      }
    }
    return out;
  }

  // Taps the centre of `node` as an impatient player does: twice within one frame, then once
  // more while the request of the first tap waits for its answer (the devserver holds its
  // first batch `holdMs`), then frames until the answer is in and the input lock is free.
  void TapImpatiently(engine::Node* node, int holdMs = 300) {
    ASSERT_TRUE(node);
    server->Fault({{"kind", "delay"}, {"path", "/kavro.api.Api/Batch"}, {"count", holdMs}});
    auto corners = node->GetRectTransform()->GetWorldCorners();
    const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    for (int i = 0; i < 2; ++i) {
      engine::ui::EventSystem::Press(centre);
      engine::ui::EventSystem::Release(centre);
    }
    engine::MainLoop::Tick(1.0 / 60);
    EXPECT_TRUE(core::GameManager::ActionLocked()) << "the first tap's request is waiting";
    engine::ui::EventSystem::Press(centre);
    engine::ui::EventSystem::Release(centre);
    Settle();
  }
  // Frames until the navigator, the server calls and every lock are done (bounded).
  static void Settle() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int quiet = 0;
    while (quiet < 10 && std::chrono::steady_clock::now() < deadline) {
      engine::MainLoop::Tick(1.0 / 60);
      std::this_thread::yield();
      quiet = core::GameManager::IsLoading() || core::GameManager::ActionLocked() ? 0 : quiet + 1;
    }
  }

  virtual kavro::testing::DevServerProcess::Options ServerOptions() { return {}; }

  std::unique_ptr<FakeShell> shell;
  std::unique_ptr<kavro::testing::DevServerProcess> server;
  messages::Metadata sessionHeaders;

 private:
  static int& Counter() {
    static int n = 0;
    return n;
  }
  std::filesystem::path _root;
};

}  // namespace kavro::api::testing
