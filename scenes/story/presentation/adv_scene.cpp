/*
 * Carries a story from the load step to the screen that follows it. LoadStory turns the scene data
 * into a stage, a script and a label, tells the server of a new start when one is due, and leaves
 * the result in core::AdvStartFields, which must be filled before the engine is enabled. The
 * engine's callbacks lead back here: the read-to-end one clears _isSkip, the exit one runs OnExit.
 * OnExit weighs State, _isSkip, _isPrologue and _stage to choose the closing script, the battle
 * screen, the prologue chain or Route. Callbacks into the screen are wrapped in
 * engine::WhileAlive, since they may fire after it is gone.
 */
#include "scenes/story/presentation/adv_scene.h"

#include <re2/re2.h>

#include "api/data_manager.h"
#include "engine/core/while_alive.h"
#include "engine/platform/device.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/message_box.h"
#include "framework/save_manager.h"
#include "framework/scene_state.h"
#include "kavro/types/rpc.msg.h"
#include "scenes/battle/battle_scene.h"
#include "shell/game_scene.h"
#include "shell/menu.h"
#include "shell/spacer.h"

namespace kavro::scenes::adv {
namespace {

using ::adv::manager::ADVManager;
using ::adv::manager::SaveManager;
namespace master = api::types::master;
namespace user = api::types::user;
using api::DataManager;

constexpr engine::Color kBlackColor{0, 0, 0, 1};
// Name of the one battle record used here: LoadStory resumes from it, HandOverToBattle updates it
// and BattleQuestEnd deletes it, so they must agree on it.
constexpr const char* kRecordName = "LastBattle";
// User config key of the prologue mark: 0 or no entry counts as unseen, and MarkPrologueSeen
// writes 1.
constexpr const char* kPrologueKey = "System_Tutorial_Prologue";

// Null while the master data or its stage table is not there. Callers test the result before they
// use it.
std::shared_ptr<master::Stage> FindMasterStage(int32_t id) {
  auto all = DataManager::Master();
  return all && all->Stages() ? (*all->Stages())[id] : nullptr;
}

// The cast asks for exactly std::shared_ptr<T>. A missing key, a plain T or a pointer to a related
// class all give null, without an exception.
template <class T>
std::shared_ptr<T> ObjectParameter(const core::SceneData& data, std::string_view key) {
  auto value = data.GetValue(key);
  if (!value) return nullptr;
  if (const auto* p = std::any_cast<std::shared_ptr<T>>(&value->Value())) return *p;
  return nullptr;
}

// Accepts the enum itself or its integer value, and falls back to StoryOnly when the key is
// missing. An integer is cast as it stands, so the sender must pass the number of an existing
// enumerator.
ADVScene::StageStoryType StoryTypeParameter(const core::SceneData& data) {
  using T = ADVScene::StageStoryType;
  auto value = data.GetValue("Type");
  if (!value) return T::StoryOnly;
  if (const auto* t = std::any_cast<T>(&value->Value())) return *t;
  return static_cast<T>(data.GetInt("Type", static_cast<int>(T::StoryOnly)));
}

// Read for scripts without a stage; with a stage LoadStory sets black itself.
engine::Color ColorParameter(const core::SceneData& data) {
  auto value = data.GetValue("BaseImageColor");
  if (value) {
    if (const auto* c = std::any_cast<engine::Color>(&value->Value())) return *c;
  }
  return kBlackColor;
}

// The stored type must be this very std::function. A lambda put into the data unwrapped has its
// own type and reads as no exit at all.
std::function<engine::Task<void>()> ExitParameter(const core::SceneData& data) {
  auto value = data.GetValue("OnExit");
  if (!value) return nullptr;
  if (const auto* f = std::any_cast<std::function<engine::Task<void>()>>(&value->Value())) return *f;
  return nullptr;
}

// Also false when the user data or its config is not loaded, in which case MarkPrologueSeen writes
// nothing.
bool PrologueUnseen() {
  auto all = DataManager::User();
  return all && all->Config() && all->Config()->GetInt(kPrologueKey, 0) == 0;
}

// Walks from the answer to its battle status and gives null at the first missing link.
std::shared_ptr<user::BattleStatus> StatusOf(const std::shared_ptr<api::types::RpcResult>& result) {
  auto all = result ? result->User() : nullptr;
  auto response = all ? all->UserApiResponse() : nullptr;
  return response ? response->BattleStatus() : nullptr;
}

// Opening colour tags, closing colour tags and bold tags, as a copied error text drops them.
std::string WithoutRichText(std::string text) {
  // Static, so the pattern is compiled once. For example "<color=#FF0000>Error</color>" becomes
  // "Error", while a tag in another form, such as a colour given by name, stays in the text.
  static const RE2 tags("<color=#[0-9A-Fa-f]*>|</color>|<b>|</b>");
  RE2::GlobalReplace(&text, tags, "");
  return text;
}

// `f(host)` while the host lives; a completed task once it is gone.
template <class F>
std::function<engine::Task<void>()> WhileHostAlive(ADVScene* host, F f) {
  // The wrapped call gives an invalid task when the host is gone. It is swapped for a completed
  // one so that the awaiting side needs no check of its own.
  return [call = engine::WhileAlive(host, std::move(f))]() mutable {
    engine::Task<void> task = call();
    return task.IsValid() ? task : engine::CompletedTask();
  };
}

// Clears `_isSkip`: the script ran to its natural end.
std::function<engine::Task<void>()> ReadToTheEnd(ADVScene* host) {
  // _isSkip starts as true, so an exit counts as a skip unless this has run before it.
  return WhileHostAlive(host, [](ADVScene* s) {
    s->_isSkip = false;
    return engine::CompletedTask();
  });
}

// Default exit of a stage script, and the exit of the closing script even when the caller supplied
// its own for the first part.
std::function<engine::Task<void>()> HostExit(ADVScene* host) {
  return WhileHostAlive(host, [](ADVScene* s) { return s->OnExit(); });
}

}  // namespace

ADVScene* ADVScene::Instance = nullptr;

void ADVScene::Awake() {
  Instance = this;
  // Reloaded in place, the scene stays active: the engine would start before the load step has
  // written its start parameters. It starts once they are written.
  auto current = core::GameManager::CurrentState();
  // Matches a reload of the screen onto itself, as StartNextStory asks for. LoadAsync enables the
  // manager again after LoadStory.
  if (manager && current && current->Name() == kSceneName && !core::GameManager::IsLoading()) {
    manager->SetEnabled(false);
  }
  const auto& scenes = core::GameManager::AvailableBuildSceneNames();
  if (!scenes.empty() && scenes.front() == "Title") engine::Forget(DataManager::SyncUserAllAsync(false));
}

// Gives the engine its error and question boxes. Both hooks must return a task that can be
// awaited, hence the completed one when the screen is gone.
void ADVScene::Start() {
  if (!manager) return;
  manager->OnError = [f = engine::WhileAlive(this, &ADVScene::ShowError)](std::string message,
                                                                        std::string errorText) mutable {
    engine::Task<void> task = f(std::move(message), std::move(errorText));
    return task.IsValid() ? task : engine::CompletedTask();
  };
  manager->DialogFunc = [f = engine::WhileAlive(this, &ADVScene::ShowDialog)](
                            std::string message, std::string yesTitle, std::string noTitle, std::function<void()> yes,
                            std::function<void()> no, bool mute) mutable {
    engine::Task<void> task =
        f(std::move(message), std::move(yesTitle), std::move(noTitle), std::move(yes), std::move(no), mute);
    return task.IsValid() ? task : engine::CompletedTask();
  };
}

void ADVScene::OnDestroy() {
  // Cleared just when it still points here, because a newer screen may have set it in its own
  // Awake before this one is destroyed.
  if (Instance == this) Instance = nullptr;
}

engine::Task<void> ADVScene::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  co_await game::Menu::SetEnableOnShell(false, false, false);
  if (manager && manager->DebugMode && game::GameScene::Instance) {
    if (game::Spacer* spacer = game::GameScene::Instance->Spacer.Get()) spacer->Hide();
  }
}

