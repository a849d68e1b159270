/*
 * Keeps the session's state in one place and connects the data layer to it. Accessors work on a
 * single static State whose config, channel and HTTP client are made on first use; the chosen
 * environment decides the endpoint, the master folder and the names of the login keys. User and
 * master data are not held here but read from GrpcUtil's result store. InstallDataSources hands
 * the data layer an object that answers from all of these and sends queued voice unlocks as a
 * batch.
 */
#include "api/data_manager.h"

#include <charconv>
#include <functional>
#include <optional>

#include "api/error_handling.h"
#include "api/server_clock.h"
#include "base/log.h"
#include "base/reset_registry.h"
#include "battle/master_battle_data.h"
#include "battle/skill/battle_skill_util.h"
#include "data/data_context.h"
#include "engine/content/content_system.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/device.h"
#include "engine/platform/http_client.h"
#include "engine/platform/preference_store.h"
#include "engine/task/when_all.h"
#include "framework/debug.h"
#include "framework/storage_failure.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api {
namespace {

using engine::platform::PreferenceStore;

// The defaults of isUserUpdated and masterVersion are repeated in Reset; a change to one has to be
// made in the other.
struct State {
  // The session's HTTP client: its completions go to the main loop; a reset joins its thread.
  std::unique_ptr<engine::platform::HttpClient> http;
  std::optional<ServerConfig> config;
  std::shared_ptr<const Channel> channel;
  std::shared_ptr<Api::ApiClient> client;
  bool isUserUpdated = true;
  int32_t masterVersion = -1;
  types::ErrorCode lastBatchErrorCode = types::ErrorCode::Ok;
};

State& S() {
  // Created on first use, so it does not depend on the order in which static objects of other
  // files are initialized.
  static State state;
  return state;
}

const ServerEnvironment& Current() { return DataManager::Config().Get(DataManager::API_ENV()); }

// A write the device cannot store is told to the player and thrown on: its caller keeps what
// it could not store and logs it.
void Told(const std::function<void()>& write) {
  // Only StorageError is told to the player; other exceptions pass straight through. The bare
  // throw keeps the original exception for the caller.
  try {
    write();
  } catch (const engine::platform::StorageError&) {
    core::StorageFailure::Tell();
    throw;
  }
}

}  // namespace

std::string DataManager::API_ENV() {
  // A stored choice wins over the config's default, even if the config has changed since.
  if (PreferenceStore::HasKey("API_ENV")) return PreferenceStore::GetString("API_ENV");
  return Config().defaultEnvironment;
}

void DataManager::SetAPI_ENV(std::string_view name) {
  // Changes the stored name only. A channel already built keeps its old target until DropChannel,
  // SetConfig or a reset clears it.
  PreferenceStore::SetString("API_ENV", name, PreferenceStore::IfNotStored::KeepForThisRun);
}

std::string DataManager::ChannelTarget() { return Current().endpoint; }
std::string DataManager::MasterUrl() { return Current().folder; }
std::string DataManager::StorageUrl(std::string_view path) { return Config().storageBase + std::string(path); }
// The environment's name is part of the key, so each environment has its own login: with "dev"
// chosen the id is under API_USER_ID_dev.
std::string DataManager::API_USER_ID() { return "API_USER_ID_" + API_ENV(); }
std::string DataManager::API_AUTH_KEY() { return "API_AUTH_KEY_" + API_ENV(); }

std::shared_ptr<const Channel> DataManager::GetChannel() {
  // Built once and then shared, so the endpoint is read and logged only when there is no channel.
  if (!S().channel) {
    S().channel = std::make_shared<const Channel>(Channel{ChannelTarget()});
    core::Debug::Log("api: server endpoint " + DescribeEndpoint());
  }
  return S().channel;
}

void DataManager::DropChannel() { S().channel = nullptr; }

std::shared_ptr<PostInvoker> DataManager::postInvoker() { return std::make_shared<PostInvoker>(GetChannel()); }

