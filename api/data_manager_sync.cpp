// The full syncs of the player's state and the master data.
#include <exception>
#include <string>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "api/kavro_error.h"
#include "api/post_invoker.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "engine/task/awaiters.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"

namespace kavro::api {
namespace {

using Calls = Api::ApiClient::BatchCalls;

// An unregistered device goes to the title screen, unless the title is what is being brought
// in: asking for it again from its own load would repeat the change for ever.
engine::Task<void> ToTitle() {
  auto next = core::GameManager::NextState();
  if (next && next->Name() == core::GameManager::kTitleSceneName) co_return;
  std::string title(core::GameManager::kTitleSceneName);
  co_await core::GameManager::ChangeScene(title, nullptr, core::GameManager::LoadingType::Fast, true);
}

// Registered and connected; false when the sync cannot go on.
engine::Task<bool> EnsureSession() {
  if (!DataManager::IsLogin()) {
    co_await ToTitle();
    co_return false;
  }
  if (DataManager::IsConnected()) co_return true;
  // Not inside a short-circuit condition: the compiler mishandles awaits there.
  auto client = co_await DataManager::Login();
  co_return client != nullptr;
}

}  // namespace

engine::Task<bool> DataManager::SyncUserAllAsync(bool force) {
  if (!force && !IsUserUpdated()) co_return true;
  const bool session = co_await EnsureSession();
  if (!session) co_return false;
  std::exception_ptr escaped;
  try {
    // Batch functions are named locals: temporaries of an await expression are destroyed twice.
    BatchFunction reads = [](Api::ApiClient& c) {
      wkt::Empty e;
      return Calls{c.GetBackupAsync(e),         c.GetUserAdmiralsAsync(e),  c.GetUserBattlearksAsync(e),
                   c.GetUserConfigAsync(e),     c.GetUserDecksAsync(e),     c.GetUserFriendAsync(e),
                   c.GetUserInventoryAsync(e),  c.GetUserMissionAsync(e),   c.GetUserProfileAsync(e),
                   c.GetUserShipbuildingProgressAsync(e), c.GetUserShopAsync(e), c.GetUserStageAsync(e),
                   c.GetUserStageCountAsync(e), c.GetUserTarotAsync(e),     c.GetUserUnlockAsync(e),
                   c.GetUserUserAsync(e),       c.GetUserVoiceAsync(e)};
    };
    auto all = co_await OnBatchAsync(reads);
    if (!all) co_return false;
    co_await engine::DelayRealtime(100);
    BatchFunction loginBonus = [](Api::ApiClient& c) { return Calls{c.GetUserLoginBonusAsync(wkt::Empty())}; };
    auto bonus = co_await OnBatchAsync(loginBonus);
    if (!bonus) co_return false;
  } catch (const CallStatusError&) {
    escaped = std::current_exception();
  }
  if (escaped) {
    // Published for the layouts, but the sync did not complete: the next screen tries again.
    core::Debug::LogWarning("Sync User\n" + DescribeFailure(escaped));
    core::binding::DataBinding::Set("User", User(), true);
    co_return false;
  }
  SetIsUserUpdated(false);
  core::binding::DataBinding::Set("User", User(), true);
  co_return true;
}

engine::Task<bool> DataManager::SyncMasterAllAsync(bool force) {
  if (!force) {
    const auto& store = GrpcUtil::RpcResult();
    if (store && store->MasterVersion() == MasterVersion()) co_return true;
  }
  const bool session = co_await EnsureSession();
  if (!session) co_return false;
  if (auto store = GrpcUtil::RpcResult()) {
    auto master = co_await GetMaster(store->MasterVersion());
    if (!master) {
      core::Debug::LogError("Master Data Error");
      const bool retry = co_await ErrorHandling::Call(ErrorHandling::Type::QuitOrRetry, -1);
      if (retry) {
        DropChannel();
        co_return co_await SyncMasterAllAsync(force);
      }
      co_return false;
    }
    GrpcUtil::Update(store->Master(), [store](std::shared_ptr<types::master::All> m) { store->SetMaster(std::move(m)); },
                     master);
    SetMasterVersion(store->MasterVersion());
  }
  std::exception_ptr escaped;
  try {
    // A failed bundle batch has shown its own dialogs and does not stop the sync.
    BatchFunction bundles = [](Api::ApiClient& c) { return Calls{c.GetMasterBundleAsync(wkt::Empty())}; };
    co_await OnBatchAsync(bundles);
  } catch (const CallStatusError&) {
    escaped = std::current_exception();
  }
  core::binding::DataBinding::Set("Master", Master(), true);
  if (escaped) {
    core::Debug::LogWarning("Sync Master\n" + DescribeFailure(escaped));
    co_return false;
  }
  co_return true;
}

engine::Task<std::shared_ptr<types::master::All>> DataManager::GetMaster(int32_t masterVersion) {
  std::string url = StorageUrl("master/" + MasterUrl() + "/" + std::to_string(masterVersion) + "/data");
  engine::platform::HttpResponse reply = co_await HttpGetAsync(std::move(url));
  if (!reply.Replied() || reply.IsHttpError()) co_return nullptr;
  co_return types::master::All::Parse(reply.body);
}

}  // namespace kavro::api
