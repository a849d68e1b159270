/*
 * Switches the API environment, wipes the device's user state, and drives the server calls that
 * bring a fresh account through the tutorial. Both account sequences pass the NonProduction check
 * and then share SetUpAccount, where the reset, the new user and the syncs come before the gacha,
 * deck and ship building batches. When it returns false, the caller ends the loading screen and
 * stays on the current scene. Environment changes and resets both end in Rebuild, so the data
 * manager and the shown id text change together.
 */
#include "debug/overlay/title_debug_option.h"

#include <array>
#include <vector>

#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/platform/preference_store.h"
#include "engine/reflect/value.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "framework/debug.h"
#include "framework/game_behaviour.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/notification_manager.h"
#include "framework/save_manager.h"
#include "framework/scene_data.h"
#include "framework/storage_failure.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/api.msg.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/title/title_texts.h"
#include "story/save_records.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using api::DataManager;
using engine::platform::PreferenceStore;
namespace user = api::types::user;

// The tutorial flags the sequences write, in order; the last one by the full skip only.
constexpr std::array<const char*, 14> kTutorialFlags = {
    "System_Tutorial_TrainingRoomTop", "System_Tutorial_PowerUp",      "System_Tutorial_SkillPowerUp",
    "System_Tutorial_BadgePowerUp",    "System_Tutorial_Evolution",    "System_Tutorial_Awaken",
    "System_Tutorial_Armament",        "System_Tutorial_Shipyard",     "System_Tutorial_ShipBuilding",
    "System_Tutorial_ShipProgress",    "System_Tutorial_ShipEvolution", "System_Tutorial_BuildUp",
    "System_Tutorial_Prologue",        "System_Tutorial_FirstBuildComplete"};

// The function is taken by value, so the coroutine frame owns it while the call is awaited and a
// caller can pass the same one again, as the double gacha start does. An empty result means the
// batch failed, and callers must test for it.
engine::Task<std::shared_ptr<api::types::RpcResult>> Batch(DataManager::BatchFunction call) {
  co_return co_await DataManager::OnBatchAsync(std::move(call));
}

// The first deck: admirals by list position 1, 0, 2, 3, 4 with the flagship in the second slot,
// battlearks 0, 4, 2, 3, 1; the sixth slot is the support's.
std::shared_ptr<user::Deck> FirstDeck(const std::vector<std::shared_ptr<user::Admiral>>& a,
                                      const std::vector<std::shared_ptr<user::Battleark>>& b) {
  // Positions 0 to 4 of both lists are read without a check, so each must hold at least five
  // entries; SetUpAccount tests that before it calls.
  auto deck = std::make_shared<user::Deck>();
  deck->SetDeckNo(1);
  deck->SetName("艦隊１");
  deck->SetAdmiral1(a[1]->Id());
  deck->SetAdmiral2(a[0]->Id());
  deck->SetAdmiral3(a[2]->Id());
  deck->SetAdmiral4(a[3]->Id());
  deck->SetAdmiral5(a[4]->Id());
  deck->SetAdmiral6(-1);
  deck->SetBattleark1(b[0]->Id());
  deck->SetBattleark2(b[4]->Id());
  deck->SetBattleark3(b[2]->Id());
  deck->SetBattleark4(b[3]->Id());
  deck->SetBattleark5(b[1]->Id());
  deck->SetBattleark6(-1);
  // The slot is counted from zero here: 1 means SetAdmiral2, which received a[0].
  deck->SetFlagShip(1);
  return deck;
}

}  // namespace

void TitleDebugOption::Awake() {
  // Passing the stored environment back through SetServerMode gives the buttons their first state,
  // with the one in use disabled.
  SetServerMode(DataManager::API_ENV());
  Rebuild();
}

void TitleDebugOption::Open() {
  if (DebugDialog) DebugDialog->Open();
}

void TitleDebugOption::ChangeServer(const std::string& environment) { SetServerMode(environment); }

void TitleDebugOption::SetServerMode(const std::string& environment) {
  const std::pair<const char*, engine::ui::Button*> buttons[] = {
      {"PROD", ServerProductionButton}, {"DEV", ServerDevelopmentButton}, {"DEV2", ServerDevelopment2Button},
      {"GAE", ServerGaeButton},         {"TOLVE", ServerTolveButton}};
  for (const auto& [name, button] : buttons) {
    // The button of the current environment is disabled and the rest are enabled. The comparison
    // is by text, since environment is a std::string, and a name outside the table, such as
    // "Local", leaves all five enabled.
    if (button) button->interactable = environment != name;
  }
  core::StorageFailure::Write("API_ENV", [&] { DataManager::SetAPI_ENV(environment); });
  // This has to follow the write, so that the id text is made for the new environment and not the
  // former one.
  Rebuild();
}

void TitleDebugOption::Rebuild() {
  // The data manager is reset before UserIdText runs, so the text shows the state after the reset.
  DataManager::Reset();
  core::binding::DataBinding::Set("UserId", engine::reflect::Value(title::UserIdText()), false);
}