engine::Task<void> ADVScene::ReleaseAsync() {
  if (Instance == this) Instance = nullptr;
  co_await core::SceneBehaviour::ReleaseAsync();
}

// The order matters: the start fields are written by LoadStory, and the manager is enabled after
// that. This also happens after StageError, which is why StageError empties the fields first.
engine::Task<void> ADVScene::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  co_await LoadStory(state);
  if (manager && !manager->Enabled()) manager->SetEnabled(true);
}

// May run twice in one load, once for "SkipDisable" and once for a stage not yet cleared; the
// second run changes nothing.
void ADVScene::DisableSkipButton() {
  engine::ui::Button* button = SkipButton.Get();
  if (!button) return;
  if (auto* group = button->GetNode()->GetComponent<engine::ui::CanvasGroup>()) {
    group->interactable = false;
    group->blocksRaycasts = false;
  }
  // Last, so that the disabled look is shown.
  button->SetInteractable(false);
}

// Guards the battle-end requests, so that replaying a cleared story sends none.
bool ADVScene::StoryStageNotCleared() const { return _stage && _stage->IsStory() && !_stage->IsCleared(); }

// Starts the way home without waiting for it. The caller must leave LoadStory at once, as _stage
// may be null and the fields emptied here must stay empty.
void ADVScene::StageError() {
  // Nothing of an earlier story may start in its place.
  auto& fields = core::AdvStartFields::Get();
  fields.StartScript.clear();
  fields.StartLabel.clear();
  fields.OnExternalCommand = nullptr;
  fields.OnExit = nullptr;
  fields.OnReadNoSkip = nullptr;
  ADVManager::SetCurrentSaveData(nullptr);
  core::Debug::LogError("Stage Error");
  engine::Forget(core::GameManager::ChangeScene("Home"));
}

