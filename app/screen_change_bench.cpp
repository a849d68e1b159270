// What a player waits for between screens: each screen opened from Home through the navigator
// (Home itself from another screen) on the running client, against the devserver in this
// process answering each request at once, until the screen is idle (shown, its change done,
// no input lock, its binders rebuilt); and its first idle frame afterwards.
//
// BM_ScreenChange/<screen> is the main thread's CPU time of the change's frames (virtual clock,
// 60 per second) less the time the stand-in server spent answering; BM_IdleFrame/<screen> the
// CPU time of the first frame once the screen is idle.
#include <benchmark/benchmark.h>
#include <time.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/boot.h"
#include "app/road.h"
#include "binding/data_binding.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "engine/platform/http_local_server.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "local_server.h"

namespace {

using core::GameManager;
using engine::platform::HttpRequest;
using engine::platform::HttpResponse;

// The screens a player opens from Home with no data, as its buttons and menu do; the others
// need a unit, a stage or a request's result to open.
const std::vector<std::string> kScreens = {
    "AdmiralBox",   "BattlearkBox", "AdmiralRoom",      "AdmiralVoice", "Profile",       "SupportUnit",
    "Friend",       "Mission",      "PresentBox",       "KavroRoom",    "AdmiralLounge", "Shop",
    "Gacha",        "Shipyard",     "ShipBuilding",     "Progress",     "BuildUp",       "ShipEvolution",
    "Dismantle",    "TrainingRoomTop", "PowerUp",       "Evolution",    "Awaken",        "Skill",
    "Armament",     "BadgePowerUp", "Dismiss",          "FormationSupport"};

constexpr const char* kBaseUrl = "http://127.0.0.1:9";
constexpr int kFrameBound = 3000;
constexpr double kFrame = 1.0 / 60;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string Fixture(const std::string& name) { return std::string(KAVRO_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The client logged in as a player past the tutorial, on Home, its server in this process.
class Client {
 public:
  static Client& Get() {
    static Client* client = new Client();  // left to the process's end, as the client's own state is
    return *client;
  }

  // The navigator shows `screen`, its change is done, nothing holds the input lock and no
  // binder waits for its rebuild (the screen is filled in).
  static bool Idle(const std::string& screen) {
    auto current = GameManager::CurrentState();
    return current && current->Name() == screen && !GameManager::IsLoading() && !GameManager::ActionLocked() &&
           core::binding::DataBinding::QueuedCount() == 0;
  }

  // Frames until `screen` is idle; -1 past the bound.
  static int FramesUntilIdle(const std::string& screen) {
    for (int frames = 0; frames < kFrameBound; ++frames) {
      if (Idle(screen)) return frames;
      engine::MainLoop::Tick(kFrame);
    }
    return -1;
  }

  // Shows `screen` as a player goes there: Home by its change, any other from Home.
  static int Open(const std::string& screen) {
    if (screen == "Home") {
      engine::Forget(GameManager::ChangeScene("Home", nullptr, GameManager::LoadingType::Fast, true));
    } else {
      engine::Forget(GameManager::NextScene(screen, nullptr, GameManager::LoadingType::Fast));
    }
    return FramesUntilIdle(screen);
  }

  // Untimed: the screen a change to `screen` starts from.
  bool Before(const std::string& screen) {
    const std::string from = screen == "Home" ? "Mission" : "Home";
    if (!Idle(from) && Open(from) < 0) return false;
    // The requests recorded so far are dropped: the record grows with every request.
    _server.Answer({"POST", "/_control/reset", {}, "{}"});
    return true;
  }

  double ServerSeconds() const { return _serverSeconds; }
  const std::string& Failure() const { return _failure; }

 private:
  Client() : _server(ServerOptions()) {
    nlohmann::json config = {{"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "1"}};
    for (const char* key : {"TrainingRoomTop", "PowerUp", "Evolution", "Awaken", "SkillPowerUp", "Armament",
                            "BadgePowerUp", "Shipyard", "ShipBuilding", "ShipProgress", "BuildUp", "ShipEvolution"})
      config[std::string("System_Tutorial_") + key] = "1";
    _server.Answer({"POST", "/_control/user", {}, nlohmann::json{{"config", config}}.dump()});
    engine::platform::SetLocalServer([this](const HttpRequest& request) { return Answer(request); });
    engine::platform::WriteText(engine::platform::Paths::DataRoot() / "server.json",
                                std::string("{\"environment\": \"DEV\", \"storage\": \"") + kBaseUrl +
                                    "/\", \"environments\": {\"DEV\": {\"endpoint\": \"127.0.0.1:9\", "
                                    "\"scheme\": \"http://\"}}}");
    engine::Time::UseRealClock(false);
    kavro::app::Road::SetBuilder([] { kavro::app::AddTitleLeg(); });
    kavro::app::BootOptions boot;
    boot.road = true;
    kavro::app::Boot(boot);
    for (int frames = 0; frames < 20 * kFrameBound; ++frames) {
      auto status = kavro::app::Road::Status();
      if (status == kavro::app::RoadStatus::Failed) {
        _failure = "the login failed: " + kavro::app::Road::Failure();
        return;
      }
      if (status == kavro::app::RoadStatus::Succeeded) break;
      engine::MainLoop::Tick(kFrame);
    }
    if (FramesUntilIdle("Home") < 0) _failure = "Home did not settle after the login";
  }

  static local_devserver::Options ServerOptions() {
    local_devserver::Options o;
    o.userFixture = Fixture("user.textproto");
    o.masterFixture = Fixture("master.textproto");
    o.contentDir = Fixture("content");
    o.baseUrl = kBaseUrl;
    return o;
  }

  HttpResponse Answer(const HttpRequest& request) {
    const double start = ThreadSeconds();
    local_devserver::Request in;
    in.method = request.method;
    const size_t host = request.url.find("://");
    const size_t path = request.url.find('/', host == std::string::npos ? 0 : host + 3);
    in.path = path == std::string::npos ? "/" : request.url.substr(path);
    for (const auto& h : request.headers) in.headers.emplace_back(h.name, h.value);
    in.body = request.body;
    local_devserver::Reply reply = _server.Answer(in);
    HttpResponse out;
    out.status = reply.status;
    for (auto& [name, value] : reply.headers) out.headers.push_back({std::move(name), std::move(value)});
    out.body = std::move(reply.body);
    _serverSeconds += ThreadSeconds() - start;
    return out;
  }

  engine::platform::ScopedDataRoot _root;
  local_devserver::LocalServer _server;
  double _serverSeconds = 0;
  std::string _failure;
};

void BM_ScreenChange(benchmark::State& state, const std::string& screen) {
  Client& client = Client::Get();
  if (!client.Failure().empty()) {
    state.SkipWithError(client.Failure().c_str());
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    if (!client.Before(screen)) {
      state.SkipWithError("the screen to start from did not open");
      return;
    }
    const double server = client.ServerSeconds();
    const double start = ThreadSeconds();
    const int taken = Client::Open(screen);
    const double spent = ThreadSeconds() - start - (client.ServerSeconds() - server);
    if (taken < 0) {
      state.SkipWithError("the screen did not become idle");
      return;
    }
    frames = taken;
    state.SetIterationTime(spent);
  }
  state.counters["frames"] = frames;
}

void BM_IdleFrame(benchmark::State& state, const std::string& screen) {
  Client& client = Client::Get();
  if (!client.Failure().empty()) {
    state.SkipWithError(client.Failure().c_str());
    return;
  }
  for (auto _ : state) {
    if (!client.Before(screen) || Client::Open(screen) < 0) {
      state.SkipWithError("the screen did not become idle");
      return;
    }
    const double start = ThreadSeconds();
    engine::MainLoop::Tick(kFrame);
    state.SetIterationTime(ThreadSeconds() - start);
    if (!Client::Idle(screen)) {
      state.SkipWithError("the screen left its idle state");
      return;
    }
  }
}

[[maybe_unused]] const bool kRegistered = [] {
  std::vector<std::string> screens = kScreens;
  screens.push_back("Home");
  for (const std::string& screen : screens) {
    benchmark::RegisterBenchmark(("BM_ScreenChange/" + screen).c_str(), BM_ScreenChange, screen)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  for (const std::string& screen : screens) {
    // Each iteration is a whole change: a bound on their number keeps the run short.
    benchmark::RegisterBenchmark(("BM_IdleFrame/" + screen).c_str(), BM_IdleFrame, screen)
        ->UseManualTime()
        ->Iterations(30)
        ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