void TitleDebugOption::ResetUser() {
  // The wipe happens only inside this callback, which is given to the OK button alone; the cancel
  // button carries no callback, so the stored data stays as it was.
  auto reset = engine::WhileAlive(this, [](TitleDebugOption* self) {
    self->_ResetUser();
    self->_resetOkMessageBox = core::OpenMessageBox(kResetDone, {core::MakeButton("閉じる")}, {.parent = self->Dialogs});
  });
  _resetMessageBox = core::OpenMessageBox(
      kResetQuestion, {core::MakeButton("キャンセル"), core::MakeButton("OK", reset)}, {.parent = Dialogs});
}

void TitleDebugOption::_ResetUser() {
  // The environment is read before DeleteAll removes it with everything else, then put back before
  // Save. With "DEV2" stored, the store ends up holding just API_ENV = "DEV2".
  const std::string environment = PreferenceStore::GetString("API_ENV");
  core::StorageFailure::Write("the user reset", [&] {
    PreferenceStore::DeleteAll();
    PreferenceStore::SetString("API_ENV", environment, PreferenceStore::IfNotStored::KeepForThisRun);
    PreferenceStore::Save();
  });
  adv::manager::SaveManager::DeleteAll();
  // Services that keep preferences in memory read the wiped store again.
  for (const auto& reload : DataManager::PreferenceReloaders()) reload();
  // This comes last, so that the id text is built after the preferences, the saves and the
  // services' own copies have dropped the old user.
  Rebuild();
}

engine::Task<void> TitleDebugOption::_CloseResetMessageBox() {
  if (_resetOkMessageBox) _resetOkMessageBox->Close();
  co_await engine::Delay(100);
  if (_resetMessageBox) _resetMessageBox->Close();
}

engine::Task<void> TitleDebugOption::ChangeScene(std::string address) {
  if (DebugDialog) DebugDialog->Close();
  co_await core::GameManager::NextScene(std::move(address), nullptr, core::GameManager::LoadingType::Fast);
}

engine::Task<void> TitleDebugOption::StopLoading() {
  // Without a game scene there is no shell to tell, and the task simply completes.
  if (core::GameBehaviour* shell = core::GameManager::GameScene()) co_await shell->OnLoadEnd();
}

engine::Task<bool> TitleDebugOption::SetUpAccount(bool skip) {
  if (DebugDialog) DebugDialog->Close();
  // The old user's keys must be gone before CreateUser makes the new account. The environment
  // survives the wipe, so the account is made on the server that was chosen.
  _ResetUser();
  // The early returns below leave loading started; both callers run StopLoading when they get
  // false, and a new caller must do the same.
  if (core::GameBehaviour* shell = core::GameManager::GameScene()) co_await shell->OnLoadStart();
  co_await DataManager::CreateUser();
  co_await DataManager::SyncMasterAllAsync(false);
  co_await DataManager::SyncUserAllAsync(false);

  auto gacha = std::make_shared<user::GachaRequest>();
  gacha->SetId(1);
  DataManager::BatchFunction start = [gacha](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionInitGachaStartAsync(*gacha)};
  };
  // The full skip sends the same start request twice and the battle run sends it once; either way
  // a single end call follows.
  for (int draw = 0; draw < (skip ? 2 : 1); ++draw) {
    const auto started = co_await Batch(start);
    if (!started) co_return false;
  }
  DataManager::BatchFunction end = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionInitGachaEndAsync(wkt::Empty())};
  };
  auto drawn = co_await Batch(end);
  if (!drawn) co_return false;

  // The gacha voice of every admiral drawn.
  auto voices = std::make_shared<std::vector<std::shared_ptr<user::Voice>>>();
  // This store comes from the gacha's end answer and serves twice: for the drawn items here and
  // for the deck's two lists further down.
  auto store = drawn->User();
  auto response = store ? store->UserApiResponse() : nullptr;
  if (response && response->Gacha()) {
    for (const auto& item : response->Gacha()->Items()) {
      // Items other than admirals get no voice. Admiral 1, battleark 2 and admiral 310 give two
      // voices, for 1 and 310; an admiral drawn twice would be listed twice.
      if (!item || item->GachaItemCase() != user::GachaItem::GachaItemOneofCase::AdmiralId) continue;
      auto voice = std::make_shared<user::Voice>();
      voice->SetAdmiralId(item->AdmiralId());
      voice->Normal().push_back(user::VoiceRecord::CreateGachaRecord());
      voices->push_back(voice);
    }
  }
  // With no admiral among the items no batch is sent, and the sequence goes straight on to the
  // deck.
  if (!voices->empty()) {
    DataManager::BatchFunction unlock = [voices](api::Api::ApiClient& c) {
      api::Api::ApiClient::BatchCalls calls;
      for (const auto& voice : *voices) calls.push_back(c.ActionUnlockVoiceAsync(*voice));
      return calls;
    };
    const auto unlocked = co_await Batch(unlock);
    if (!unlocked) co_return false;
  }

  // The references below need a list that outlives the expression when the answer lacks one.
  // Otherwise they point into store, which stays in scope until FirstDeck has read the ids.
  static const std::vector<std::shared_ptr<user::Admiral>> kNoAdmirals;
  static const std::vector<std::shared_ptr<user::Battleark>> kNoBattlearks;
  const auto& admirals = store && store->Admirals() ? store->Admirals()->Items() : kNoAdmirals;
  const auto& battlearks = store && store->Battlearks() ? store->Battlearks()->Items() : kNoBattlearks;
  // FirstDeck depends on this check. Five admirals with four battlearks already stop the sequence,
  // before any deck is sent.
  if (admirals.size() < 5 || battlearks.size() < 5) {
    core::Debug::LogError("TitleDebugOption: fewer than five admirals or battlearks after the initial gacha");
    co_return false;
  }
  auto deck = FirstDeck(admirals, battlearks);
  DataManager::BatchFunction setDeck = [deck](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.SetUserDeckAsync(*deck)};
  };
  const auto deckSet = co_await Batch(setDeck);
  if (!deckSet) co_return false;

  auto build = std::make_shared<user::ShipbuildingRequest>();
  build->SetId(5);
  build->SetShipNo(2);
  build->SetType(user::ShipbuildingRequestType::Normal);
  DataManager::BatchFunction shipbuilding = [build](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionShipbuildingAsync(*build)};
  };
  auto built = co_await Batch(shipbuilding);
  if (!built) co_return false;
  auto docks = built->User() ? built->User()->ShipbuildingProgresses() : nullptr;
  // The dock is picked by position, not by its ship number: Items()[1] is the second entry, so two
  // entries are the minimum and the second must not be null.
  if (!docks || docks->Items().size() < 2 || !docks->Items()[1]) {
    core::Debug::LogError("TitleDebugOption: fewer than two docks after the ship building");
    co_return false;
  }
  using core::notification::NotificationManager;
  // Without a manager only the notification is left out; the tutorial progress is still written.
  if (NotificationManager::Instance) {
    NotificationManager::Instance->AddNotification(NotificationManager::NotificationType::DockBBuilding,
                                                   docks->Items()[1]->GetRemainingSecond());
  }

  // The main progress goes first, then the flags one at a time. The skip makes 1 + 14 = 15 config
  // writes, and the battle run makes 1 + 13 = 14.
  co_await user::Config::SetTutorialMain(skip ? 210 : 100);
  for (const char* flag : kTutorialFlags) {
    // The string_view makes this a comparison of characters; == on two const char* would compare
    // addresses.
    if (!skip && std::string_view(flag) == "System_Tutorial_FirstBuildComplete") continue;
    co_await user::Config::Set(flag, 1);
  }
  co_return true;
}

