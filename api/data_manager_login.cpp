// Registration, session opening and account transfer.
#include <exception>
#include <string>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "engine/platform/preference_store.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/storage_failure.h"
#include "kavro/types/login.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api {
namespace {

using engine::platform::PreferenceStore;

// Used for the log only; something thrown that is not a std::exception has no message to read and
// gets the fixed text.
std::string MessageOf(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

engine::Task<std::shared_ptr<Api::ApiClient>> DataManager::CreateSession(std::shared_ptr<LoginApi::LoginApiClient> login,
                                                                         std::shared_ptr<types::Auth> auth) {
  std::exception_ptr failure;
  try {
    // Changes the caller's object, which a retry passes in again.
    auth->SetOs(types::OS::Android);
    auto session = login->CreateSession(
        *auth, messages::Metadata{{"version", std::to_string(Api::ApiClient::kStructVersion)}});
    // A new session starts from an empty store: no user part, no master part.
    auto store = std::make_shared<types::RpcResult>();
    store->SetMasterVersion(session->MasterVersion());
    store->SetStructVersion(session->StructVersion());
    store->SetTime(session->Time());
    // Replaces the whole store, so a re-login in the middle of a run also drops the user and
    // master parts held until then; the full syncs have to fill them again.
    GrpcUtil::SetRpcResult(std::move(store));
    core::Analytics::Login();
    // From here on IsConnected() is true. It comes after the server's answer, so a refused session
    // sets no client.
    SetClient(std::make_shared<Api::ApiClient>(
        postInvoker(),
        messages::Metadata{{"user_id", std::to_string(session->UserId())}, {"session_key", session->SessionKey()}}));
    core::Analytics::SetUserId(std::to_string(auth->UserId()));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    core::Debug::LogWarning(MessageOf(failure));
    const bool retry = co_await ErrorHandling::Call(ErrorHandling::Type::Default, -1);
    if (retry) {
      Reset();
      // The result is not needed here, because a successful nested call has already set the client
      // that the last line reads.
      co_await CreateSession(login, auth);
    }
  }
  // Read from the shared state so that it covers both the first attempt and a retry; null when no
  // client is set.
  co_return Client();
}

engine::Task<std::shared_ptr<Api::ApiClient>> DataManager::CreateUser() {
  std::shared_ptr<LoginApi::LoginApiClient> login;
  std::shared_ptr<types::Auth> auth;
  std::exception_ptr failure;
  try {
    types::login::UserParam param;
    param.SetName(Config().defaultPlayerName);
    login = std::make_shared<LoginApi::LoginApiClient>(postInvoker());
    auth = login->CreateUser(param);
    // Stored before the session is opened: if CreateSession then fails, a later Login can still
    // use the new account. A storage error lands in the same catch as a server error.
    PreferenceStore::SetString(API_USER_ID(), std::to_string(auth->UserId()));
    PreferenceStore::SetString(API_AUTH_KEY(), auth->AuthKey());
    PreferenceStore::Save();
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    core::Debug::LogWarning(MessageOf(failure));
    // Credentials the device cannot store are its storage's failure, not the server's.
    const auto cause = core::StorageFailure::Is(failure) ? ErrorHandling::Cause::Storage : ErrorHandling::Cause::Server;
    const bool retry = co_await ErrorHandling::Call(ErrorHandling::Type::Default, -1, cause);
    if (retry) {
      Reset();
      // Runs the whole registration again, server call included.
      co_return co_await CreateUser();
    }
    co_return nullptr;
  }
  // Outside the try block, since CreateSession handles its failures with its own dialog.
  co_return co_await CreateSession(login, auth);
}

engine::Task<std::shared_ptr<Api::ApiClient>> DataManager::Login() {
  auto auth = std::make_shared<types::Auth>();
  // Credentials are not checked here; with no id stored the request carries user id 0.
  auth->SetUserId(GetId());
  auth->SetAuthKey(PreferenceStore::GetString(API_AUTH_KEY()));
  auto login = std::make_shared<LoginApi::LoginApiClient>(postInvoker());
  co_return co_await CreateSession(login, auth);
}

engine::Task<types::login::RestoreStatus> DataManager::RestoreUser(const types::login::RestoreRequest& request) {
  using types::login::RestoreStatus;
  try {
    LoginApi::LoginApiClient login(postInvoker());
    auto answer = login.ActionRestore(request);
    if (answer->Status() == RestoreStatus::Success) {
      // Read before DeleteAll, which removes this preference too. Afterwards API_ENV() would fall
      // back to the default, and the new credentials would go under the wrong environment's keys.
      std::string env = API_ENV();
      PreferenceStore::DeleteAll();
      PreferenceStore::SetString("API_ENV", env);
      PreferenceStore::SetString("API_USER_ID_" + env, std::to_string(answer->UserId()));
      PreferenceStore::SetString("API_AUTH_KEY_" + env, answer->AuthKey());
      PreferenceStore::Save();
      // Reset leaves the store alone, so the previous account's user part has to be removed here.
      // The master part stays.
      if (const auto& store = GrpcUtil::RpcResult()) store->SetUser(nullptr);
      Reset();
      // Services that keep preferences in memory read them again.
      for (const auto& reload : PreferenceReloaders()) reload();
    }
    // A refusal returns the server's status with preferences and session untouched.
    co_return answer->Status();
  } catch (...) {
  }
  // Reached only through an exception, which is reported as a status and never as a dialog.
  co_return RestoreStatus::Internal;
}

}  // namespace kavro::api