// Handles three cases: a battle reload, which resumes a stage from the profile or the record; a
// bare script without "Stage", which returns early; and a stage opened from the data. The first
// and the last meet again at the second stage lookup below.
engine::Task<void> ADVScene::LoadStory(core::SceneState& state) {
  // Lives in the coroutine frame, so `data` stays valid across the awaits when the scene was
  // opened without parameters.
  const core::SceneData empty;
  const core::SceneData& data = state.Data ? *state.Data : empty;
  DeckNo = data.GetInt("DeckNo", 0);
  SupportUser = ObjectParameter<Support>(data, "SupportUser");
  Type = StoryTypeParameter(data);
  _afterBattleStatus = ObjectParameter<BattleStatus>(data, "BattleStatus");
  const bool endLabel = data.GetBool("IsEndLabel");
  // A missing "ShowMenu" means shown, so its presence is tested first.
  const bool showMenu = data.Exist("ShowMenu") ? data.GetBool("ShowMenu") : true;
  const bool showExit = data.GetBool("ShowExit");
  if (data.GetBool("SkipDisable")) DisableSkipButton();
  // The layout puts both buttons at the same spot, so one is hidden as the other appears.
  auto showExitButton = [this] {
    if (SkipButton) SkipButton->GetNode()->SetActive(false);
    if (ExitButton) ExitButton->GetNode()->SetActive(true);
  };
  if (showExit) showExitButton();
  const bool hasStage = data.Exist("Stage");
  const bool reload = data.GetBool("BattleReload");
  bool loadSave = data.GetBool("IsLoadSave");
  std::string label = "battle_start";
  // The default is not looked up when "Stage" is missing: a reload replaces it or gives up, and
  // the branch without a stage returns first.
  int stageId = data.GetInt("Stage", 77);
  auto& fields = core::AdvStartFields::Get();

  if (reload) {
    loadSave = true;
    const auto record = SaveManager::LoadBattleData(kRecordName);
    auto all = DataManager::User();
    const int now = all && all->Profile() ? all->Profile()->NowStageId() : 0;
    // The profile's stage wins over the local record. With 1203 in the profile and 1100 in the
    // record, 1203 is resumed; with 0 in the profile, 1100 is.
    if (now >= 1) {
      stageId = now;
    } else if (record) {
      stageId = record->StageNo;
    } else {
      // No stage in progress and no readable record: there is nothing to resume.
      StageError();
      co_return;
    }
    _stage = FindMasterStage(stageId);
    if (!_stage) {
      StageError();
      co_return;
    }
    _isStoryOnly = false;
    SaveManager::LoadInstantSaveData(_stage->Address());
    // A saved label replaces "battle_start", and a finished battle in the record then overrides
    // both with "battle_end".
    if (auto save = SaveManager::InstantSaveData(); save && !save->StartLabel.empty()) label = save->StartLabel;
    if (record && record->FinishBattle) label = "battle_end";
    // Any label other than "battle_start" counts as the closing part. A save at "battle_start"
    // with an unfinished battle gives Start; the same save with FinishBattle set gives
    // "battle_end" and End.
    State = label == "battle_start" ? BattleState::Start : BattleState::End;
    if (_stage->IsPrologueBannerDesign()) showExitButton();
  } else {
    if (endLabel) {
      label = "battle_end";
      State = BattleState::End;
    }
    _isStoryOnly = data.GetBool("IsStoryOnly");
    // A bare script has no stage: the label comes from the caller, no start request is sent, and
    // the exit is the caller's or none. With "IsLoadSave" the current save data is left as it is.
    if (!hasStage) {
      if (!loadSave) ADVManager::SetCurrentSaveData(nullptr);
      fields.StartScript = data.GetString("StartScript", "");
      fields.StartLabel = data.GetString("StartLabel", "");
      fields.BaseImageColor = ColorParameter(data);
      fields.ShowMenu = showMenu;
      fields.OnExternalCommand = nullptr;
      fields.OnExit = ExitParameter(data);
      fields.OnReadNoSkip = ReadToTheEnd(this);
      co_return;
    }
  }

  _stage = FindMasterStage(stageId);
  if (!_stage) {
    StageError();
    co_return;
  }
  if (!showExit && !_stage->IsCleared()) DisableSkipButton();
  // A reload or a start at the end label continues a stage that has already begun, so it sends no
  // start request and logs no start. A cleared story sends no request either, but its start is
  // logged.
  if (!reload && !endLabel) {
    if (_stage->IsStory() && !_stage->IsCleared()) {
      co_await StoryQuestStart(stageId);
    } else if (!_isStoryOnly && !_stage->IsStory()) {
      co_await BattleQuestStart();
    }
    if (_stage) core::Analytics::StoryStart(*_stage);
  }
  if (loadSave) {
    SaveManager::LoadInstantSaveData(_stage->Address());
    ADVManager::SetCurrentSaveData(SaveManager::InstantSaveData());
  } else {
    // Cleared so that the save of an earlier story is not resumed in this one.
    ADVManager::SetCurrentSaveData(nullptr);
  }
  fields.StartScript = _stage->Address();
  fields.StartLabel = label;
  fields.BaseImageColor = kBlackColor;
  fields.ShowMenu = showMenu;
  // Neither the command nor its callback is looked at: an external command of a stage script
  // counts as an exit.
  fields.OnExternalCommand = engine::WhileAlive(
      this, [](ADVScene* s, const ::adv::ScriptCommand&, std::function<void()>) { engine::Forget(s->OnExit()); });
  std::function<engine::Task<void>()> given = ExitParameter(data);
  fields.OnExit = given ? given : HostExit(this);
  fields.OnReadNoSkip = ReadToTheEnd(this);
  // Overrides two of the fields set above: the label is the caller's own, and reading to the end
  // also reports the stage as finished.
  if (data.GetBool("IsPrologue")) {
    _isPrologue = true;
    fields.StartLabel = data.GetString("StartLabel", "");
    fields.OnReadNoSkip = WhileHostAlive(this, [](ADVScene* s) { return s->PrologueReadToTheEnd(); });
  }
}