int64_t DataManager::GetId() {
  std::string text = PreferenceStore::GetString(API_USER_ID());
  int64_t id = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
  // The whole text has to be a number that fits: "42" gives 42, while "42x", an empty text or an
  // overflow gives 0. Callers have to read 0 as no usable id.
  return ec == std::errc() && end == text.data() + text.size() ? id : 0;
}

bool DataManager::IsLogin() {
  // Looks only for both keys of the current environment and not at their values; switching the
  // environment can change the answer.
  return PreferenceStore::HasKey(API_USER_ID()) && PreferenceStore::HasKey(API_AUTH_KEY());
}

bool DataManager::IsConnected() { return S().client != nullptr; }
const std::shared_ptr<Api::ApiClient>& DataManager::Client() { return S().client; }
void DataManager::SetClient(std::shared_ptr<Api::ApiClient> client) { S().client = std::move(client); }

std::shared_ptr<types::user::All> DataManager::User() {
  const auto& store = GrpcUtil::RpcResult();
  // Null before the first result is stored and also while the store has no user part, so callers
  // must check.
  return store ? store->User() : nullptr;
}

std::shared_ptr<types::master::All> DataManager::Master() {
  const auto& store = GrpcUtil::RpcResult();
  return store ? store->Master() : nullptr;
}

// Ends the session but keeps the config, the HTTP client and the last batch error code; ResetAll
// drops those too.
void DataManager::Reset() {
  S().client = nullptr;
  S().channel = nullptr;
  S().isUserUpdated = true;
  S().masterVersion = -1;
}

bool DataManager::IsUserUpdated() { return S().isUserUpdated; }
void DataManager::SetIsUserUpdated(bool value) { S().isUserUpdated = value; }
int32_t DataManager::MasterVersion() { return S().masterVersion; }
void DataManager::SetMasterVersion(int32_t value) { S().masterVersion = value; }

const ServerConfig& DataManager::Config() {
  // Loaded on first use. A reference from here must not be kept across SetConfig or ResetAll,
  // which replace the object behind it.
  if (!S().config) S().config = ServerConfig::Load();
  return *S().config;
}

void DataManager::SetConfig(ServerConfig config) {
  S().config = std::move(config);
  // The channel was built from the old config's endpoint; clearing it makes the next GetChannel
  // use the new one.
  S().channel = nullptr;
}

std::string DataManager::DescribeEndpoint() {
  const ServerEnvironment& e = Current();
  return e.scheme + e.endpoint + " (" + e.name + ")";
}

std::vector<std::function<void()>>& DataManager::PreferenceReloaders() {
  // Kept outside State, so ResetAll does not remove the registered functions.
  static std::vector<std::function<void()>> reloaders;
  return reloaders;
}

types::ErrorCode DataManager::LastBatchErrorCode() { return S().lastBatchErrorCode; }
void DataManager::SetLastBatchErrorCode(types::ErrorCode code) { S().lastBatchErrorCode = code; }

void DataManager::ResetAll() {
  // The client goes first: its thread ends before anything it could still post to changes.
  S().http.reset();
  // Replacing the whole State also empties the config, so the next Config call loads it again.
  S() = State{};
}

engine::platform::HttpClient& DataManager::Http() {
  if (!S().http) {
    // Completions are posted to the main loop rather than run on the client's thread, so they can
    // touch session state without locks.
    S().http = std::make_unique<engine::platform::HttpClient>(
        [](std::function<void()> work) { engine::MainLoop::Post(std::move(work)); });
  }
  return *S().http;
}

