// The title leg: a registered device taps start, logs in, syncs, is routed to "Home" and sends
// the voice unlocks an earlier run left.
#include <functional>

#include "api/data_manager.h"
#include "app/road.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/core/node.h"
#include "engine/platform/preference_store.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "kavro/types/rpc.msg.h"
#include "shell/game_scene.h"

namespace kavro::app {
namespace {

using api::DataManager;
using api::types::user::AdmiralVoiceUnlockManager;

bool g_registered = false;

// Rows of a list message: keyed lists count themselves (one of them is named Items).
template <class List>
size_t Count(const std::shared_ptr<List>& list) {
  if (!list) return 0;
  if constexpr (requires { list->Count(); }) {
    return static_cast<size_t>(list->Count());
  } else {
    return list->Items().size();
  }
}

// Counts and versions of the synced state; no credentials.
std::string SyncedSummary() {
  auto user = DataManager::User();
  auto master = DataManager::Master();
  const auto& store = api::GrpcUtil::RpcResult();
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

// The device as a returning player's: credentials the server knows, no session yet, and one
// voice unlock reserved but not sent.
engine::Task<void> RegisterDevice() {
  if (!DataManager::IsLogin()) {
    auto client = co_await DataManager::CreateUser();
    if (!client) {
      Road::Fail("title: the device could not be registered");
      co_return;
    }
    DataManager::Reset();
  }
  engine::platform::PreferenceStore::SetString(
      AdmiralVoiceUnlockManager::DATA_KEY,
      R"({"AdmiralVoiceCollection":[{"AdmiralId":1,"NormalVoices":[{"Type":1,"No":2}]}]})");
  g_registered = true;
}

// The player's stamina as the shell's clock left it, and the shell's new-day flag.
std::string ShellSummary() {
  auto* shell = scenes::game::GameScene::Instance;
  auto user = DataManager::User();
  const auto& profile = user ? user->Profile() : nullptr;
  std::string s = "stamina ";
  s += profile ? std::to_string(profile->Stamina()) + "/" + std::to_string(profile->MaxStamina()) : "-";
  s += ", new day ";
  s += shell ? (shell->NeedToInformationDisplay ? "true" : "false") : "-";
  return s;
}

// Boxes shown under the shell's two layers.
int OpenBoxCount() {
  auto* shell = scenes::game::GameScene::Instance;
  if (!shell) return 0;
  int count = 0;
  for (const auto& layer : {shell->DialogBoxs, shell->ErrorDialogBoxs}) {
    if (engine::Node* node = layer.Get()) {
      count += static_cast<int>(node->GetComponentsInChildren<controls::dialogbox::DialogBox>(false).size());
    }
  }
  return count;
}

std::string TextAt(const std::string& path) {
  engine::Node* node = Road::Find(path);
  auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
  return text ? text->text : "(none)";
}

}  // namespace

void AddTitleLeg(const std::function<void(Road::Leg&)>& whileLoading) {
  g_registered = false;
  const std::string ui = "Title/TitleScene/UI/";
  Road::Leg leg = Road::AddLeg("title");
  leg.Do("register the device", [] { engine::Forget(RegisterDevice()); })
      .Until("the registered device", [] { return g_registered; })
      .Screen("Title")
      .Until("the title after its splash", [ui] { return Road::Find(ui + "StartButton") != nullptr; }, Road::kNodeBound)
      .Print("id", [ui] { return TextAt(ui + "IdText"); })
      .Print("version", [ui] { return TextAt(ui + "VersionText"); })
      .Send(ui + "StartButton")
      // The home screen's content is not on the device yet.
      .Answer("ダウンロード");
  if (whileLoading) whileLoading(leg);
  leg.Screen("Home")
      .Print("synced", SyncedSummary)
      .Print("shell", ShellSummary)
      .Until("no box open", [] { return OpenBoxCount() == 0; })
      .Until("the voice retry", [] { return !engine::platform::PreferenceStore::HasKey(AdmiralVoiceUnlockManager::DATA_KEY); });
}

}  // namespace kavro::app