// Reports the stage here, when the text ends, because the branch of OnExit for a prologue that was
// read sends no end request.
engine::Task<void> ADVScene::PrologueReadToTheEnd() {
  _isSkip = false;
  if (StoryStageNotCleared()) co_await StoryQuestEnd(_stage->Id());
}

// Makes the battle record without a supporter and with deck 0, then asks the server. The batch
// function holds the request by shared pointer, so the request lives as long as the function does.
engine::Task<void> ADVScene::StoryQuestStart(int stageNo) {
  ::kavro::scenes::battle::BattleScene::SaveBeforeBattle(Type, nullptr, stageNo, 0, false, false, false);
  auto request = std::make_shared<api::types::BattleStartRequest>();
  request->SetStageId(stageNo);
  DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleStartAsync(*request)};
  };
  co_await DataManager::OnBatchAsync(call);
}

engine::Task<void> ADVScene::BattleQuestStart() {
  if (!_stage) co_return;
  ::kavro::scenes::battle::BattleScene::SaveBeforeBattle(Type, SupportUser, _stage->Id(), DeckNo, false, false, true);
  // Local copies keep both objects alive through the await, even if the members change meanwhile.
  std::shared_ptr<Stage> stage = _stage;
  std::shared_ptr<Support> support = SupportUser;
  co_await ::kavro::scenes::battle::BattleScene::RequestBattleStart(stage, support);
}

