// The home screen's life: entry, arrival by the tutorial step and the interrupted battle, the
// login information, the dock display, the advisor lines and the plain moves.
#include "shell/home/home_scene.h"

#include <optional>

#include "api/data_manager.h"
#include "base/stable_sort.h"
#include "binding/data_binding.h"
#include "data/user/admiral_voice_unlock_manager.h"
#include "data/user/profile.h"
#include "engine/core/while_alive.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "framework/addressables_util.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/save_manager.h"
#include "framework/scene_data.h"
#include "framework/scene_state.h"
#include "framework/sound_manager.h"
#include "google/protobuf/empty.msg.h"
#include "kavro/api.msg.h"
#include "kavro/types/rpc.msg.h"
#include "shell/home/map.h"
#include "shell/home/message_text_window.h"
#include "shell/home/quest_banner_view.h"
#include "shell/game_scene.h"
#include "shell/login_information.h"
#include "shell/menu.h"
#include "shell/tutorial_main.h"

namespace kavro::scenes::home {

namespace {

using Calls = api::Api::ApiClient::BatchCalls;
using core::binding::DataBinding;

// The one key under which the interrupted battle is looked for, loaded and deleted; the three uses
// have to agree.
constexpr const char* kLastBattle = "LastBattle";

// Gives null when no user data is held, so callers test the result and fall back, for example to
// stage id 0.
std::shared_ptr<api::types::user::Profile> Profile() {
  auto user = api::DataManager::User();
  return user ? user->Profile() : nullptr;
}

// One batch holding a single call with an empty request; the answer is not examined.
engine::Task<void> EmptyBatch(std::function<engine::Task<std::shared_ptr<api::types::RpcResult>>(
                                  api::Api::ApiClient&, const wkt::Empty&)> call) {
  // The function is copied into the batch, and this coroutine waits for the batch to end, so
  // callers can pass a temporary lambda.
  api::DataManager::BatchFunction f = [call](api::Api::ApiClient& c) {
    wkt::Empty e;
    return Calls{call(c, e)};
  };
  co_await api::DataManager::OnBatchAsync(f);
}

}  // namespace

// Makes the members reachable under the names that the layout's "Scene." paths use. Properties
// call their getter when read and fields read the member itself; neither announces a change, which
// is why the code below calls DataBinding::Notify after assigning. A renamed entry has to be
// renamed in the layout's strings too, since the compiler does not check them.
void HomeScene::RegisterReflection() {
  // The static is initialised once, so the registration runs a single time although both the
  // layout and InitializeAsync call this method.
  static const bool once = [] {
    engine::reflect::Register<HomeScene>("Kavro.Scenes.Home.HomeScene")
        .Base<core::SceneBehaviour>()
        .Property("Stages", [](HomeScene& h) { return h.Stages(); })
        .Property("CurrentStageChildren", [](HomeScene& h) { return h.CurrentStageChildren(); })
        .Property("CurrentStage", [](HomeScene& h) { return h.CurrentStage(); })
        .Property("SelectedStage", [](HomeScene& h) { return h.SelectedStage(); })
        .Property("IsRoot", [](HomeScene& h) { return h.IsRoot(); })
        .Field("SelectedStageId", &HomeScene::SelectedStageId)
        .Field("CurrentStageId", &HomeScene::CurrentStageId)
        .Field("CurrentMapId", &HomeScene::CurrentMapId)
        .Field("CurrentScale", &HomeScene::CurrentScale)
        .Field("CurrentRotation", &HomeScene::CurrentRotation)
        .Field("DockDisplay", &HomeScene::DockDisplay)
        .Field("DockProgressTimeDisplay", &HomeScene::DockProgressTimeDisplay)
        .Field("IsNoDock", &HomeScene::IsNoDock)
        .Field("StageProbabilityItems", &HomeScene::StageProbabilityItems)
        .Field("StageFirstItems", &HomeScene::StageFirstItems)
        .Field("SmallProbabilityItems", &HomeScene::SmallProbabilityItems)
        .Field("ProbabilityItems", &HomeScene::ProbabilityItems)
        .Field("FirstItems", &HomeScene::FirstItems)
        .Field("IsGuerrillaBattleDisplay", &HomeScene::IsGuerrillaBattleDisplay);
    return true;
  }();
  (void)once;
}

// ---- entry ---------------------------------------------------------------------------------

engine::Task<void> HomeScene::InitializeAsync() {
  // Opens the session and fetches the data the screen reads, in order: login, master data, user
  // data, friends. The Process values go from 10 to 60 here and LoadAsync carries them on from 70
  // to 100.
  RegisterReflection();
  co_await SceneBehaviour::InitializeAsync();
  if (!api::DataManager::IsLogin()) {
    // Without stored credentials there is no session to open: the title screen registers.
    engine::Forget(core::GameManager::ChangeScene(std::string(core::GameManager::kTitleSceneName), nullptr,
                                                  core::GameManager::LoadingType::Fast, true));
    co_return;
  }
  // A connection that is already open is kept, so coming back from another screen does not log in
  // again.
  if (!api::DataManager::IsConnected()) co_await api::DataManager::Login();
  co_await Process(10);
  co_await api::DataManager::SyncMasterAllAsync(false);
  co_await Process(20);
  co_await api::DataManager::SyncUserAllAsync(false);
  co_await Process(30);
  co_await EmptyBatch([](api::Api::ApiClient& c, const wkt::Empty& e) { return c.GetUserFriendAsync(e); });
  co_await Process(40);
  co_await Process(50);
  co_await Process(60);
  // The menu may be absent, in which case the title and the choice of counters are skipped.
  if (game::Menu* menu = game::Menu::Instance) {
    menu->SetName("HOME", "CONTROL ROOM");
    menu->SetMenu(game::Menu::CRYSTAL | game::Menu::ADP | game::Menu::AKP);
  }
  co_await game::Menu::SetEnableOnShell(true, false, false);
  core::Analytics::UpdateUserProperties();
}

// Decides where in the stage tree the screen opens, then handles the music, the tutorial or an
// interrupted battle, the docks and the advisor's lines. A StageID in the scene data opens the
// tree at that stage; 0 or no data opens it at the top.
engine::Task<void> HomeScene::LoadAsync(core::SceneState& state) {
  co_await SceneBehaviour::LoadAsync(state);
  const int32_t stageId = state.Data ? state.Data->GetInt("StageID", 0) : 0;
  auto* view = QuestBannerView.Get();
  if (stageId != 0) {
    StagePtr found = FirstReleased(stageId);
    if (found) {
      // The parent becomes the current stage, so the wanted stage itself is one of the children
      // listed.
      CurrentStageId = found->ParentId();
      const auto children = CurrentStageChildren();
      // Starts one past the last index, which is what Reset receives if the stage is not among the
      // children. With four children and a match on the third, the loop stops at 2.
      int position = static_cast<int>(children.size());
      for (int i = 0; i < static_cast<int>(children.size()); ++i)
        if (children[i] == found) {
          position = i;
          break;
        }
      // Goes before the reset, so that the binding hears of the new list before the view takes a
      // position in it.
      DataBinding::Notify("Scene.CurrentStageChildren");
      if (view) engine::Forget(view->Reset(position, false));
      SetMap(found);
      SetBackButton(true);
    }
  } else {
    CurrentStageId = 0;
    DataBinding::Notify("Scene.CurrentStageChildren");
    int roots = 0;
    StagePtr first = FirstRoot(&roots);
    if (view) engine::Forget(view->Reset(roots == 2 ? 2 : 3, false));
    SetMap(first);
    SetBackButton(false);
  }
  co_await Process(70);
  // The home music waits until the tutorial is past its last step.
  if (TutorialMain::Get() > TutorialMain::kLast) {
    auto clip = co_await SceneBehaviour::LoadBgmAudioClip("M03", true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, 1, 1);
  }
  // Sets the button once more by one rule for both branches: it shows while there is a current
  // stage to go back from.
  SetBackButton(CurrentStage() != nullptr);
  co_await Process(80);
  IsGuerrillaBattleDisplay = false;
  co_await Process(90);
  // Awaited before the docks are read and the progress reaches 100, so a tutorial story or the
  // login notice is dealt with first.
  co_await Arrive();
  SetDockStatus();
  core::GameManager::ClearSavedState();
  co_await Process(100);
  // Not awaited: the voice clips load while the screen is already in use, and the window gets its
  // lines when they are ready.
  CreateMessageText();
}

engine::Task<void> HomeScene::RunTutorialStory(std::string script, int32_t nextStep, bool complete) {
  // The tutorial goes on even when the home screen is gone by then; only its notice does not.
  auto notice = engine::WhileAlive(this, [](HomeScene* h) { return std::optional(h->ShowLoginInformation()); });
  // Runs after the story, when this screen may already be destroyed, so it captures values and the
  // guarded `notice` but not `this`. The step is stored first, whatever became of the screen;
  // `notice` then gives an empty optional if the screen is gone.
  std::function<engine::Task<void>()> exit = [notice, nextStep, complete]() mutable -> engine::Task<void> {
    co_await TutorialMain::Set(nextStep);
    if (!complete) co_return;
    core::Analytics::TutorialComplete();
    if (auto shown = notice()) co_await *shown;
  };
  co_await core::GameManager::LoadADVScene(script, "", std::nullopt, exit, nullptr, false);
}

// Picks what greets the player. Three tutorial steps start a story and end the method; in the
// kStart case "tutorial1" plays and the step becomes kGacha. Otherwise the stage id in the profile
// decides between the login information and the question about an interrupted battle.
engine::Task<void> HomeScene::Arrive() {
  switch (TutorialMain::Get()) {
    case TutorialMain::kStart:
      co_await RunTutorialStory("tutorial1", TutorialMain::kGacha, false);
      co_return;
    case TutorialMain::kFormation:
      co_await RunTutorialStory("tutorial4", 40, false);
      co_return;
    case TutorialMain::kBattleWon:
      co_await RunTutorialStory("tutorial21", TutorialMain::kFinished, true);
      co_return;
    default:
      break;
  }
  auto profile = Profile();
  const int32_t nowStageId = profile ? profile->NowStageId() : 0;
  if (nowStageId < 1) {
    // No battle is open according to the profile, so a saved one left on the device is out of date
    // and is removed.
    adv::manager::SaveManager::DeleteBattleData(kLastBattle);
    co_await ShowLoginInformation();
    co_return;
  }
  auto masterAll = api::DataManager::Master();
  std::shared_ptr<const api::types::master::Stages> table =
      masterAll ? static_cast<const api::types::master::All&>(*masterAll).Stages() : nullptr;
  // Without the table a null stage is passed on, and AskResume then offers the retreat alone.
  AskResume(table ? (*table)[nowStageId] : nullptr);
}

void HomeScene::AskResume(const StagePtr& stage) {
  // The box can outlast the screen, so both answers are wrapped to do nothing once the screen is
  // gone.
  auto retreat = engine::WhileAlive(this, [](HomeScene* self) { engine::Forget(self->Retreat()); });
  // Resuming needs the saved record as well as the stage; if either is missing, the only way on is
  // to retreat. Closing the box without choosing counts as a retreat too, so the battle does not
  // stay undecided.
  if (adv::manager::SaveManager::ExistBattleData(kLastBattle) && stage) {
    auto resume = engine::WhileAlive(this, [stage](HomeScene* self) { engine::Forget(self->Resume(stage)); });
    core::OpenMessageBox("中断データが存在します。\n再開しますか？",
                         {core::MakeButton("再開", resume), core::MakeButton("撤退", retreat)},
                         {.closeButton = core::MakeButton("", retreat)});
  } else {
    core::OpenMessageBox("中断データが保存できていないため、再開できません。", {core::MakeButton("OK", retreat)});
  }
}

// The stage is taken by value because the coroutine goes on after its caller has returned.
engine::Task<void> HomeScene::Resume(StagePtr stage) {
  bool story = stage->IsStory();
  if (!story && stage->IsStoryBattle()) {
    auto record = adv::manager::SaveManager::LoadBattleData(kLastBattle);
    if (!record) {
      // The record went missing or unreadable after the question: it cannot be resumed.
      AskResume(nullptr);
      co_return;
    }
    // A stage with both parts resumes in the story only if its story was to be shown and the part
    // before the battle is unfinished. With FinishBeforeBattleADV set, or a type of BattleOnly, it
    // goes to the battle.
    story = record->StoryType != StageStoryType::BattleOnly && !record->FinishBeforeBattleADV;
  }
  auto data = std::make_shared<core::SceneData>();
  if (story) {
    data->Set("BattleReload", true);
    co_await core::GameManager::ChangeScene(std::string(core::GameManager::kAdvSceneName), data,
                                            core::GameManager::LoadingType::Normal);
  } else {
    data->Set("Load", true);
    co_await core::GameManager::ChangeScene("Battle", data, core::GameManager::LoadingType::Normal);
  }
}

// Gives the battle up by reporting its end with score F, then shows the login information that
// Arrive held back. The stage id is read from the profile at this moment, not carried over from
// the question.
engine::Task<void> HomeScene::Retreat() {
  auto profile = Profile();
  const int32_t stageId = profile ? profile->NowStageId() : 0;
  api::DataManager::BatchFunction f = [stageId](api::Api::ApiClient& c) {
    api::types::BattleEndRequest request;
    request.SetStageId(stageId);
    request.SetScore(api::types::BattleScore::F);
    return Calls{c.ActionBattleEndAsync(request)};
  };
  co_await api::DataManager::OnBatchAsync(f);
  co_await ShowLoginInformation();
}

engine::Task<void> HomeScene::ShowLoginInformation() {
  game::GameScene* shell = game::GameScene::Instance;
  if (!shell) co_return;
  if (shell->LoginInformation) shell->LoginInformation->InformationNotify();
  if (!shell->NeedToInformationDisplay) co_return;
  // Cleared before the wait, so a second call during the request returns early and does not ask
  // for the bonus or open the window twice.
  shell->NeedToInformationDisplay = false;
  co_await EmptyBatch([](api::Api::ApiClient& c, const wkt::Empty& e) { return c.GetUserLoginBonusAsync(e); });
  // The shell outlives the screens; it is read again after the wait all the same.
  shell = game::GameScene::Instance;
  if (shell && shell->LoginInformation) shell->LoginInformation->Open();
}

// ---- moves ---------------------------------------------------------------------------------

engine::Task<void> HomeScene::MoveScene(std::string sceneName) {
  // The gate lets one action through at a time. `action` lives until the change is done, so a
  // second tap in the meantime gets nothing and is dropped.
  auto action = _gate.Take();
  if (!action) co_return;
  co_await core::GameManager::NextScene(sceneName, nullptr, core::GameManager::LoadingType::Fast);
}

engine::Task<void> HomeScene::AdmiralLoungeSceneChange() {
  // The user data is fetched first, so the lounge opens after the answer has arrived.
  co_await EmptyBatch([](api::Api::ApiClient& c, const wkt::Empty& e) { return c.GetUserUserAsync(e); });
  co_await MoveScene("AdmiralLounge");
}

// ---- docks ---------------------------------------------------------------------------------

void HomeScene::SetDockStatus() {
  auto user = api::DataManager::User();
  auto docks = user ? user->ShipbuildingProgresses() : nullptr;
  if (!docks || docks->IsBuildingCount() == 0) {
    IsNoDock = true;
    return;
  }
  IsNoDock = false;
  std::vector<std::shared_ptr<api::types::user::ShipbuildingProgress>> building;
  for (const auto& dock : docks->Items())
    if (dock && dock->IsBuilding()) building.push_back(dock);
  // Sorted by rising progress, so the last entry is the most advanced. With 40, 75 and 75 percent
  // the stable sort keeps the order of the equal ones and the third dock is shown.
  base::StableSortBy(building, [](const auto& d) { return d->ProgressPercentInt(); });
  DockDisplay = building.empty() ? nullptr : building.back();
  DockProgressTimeDisplay = DockDisplay ? DockDisplay->HomeRemainingTime() : "00:00";
  DataBinding::Notify("Scene.DockDisplay");
  DataBinding::Notify("Scene.DockProgressTimeDisplay");
}

void HomeScene::Update() {
  // Completion is announced once; from then on there is nothing left to count down.
  if (_dockDisplayComplete) return;
  if (!IsNoDock && DockDisplay) {
    std::string time = DockDisplay->HomeRemainingTime();
    // Runs each frame, but the binding is told only when the displayed text differs, which spares
    // the texts needless updates.
    if (time != DockProgressTimeDisplay) {
      DockProgressTimeDisplay = std::move(time);
      DataBinding::Notify("Scene.DockDisplay.ProgressPercent");
      DataBinding::Notify("Scene.DockProgressTimeDisplay");
    }
  }
  if (DockDisplay && DockDisplay->IsBuildingComplete()) {
    _dockDisplayComplete = true;
    DataBinding::Notify("Scene.DockDisplay.IsBuildingComplete");
  }
}

// ---- advisor lines -------------------------------------------------------------------------

void HomeScene::CreateMessageText() { engine::Forget(CreateMessageTextAsync()); }

engine::Task<void> HomeScene::CreateMessageTextAsync() {
  auto profile = Profile();
  auto favourite = profile ? api::types::user::FavoriteAdmiralDisplayOf(*profile) : nullptr;
  if (!favourite) co_return;
  std::vector<home::messagetextwindow::WindowMessage> lines;
  for (const auto& voice : favourite->GetAdmiralHomeVoices()) {
    if (!voice) continue;
    // The wait is allowed to outlast the screen, so that a clip which arrives late still comes
    // back here and can be released.
    auto clip = co_await engine::EvenIfOwnerGone(addressable::AddressablesUtil::LoadAsset<engine::media::AudioClip>(
        favourite->VoiceAddress() + "Home/" + voice->FileName() + ".wav"));
    lines.push_back(home::messagetextwindow::WindowMessage{voice->Text(), clip});
  }
  // The screen went away during the loading, so no window will take over the clips; those already
  // loaded are released here.
  if (IsDestroyed()) {
    for (auto& line : lines)
      if (line.VoiceClip) addressable::AddressablesUtil::ReleaseAsset(line.VoiceClip);
    co_return;
  }
  auto* window = MessageTextWindow.Get();
  if (!window) co_return;
  // From here on the window holds the clips, and ReleaseMessageText gives them back.
  window->Messages = std::move(lines);
  window->IsRandom = false;
  auto held = profile->FavoriteAdmiral();
  window->AdmiralId = held ? held->AdmiralId() : 0;
}

void HomeScene::ReleaseMessageText() {
  auto* window = MessageTextWindow.Get();
  if (!window) return;
  for (auto& line : window->Messages) {
    if (line.VoiceClip) addressable::AddressablesUtil::ReleaseAsset(line.VoiceClip);
    // Emptying the pointer keeps a second call from releasing the same clip again; the line's text
    // stays.
    line.VoiceClip.reset();
  }
}

engine::Task<void> HomeScene::ReleaseAsync() {
  // Goes first, while the window and its lines can still be reached.
  ReleaseMessageText();
  co_await SceneBehaviour::ReleaseAsync();
}

// The task is started through a static method, so it needs nothing from the scene being destroyed.
void HomeScene::OnDestroy() { engine::Forget(api::types::user::AdmiralVoiceUnlockManager::TryUnlockReservedVoicesAsync()); }

}  // namespace kavro::scenes::home
