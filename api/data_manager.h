// The session facade: environment, credentials, connection target and session client.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <string>
#include <string_view>

#include "api/grpc_util.h"
#include "api/post_invoker.h"
#include "api/server_config.h"
#include "engine/task/task.h"
#include "kavro/api.msg.h"
#include "kavro/types/login.msg_fwd.h"
#include "kavro/types/types.msg_fwd.h"

namespace kavro::api {

// Static facade; its state is one object that ResetAll replaces. Main thread only.
class DataManager {
 public:
  // The preference "API_ENV", or the configured default ("PROD" built in).
  static std::string API_ENV();
  // Holds for this run when the device cannot store it; the StorageError is thrown.
  static void SetAPI_ENV(std::string_view name);

  // Endpoint and storage folder of the current environment; std::out_of_range for a name that
  // is not an environment.
  static std::string ChannelTarget();
  static std::string MasterUrl();
  // The storage base address followed by `path`.
  static std::string StorageUrl(std::string_view path);
  // Preference keys of the current environment's credentials.
  static std::string API_USER_ID();
  static std::string API_AUTH_KEY();

  // The cached connection target, made on first use.
  static std::shared_ptr<const Channel> GetChannel();
  // Drops the cached connection target; sessions made afterwards get a new one.
  static void DropChannel();
  // A new invoker over GetChannel() on every call.
  static std::shared_ptr<PostInvoker> postInvoker();

  static types::OS GetOS() { return types::OS::Android; }
  // The stored user id of the current environment; 0 when none (or not a number).
  static int64_t GetId();
  // Both credentials of the current environment are stored.
  static bool IsLogin();
  // A session client is set.
  static bool IsConnected();
  static const std::shared_ptr<Api::ApiClient>& Client();
  static void SetClient(std::shared_ptr<Api::ApiClient> client);

  // The store's user and master parts (live, not copies); null while the store is empty.
  static std::shared_ptr<types::user::All> User();
  static std::shared_ptr<types::master::All> Master();

  // Forgets the session: client, channel and sync markers. Leaves the store and preferences.
  static void Reset();

  // Sync markers of the full syncs.
  static bool IsUserUpdated();
  static void SetIsUserUpdated(bool value);
  static int32_t MasterVersion();
  static void SetMasterVersion(int32_t value);

  // The server configuration, loaded on first use (ServerConfig::Load; its failures are
  // thrown, never replaced by defaults).
  static const ServerConfig& Config();
  static void SetConfig(ServerConfig config);
  // "<scheme><endpoint> (<environment>)" of the current environment.
  static std::string DescribeEndpoint();

  // Points the data layer's sources at the store's parts and the server clock, and its skill
  // texts at the battle engine's. Called at boot.
  static void InstallDataSources();

  // --- The batch entry and its failure policy.
  using BatchFunction = Api::ApiClient::BatchFunction;
  // One batch on the session client: the whole store after a successful merge, or null. The
  // first failure is retried once without a dialog; later ones end in a dialog and null.
  static engine::Task<std::shared_ptr<types::RpcResult>> OnBatchAsync(
      BatchFunction f, std::optional<messages::Metadata> headers = std::nullopt, int exceptionCount = 0);
  // The server's error code of the last batch that OnBatchAsync sent (Ok when it succeeded or
  // failed otherwise), so that a caller can tell a rejected input from other failures.
  static types::ErrorCode LastBatchErrorCode();
  static void SetLastBatchErrorCode(types::ErrorCode code);
  static engine::Task<std::shared_ptr<types::RpcResult>> OnBatchAsyncException(
      std::exception_ptr failure, BatchFunction f, std::optional<messages::Metadata> headers, int exceptionCount);

  // --- Registration, session opening, account transfer (blocking login calls).
  static engine::Task<std::shared_ptr<Api::ApiClient>> CreateUser();
  static engine::Task<std::shared_ptr<Api::ApiClient>> CreateSession(std::shared_ptr<LoginApi::LoginApiClient> login,
                                                                     std::shared_ptr<types::Auth> auth);
  static engine::Task<std::shared_ptr<Api::ApiClient>> Login();
  static engine::Task<types::login::RestoreStatus> RestoreUser(const types::login::RestoreRequest& request);

  // --- Full syncs.
  static engine::Task<bool> SyncUserAllAsync(bool force = false);
  static engine::Task<bool> SyncMasterAllAsync(bool force = false);
  // The master data file of the current environment and that version; null on a network
  // error or an HTTP error status. A body that does not parse fails the task.
  static engine::Task<std::shared_ptr<types::master::All>> GetMaster(int32_t masterVersion);

  // Run after an account transfer deleted every preference: services that keep preference
  // values in memory register a reload here.
  static std::vector<std::function<void()>>& PreferenceReloaders();

  // Drops the whole state, configuration included. For tests.
  static void ResetAll();
  // The HTTP client of the session state (created on first use, its thread joined by ResetAll).
  static engine::platform::HttpClient& Http();
};

}  // namespace kavro::api