engine::Task<void> ADVScene::StoryQuestEnd(int stageNo) {
  auto request = std::make_shared<api::types::BattleEndRequest>();
  request->SetStageId(stageNo);
  DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleEndAsync(*request)};
  };
  auto answer = co_await DataManager::OnBatchAsync(call);
  // Without an answer the old status is kept; an answer that carries no status sets it to null.
  // Route reads it to decide on the reward screen.
  if (answer) _afterBattleStatus = StatusOf(answer);
}

// Sends nothing: the status comes from the last response held in the user data. The record goes,
// so a later reload cannot fall back on it.
void ADVScene::BattleQuestEnd() {
  auto all = DataManager::User();
  auto response = all ? all->UserApiResponse() : nullptr;
  _afterBattleStatus = response ? response->BattleStatus() : nullptr;
  SaveManager::DeleteBattleData(kRecordName);
}

// Static and free of screen members, so it can still run when the screen is gone.
engine::Task<void> ADVScene::MarkPrologueSeen() {
  if (PrologueUnseen()) co_await user::Config::Set(kPrologueKey, 1);
}

// Tries its cases in order: skipped prologue, prologue read to the end, first exit of a stage,
// exit after the closing part. A story stage passes through twice, first in state Start, then in
// End.
engine::Task<void> ADVScene::OnExit() {
  // The story branch below turns State to End, so its second exit does not log the end again.
  if (State == BattleState::Start && _stage) core::Analytics::StoryEnd(*_stage);
  if (_isSkip && _isPrologue) {
    co_await MarkPrologueSeen();
    if (StoryStageNotCleared()) {
      // Sends its own request with score F instead of using StoryQuestEnd, and leaves
      // _afterBattleStatus alone, since this path goes home without Route.
      core::Analytics::StorySkip(_stage->Id(), ::adv::manager::StoryStatics::Get().lastLine);
      auto request = std::make_shared<api::types::BattleEndRequest>();
      request->SetStageId(_stage->Id());
      request->SetScore(api::types::BattleScore::F);
      DataManager::BatchFunction call = [request](api::Api::ApiClient& c) {
        return api::Api::ApiClient::BatchCalls{c.ActionBattleEndAsync(*request)};
      };
      co_await DataManager::OnBatchAsync(call);
    }
    ADVManager::ClearInstance();
    co_await LeaveStory();
    co_return;
  }
  if (!_isSkip && _isPrologue) {
    // The chain goes on while the next stage has the prologue banner design; otherwise the player
    // is taken out of the story.
    auto next = _stage ? FindMasterStage(_stage->NextStageId()) : nullptr;
    if (next && next->IsPrologueBannerDesign()) {
      co_await OpenPrologueSkip();
      co_return;
    }
    // Marked seen once home is reached, when this screen is gone.
    co_await engine::EvenIfOwnerGone(LeaveStory());
    co_await MarkPrologueSeen();
    co_return;
  }
  if (State == BattleState::Start) {
    if (_isStoryOnly || (_stage && _stage->IsStory())) {
      // In state End before the engine looks for the label: a script without it exits at once,
      // into this exit again, which must then end the stage.
      State = BattleState::End;
      core::AdvStartFields::Get().OnExit = HostExit(this);
      if (ADVManager* m = ADVManager::Instance(); m && _stage) {
        engine::Forget(m->Battle(_stage->Address(), "battle_end", nullptr));
      }
      co_return;
    }
    co_await HandOverToBattle();
    co_return;
  }
  // A story not yet cleared is reported to the server, a battle stage picks up its result, and a
  // cleared story or a story-only visit goes straight to Route.
  if (StoryStageNotCleared()) {
    co_await StoryQuestEnd(_stage->Id());
  } else if (_stage && !_isStoryOnly && !_stage->IsStory()) {
    BattleQuestEnd();
  }
  co_await Route();
}