engine::Task<void> TitleDebugOption::TutorialSkip() {
  // The check stands before SetUpAccount because that begins by wiping the user; when it fails,
  // nothing on the device has changed.
  if (!common::NonProduction(Dialogs)) co_return;
  const bool ready = co_await SetUpAccount(true);
  if (!ready) {
    co_await StopLoading();
    co_return;
  }
  co_await core::GameManager::ChangeScene("Home", std::make_shared<core::SceneData>(),
                                          core::GameManager::LoadingType::Normal, false);
}

engine::Task<void> TitleDebugOption::TutorialBattleStart() {
  if (!common::NonProduction(Dialogs)) co_return;
  const bool ready = co_await SetUpAccount(false);
  if (!ready) {
    co_await StopLoading();
    co_return;
  }
  DataManager::BatchFunction supports = [](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.GetUserSupportAsync(wkt::Empty())};
  };
  const auto supported = co_await Batch(supports);
  // Only the success of this call counts: the support handed to the battle is built from master
  // data below, not from this answer.
  if (!supported) {
    core::Debug::LogError(kSupportFailed);
    co_await StopLoading();
    co_return;
  }
  // Stage 142 with its first NPC (0 when it lists none) as the support.
  std::shared_ptr<user::Support> support;
  auto master = DataManager::Master();
  std::shared_ptr<api::types::master::Stage> stage;
  if (master && master->Stages()) {
    for (const auto& row : master->Stages()->Items()) {
      if (row && row->Id() == kTutorialBattleStage) {
        stage = row;
        break;
      }
    }
  }
  // A found stage implies that master is set, since stage is assigned only inside the check above.
  // If no NPC row has the wanted id, support stays null and is still stored under "SupportUser".
  if (stage && master->Npc()) {
    const int32_t npcId = stage->Npc().empty() ? 0 : stage->Npc().front();
    for (const auto& npc : master->Npc()->Items()) {
      if (npc && npc->Id() == npcId) {
        support = npc->CreateNpcSupport();
        break;
      }
    }
  }
  if (core::GameBehaviour* shell = core::GameManager::GameScene()) co_await shell->OnLoadStart();
  auto data = std::make_shared<core::SceneData>();
  data->Set("DeckNo", 1);
  data->Set("Stage", kTutorialBattleStage);
  data->Set("SupportUser", support);
  data->Set("Type", adv::manager::StageStoryType::StoryBattle);
  co_await core::GameManager::ChangeScene("Battle", data, core::GameManager::LoadingType::Normal, false);
}

}  // namespace kavro::scenes::kavro_debug