namespace {

// What the data layer reads from the store, the server session, the content system, the
// platform and the battle engine.
class ClientDataSources : public data::DataSources {
 public:
  std::shared_ptr<types::master::All> Master() override { return DataManager::Master(); }
  std::shared_ptr<types::user::All> User() override { return DataManager::User(); }
  base::DateTime ServerTime() override { return ServerClock::GetServerTime(); }
  void Report(base::Level level, std::string_view message) override {
    // Every level other than a warning is logged as an error.
    if (level == base::Level::kWarning) {
      core::Debug::LogWarning(message);
    } else {
      core::Debug::LogError(message);
    }
  }
  bool AudioClipExists(const std::string& address) override {
    return engine::content::ContentSystem::Exists(address, engine::media::AssetType::AudioClip);
  }
  void UnexpectedError(int32_t errorCode) override {
    // The caller does not wait for the dialog; the task is let go and runs on by itself.
    engine::Forget(ErrorHandling::Call(ErrorHandling::Type::UnexpectedError, errorCode));
  }
  std::optional<std::string> GetPreference(const std::string& key) override {
    using engine::platform::PreferenceStore;
    // Checked first so that a missing key stays distinct from a stored empty string.
    if (!PreferenceStore::HasKey(key)) return std::nullopt;
    return PreferenceStore::GetString(key);
  }
  // A write the device cannot store throws once the player has been told.
  void SetPreference(const std::string& key, const std::string& value) override {
    Told([&] { engine::platform::PreferenceStore::SetString(key, value); });
  }
  void DeletePreference(const std::string& key) override {
    Told([&] { engine::platform::PreferenceStore::DeleteKey(key); });
  }
  engine::Task<bool> UnlockVoices(std::function<VoiceList()> voices) override {
    // Named, not a temporary of the co_await expression (GCC 12 frees those too early).
    DataManager::BatchFunction calls = [voices = std::move(voices)](Api::ApiClient& client) {
      Api::ApiClient::BatchCalls out;
      // The list is fetched when the batch function runs, so each run sends the queue as it stands
      // at that moment, one call per entry.
      for (const auto& voice : voices()) out.push_back(client.ActionUnlockVoiceAsync(*voice));
      return out;
    };
    return SentAll(DataManager::OnBatchAsync(std::move(calls)));
  }
  // The master skill rows' texts are the battle engine's.
  std::optional<std::string> SkillTargetText(const types::master::Skill& skill) override {
    return battle_system::BattleSkillUtil::TargetText(skill, _master, _host);
  }
  std::optional<std::string> SkillDisplayParamText(const types::master::Skill& skill, int32_t level,
                                                   int32_t index) override {
    return battle_system::BattleSkillUtil::DisplayParamText(skill, level, index, _master, _host);
  }
  int32_t ActiveDeckTotalValue() override { return types::user::Deck::ActiveDeckTotalValue(); }
  std::string Culture() override { return engine::platform::DeviceInfo::Culture(); }

 private:
  // Turns the outcome into the answer the queue needs: a null result, as from a stop at the
  // version gate, becomes false and the lines are kept. A failed batch is not turned into false;
  // its exception goes on to the awaiting caller.
  static engine::Task<bool> SentAll(engine::Task<std::shared_ptr<types::RpcResult>> batch) {
    auto result = co_await batch;
    co_return result != nullptr;
  }

  // What the battle engine's skill texts read outside a battle: the current master, and a host
  // that reports their warnings as the data layer does.
  struct Host : battle_system::IBattleHost {
    void LogWarning(std::string_view text) override { data::DataContext::LogWarning(text); }
  } _host;
  // Given as a function, so the master is looked up when asked for and not fixed at the moment
  // this object is built.
  battle_system::MasterBattleData _master{
      [] { return std::shared_ptr<const types::master::All>(data::DataContext::Master()); }};
};

}  // namespace

void DataManager::InstallDataSources() {
  // The data layer gets a bare pointer, so the object has to live on after this call. Installing
  // again passes the same one.
  static ClientDataSources sources;
  data::SetDataSources(&sources);
}

}  // namespace kavro::api

// Static state this file owns, reset by the test environment after each test.
namespace {
// Runs ResetAll rather than Reset, so a config or HTTP client set up by one test does not reach
// the next.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Api, "DataManager", [] { ::kavro::api::DataManager::ResetAll(); });
}  // namespace