// Completes the record, stores it and opens the battle screen. The changes must be stored before
// the scene changes.
engine::Task<void> ADVScene::HandOverToBattle() {
  auto record = SaveManager::LoadBattleData(kRecordName);
  if (!record) {
    // The record went missing: a fresh one from what this screen holds.
    record = ::kavro::scenes::battle::BattleScene::SaveBeforeBattle(Type, SupportUser, _stage ? _stage->Id() : 0,
                                                                    DeckNo, false, false, false);
  }
  record->FinishBeforeBattleADV = true;
  bool exists = false;
  if (ADVManager* m = ADVManager::Instance(); m && _stage) {
    // Stays false without a manager or a stage; otherwise it tells whether the script has a
    // closing part to play after the battle.
    exists = co_await m->ExistScriptLabel(_stage->Address(), "battle_end");
  }
  record->ExistAfterADV = exists;
  SaveManager::SaveBattleData(*record, kRecordName);
  auto data = std::make_shared<core::SceneData>();
  data->Set("Load", true);
  co_await core::GameManager::ChangeScene("Battle", data, core::GameManager::LoadingType::Fast);
}

engine::Task<void> ADVScene::Route() {
  bool firstReward = false;
  // Needs both a first clear and a reward above 0 on the stage named by the status, which is
  // looked up apart from _stage.
  if (_afterBattleStatus && _afterBattleStatus->FirstReward() == user::FirstRewardStatus::Clear) {
    auto rewarded = FindMasterStage(_afterBattleStatus->StageId());
    firstReward = rewarded && rewarded->FirstRewardRavEzede() > 0;
  }
  ADVManager::ClearInstance();
  int32_t nextStage = _stage ? _stage->Id() : 0;
  if (_stage && _stage->NextStageId() != 0) {
    nextStage = _stage->NextStageId();
    auto next = FindMasterStage(nextStage);
    // A next stage under another parent is replaced by that parent. From stage 12 with parent 3, a
    // next stage 13 with parent 3 gives 13, while a next stage 20 with parent 4 gives 4, unless 20
    // is itself a group.
    if (next && !next->IsGroup() && !next->IsStoryGroup() && next->ParentId() != 0 &&
        next->ParentId() != _stage->ParentId()) {
      nextStage = next->ParentId();
    }
  }
  auto current = core::GameManager::CurrentState();
  // Here the story was shown on top of another scene and has to be unloaded first; as the current
  // scene it is replaced by the change below.
  if (!current || current->Name() != kSceneName) co_await ADVManager::UnloadADVScene();
  if (!_stage || _stage->Id() == 0) {
    co_await core::GameManager::ChangeScene("Home");
    co_return;
  }
  auto data = std::make_shared<core::SceneData>();
  data->Set("StageID", static_cast<int>(nextStage));
  data->Set("BattleStatus", _afterBattleStatus);
  co_await core::GameManager::ChangeScene(firstReward ? "FirstRewardEffect" : "Home", data,
                                          core::GameManager::LoadingType::Fast);
}

