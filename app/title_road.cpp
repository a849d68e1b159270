/*
 * Runs the sign-in, the player sync and the master data sync as one coroutine, in that order, and
 * stops at the first step that fails. Progress lives in one status shared by the whole process,
 * which FailTitleRoad can change while the coroutine is suspended. The coroutine therefore reads
 * the status again after each await, and only a run that passes every check ends as Succeeded.
 */
#include "app/title_road.h"

#include "api/data_manager.h"
#include "base/log.h"

namespace kavro::app {
namespace {

struct Road {
  RoadStatus status = RoadStatus::NotStarted;
  std::string failure;
};

Road& R() {
  static Road road;
  return road;
}

// Rows of a list message: keyed lists count themselves (one of them is named Items).
template <class List>
size_t Count(const std::shared_ptr<List>& list) {
  // A list missing from the message counts as 0 rows.
  if (!list) return 0;
  // Chosen at compile time for each list type, so Items().size() is not even compiled for a keyed
  // list, whose Items may be no container.
  if constexpr (requires { list->Count(); }) {
    return static_cast<size_t>(list->Count());
  } else {
    return list->Items().size();
  }
}

}  // namespace

RoadStatus TitleRoadStatus() { return R().status; }
const std::string& TitleRoadFailure() { return R().failure; }

void FailTitleRoad(std::string reason) {
  // A repeated failure returns before the log as well, so one failed road logs one reason. Any
  // other status, Succeeded included, can still turn into Failed.
  if (R().status == RoadStatus::Failed) return;
  R().status = RoadStatus::Failed;
  R().failure = std::move(reason);
  base::LogError("kavro-client: title: " + R().failure);
}

void ResetTitleRoad() { R() = Road{}; }

engine::Task<void> RunTitleRoad() {
  using api::DataManager;
  R().status = RoadStatus::Running;
  bool registered = DataManager::IsLogin();
  base::LogInfo(std::string("kavro-client: title: ") + (registered ? "logging in with the stored account" : "registering"));
  std::shared_ptr<api::Api::ApiClient> client;
  if (registered) {
    client = co_await DataManager::Login();
  } else {
    client = co_await DataManager::CreateUser();
  }
  // Comes before the check of the result: a failure reported during the await has already set its
  // reason. Without this check the road would carry on and the last line could overwrite Failed
  // with Succeeded.
  if (R().status == RoadStatus::Failed) co_return;
  if (!client) {
    FailTitleRoad("no session was opened");
    co_return;
  }
  bool user = co_await DataManager::SyncUserAllAsync();
  if (R().status == RoadStatus::Failed) co_return;
  if (!user) {
    FailTitleRoad("the player's state did not sync");
    co_return;
  }
  bool master = co_await DataManager::SyncMasterAllAsync();
  if (R().status == RoadStatus::Failed) co_return;
  if (!master) {
    FailTitleRoad("the master data did not sync");
    co_return;
  }
  base::LogInfo("kavro-client: synced " + SyncedSummary());
  R().status = RoadStatus::Succeeded;
}

std::string SyncedSummary() {
  using api::DataManager;
  auto user = DataManager::User();
  auto master = DataManager::Master();
  const auto& store = api::GrpcUtil::RpcResult();
  // Absent parts are left out or shown as 0: id 7 with no user, store or master gives "user 7;
  // master version 0, struct version 0".
  std::string s = "user " + std::to_string(DataManager::GetId());
  if (user) {
    s += ": admirals " + std::to_string(Count(user->Admirals())) + ", battlearks " +
         std::to_string(Count(user->Battlearks())) + ", decks " + std::to_string(Count(user->Decks())) +
         ", config entries " + std::to_string(user->Config() ? user->Config()->Items().size() : 0) + ", stages " +
         std::to_string(Count(user->Stage())) + ", voices " + std::to_string(Count(user->Voice()));
    if (user->Profile()) s += ", level " + std::to_string(user->Profile()->Level());
  }
  s += "; master version " + std::to_string(store ? store->MasterVersion() : 0) + ", struct version " +
       std::to_string(store ? store->StructVersion() : 0);
  if (master) {
    s += ": admirals " + std::to_string(Count(master->Admirals())) + ", battlearks " +
         std::to_string(Count(master->Battlearks())) + ", stages " + std::to_string(Count(master->Stages())) +
         ", items " + std::to_string(Count(master->Items())) + ", bundles " + std::to_string(Count(master->Bundle()));
  }
  return s;
}

}  // namespace kavro::app