// Goes home when the story is the current scene; otherwise it unloads the story and leaves the
// scene beneath in place.
engine::Task<void> ADVScene::LeaveStory() {
  auto current = core::GameManager::CurrentState();
  if (current && current->Name() == kSceneName) {
    co_await core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast);
  } else {
    co_await ADVManager::UnloadADVScene();
  }
}

engine::Task<void> ADVScene::OpenPrologueSkip() {
  std::vector<core::ButtonActionPtr> buttons{
      core::MakeButton("続きを読む", engine::WhileAlive(this, &ADVScene::StartNextStory)),
      core::MakeButton("ホームへ", engine::WhileAlive(this, &ADVScene::BackHome))};
  core::MessageBoxOptions options = BoxOptions();
  PrologueSkip = core::MakeMessageBox("続きのプロローグを読みますか？", buttons, options);
  if (!PrologueSkip) co_return;
  // The local pointer keeps the box alive while it is awaited, even if PrologueSkip is assigned
  // anew.
  core::ShellDialogPtr box = PrologueSkip;
  box->Open();
  co_await box->Wait();
}

// Passes "Stage" and "IsPrologue" but no "OnExit", so the next part ends in OnExit again and can
// offer the part after it.
void ADVScene::StartNextStory() {
  auto next = _stage ? FindMasterStage(_stage->NextStageId()) : nullptr;
  if (!next) return;
  auto data = std::make_shared<core::SceneData>();
  data->Set("StartScript", next->Address());
  data->Set("Stage", static_cast<int>(next->Id()));
  data->Set("BaseImageColor", kBlackColor);
  data->Set("ShowExit", true);
  data->Set("IsPrologue", true);
  engine::Forget(core::GameManager::ReloadScene(data));
}

void ADVScene::BackHome() {
  ADVManager::ClearInstance();
  engine::Forget(PrologueBackHome());
}

// The mark comes first, because leaving can end this screen; OnExit has it the other way round and
// needs engine::EvenIfOwnerGone for that.
engine::Task<void> ADVScene::PrologueBackHome() {
  co_await MarkPrologueSeen();
  co_await LeaveStory();
}

core::MessageBoxOptions ADVScene::BoxOptions(engine::Node* prefab) const {
  return {.parent = Dialogs, .prefab = prefab ? engine::Ref<engine::Node>(prefab) : DialogPrefab};
}

engine::Task<void> ADVScene::ShowError(std::string message, std::string errorText) {
  // The shell wires the buttons when it makes the box, so the copy's action is there first and
  // finds its box through the holder.
  auto held = std::make_shared<std::weak_ptr<core::ShellDialog>>();
  // The action holds a weak pointer, so the box and its button do not keep each other alive. With
  // autoClose off, the box stays open to show that the text was copied.
  auto copy = core::MakeButton(
      "コピー",
      [held, errorText] {
        engine::platform::Clipboard::SetText(WithoutRichText(errorText));
        if (auto open = held->lock()) open->SetDescription(open->Description() + "\nコピーしました");
      },
      {.autoClose = false});
  std::vector<core::ButtonActionPtr> buttons{core::MakeButton("閉じる"), copy};
  core::MessageBoxOptions options = BoxOptions();
  core::ShellDialogPtr box = core::MakeMessageBox(message + "\n\n" + errorText, buttons, options);
  if (!box) co_return;
  *held = box;
  box->Open();
  co_await box->Wait();
}

// core::OpenMessageBox opens the box itself, so unlike ShowError there is just the wait for it to
// close.
engine::Task<void> ADVScene::ShowDialog(std::string message, std::string yesTitle, std::string noTitle,
                                        std::function<void()> yes, std::function<void()> no, bool isMuteCloseSE) {
  std::vector<core::ButtonActionPtr> buttons{
      core::MakeButton(std::move(yesTitle), std::move(yes), {.muteCloseSE = isMuteCloseSE}),
      core::MakeButton(std::move(noTitle), std::move(no), {.muteCloseSE = isMuteCloseSE})};
  core::MessageBoxOptions options = BoxOptions();
  core::ShellDialogPtr box = core::OpenMessageBox(std::move(message), buttons, options);
  if (!box) co_return;
  co_await box->Wait();
}

}  // namespace kavro::scenes::adv
