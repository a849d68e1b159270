// The end of a battle: the win's report and result pages, the loss and the paid continue, and
// leaving the screen.
#include "api/data_manager.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/media/animator.h"
#include "engine/reflect/registry.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/debug.h"
#include "framework/game_manager.h"
#include "framework/save_manager.h"
#include "framework/sound_manager.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/battle_debug.h"
#include "scenes/battle/battle_result_pages.h"
#include "scenes/battle/battle_scene.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/battle/unit/fleet_controller.h"
#include "scenes/story/adv_manager.h"
#include "shell/tutorial_main.h"
#include "ui/timeline/director_extensions.h"
#include "ui/widgets/video_image.h"

namespace kavro::scenes::battle {

namespace user = api::types::user;
namespace master = api::types::master;
using adv::manager::SaveManager;
using api::DataManager;
using core::binding::DataBinding;

namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

// Any link of the chain may be missing, so a call without an answer and an answer without a battle
// status both come out as null. Callers need to test just this one pointer.
std::shared_ptr<user::BattleStatus> BattleStatusOf(const std::shared_ptr<api::types::RpcResult>& result) {
  auto all = result ? result->User() : nullptr;
  auto response = all ? all->UserApiResponse() : nullptr;
  return response ? response->BattleStatus() : nullptr;
}

// Null when no master data or stage table is there; the callers in this file test the result
// before they use it.
std::shared_ptr<master::Stage> FindStage(int32_t id) {
  auto all = DataManager::Master();
  return all && all->Stages() ? (*all->Stages())[id] : nullptr;
}

// The next stage's parent stands for it when the next stage sits in another parent.
int32_t ParentOrNext(const master::Stage& stage) {
  int32_t next = stage.NextStageId();
  auto nextStage = FindStage(next);
  // With a stage in parent 5, a next stage in parent 6 gives 6, while a next stage also in parent
  // 5 gives its own id. A next stage that is not found, is a group or story group, or has parent 0
  // also keeps its own id.
  if (nextStage && !nextStage->IsGroup() && !nextStage->IsStoryGroup() && nextStage->ParentId() != 0 &&
      nextStage->ParentId() != stage.ParentId()) {
    return nextStage->ParentId();
  }
  return next;
}

// Looks the stage up by the status's own stage id, so it needs nothing from the scene. A first
// clear of a stage whose reward is 0 gives false, and so does a null status; BackHome and the
// tutorial's exit then choose "Home" over "FirstRewardEffect".
bool EarnsFirstReward(const std::shared_ptr<user::BattleStatus>& status) {
  if (!status || status->FirstReward() != user::FirstRewardStatus::Clear) return false;
  auto stage = FindStage(status->StageId());
  return stage && stage->FirstRewardRavEzede() > 0;
}

}  // namespace

// The last argument matters only when the id has no row: FadeOut waits for the fade, Stop cuts the
// music at once, and Keep matches no branch, so whatever is playing goes on.
engine::Task<void> BattleScene::PlayStageBgm(int32_t bgm, float changeTime, WithoutRow withoutRow) {
  auto all = DataManager::Master();
  auto row = all && all->Bgms() ? (*all->Bgms())[bgm] : nullptr;
  if (row) {
    auto clip = co_await core::SceneBehaviour::LoadBgmAudioClip(row->File(), true);
    core::SoundManager::PlayBGM(clip, 0, true, 0, -1, changeTime, 1);
  } else if (withoutRow == WithoutRow::FadeOut) {
    co_await core::SoundManager::FadeoutBGM(0, 2);
  } else if (withoutRow == WithoutRow::Stop) {
    core::SoundManager::StopBGM(0);
  }
}

// The continue and its "Battle_Continue" mark of 1 travel in one batch. A resume reads the mark to
// tell a continue the server has taken from one it must still send, so the two calls must not be
// split.
engine::Task<std::shared_ptr<api::types::RpcResult>> BattleScene::SendContinue(int32_t stageNo) {
  auto request = std::make_shared<api::types::BattleContinueRequest>();
  request->SetStageId(stageNo);
  auto config = std::make_shared<user::Config>();
  config->Items().insert_or_assign("Battle_Continue", "1");
  // Captured by shared pointer, so the request and config stay alive as long as the function does,
  // even if it is called again for a retry.
  DataManager::BatchFunction send = [request, config](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleContinueAsync(*request), c.UpdateUserConfigAsync(*config)};
  };
  co_return co_await DataManager::OnBatchAsync(send);
}

engine::Task<void> BattleScene::OnResultWin() {
  if (auto* director = PlayableDirector()) director->Pause();
  // A Pv stage is never reported: it leaves with a null status, which rules out both the first
  // reward and the after-battle story, and still moves on to the next stage.
  if (Stage && Stage->Type() == master::StageType::Pv) {
    co_await BackHome(nullptr, true);
    co_return;
  }
  co_await ReportWin();
}

// The order matters here: take the state before the battle, store the record, send the report, and
// build the pages from the old state and the answer. Each early return leaves the stored record in
// place, except the one through BackHome, which decides about it itself.
engine::Task<void> BattleScene::ReportWin() {
  if (!Stage) co_return;
  co_await PlayStageBgm(Stage->Bgm(), 1, WithoutRow::Keep);
  auto all = DataManager::User();
  // Taken before the request goes out, because the pages set this state against the answer to show
  // what was gained. Without user data an empty one stands in.
  auto before = std::make_shared<BattleResultBefore>(all ? BattleResultBefore::Take(*all, DeckNo)
                                                         : BattleResultBefore{});
  // The tutorial step, logged before the report as the write is decided.
  auto tutorial = std::make_shared<TutorialMainWrite>(TutorialMainWrite::BattleWin());
  tutorial->LogStep();
  // Set and saved before the request is sent. If the answer never comes, the stored record tells a
  // resume that the battle is over, so the report goes out again and no turn is played.
  BattleSave->FinishBattle = true;
  SaveRecord();
  AnalyticsBattleEnd(true);
  auto request = std::make_shared<api::types::BattleEndRequest>();
  request->SetStageId(StageNo);
  request->SetScore(api::types::BattleScore::A);
  // Waves count from 1 and the vector from 0: turns {1, 3} become wave 1 with count 1 and wave 2
  // with count 3.
  for (size_t i = 0; i < BattleSave->Turn.size(); ++i) {
    auto turn = std::make_shared<api::types::BattleEndTurn>();
    turn->SetWave(static_cast<int32_t>(i + 1));
    turn->SetCount(BattleSave->Turn[i]);
    request->Turn().push_back(turn);
  }
  // The config update goes with the report even when it holds no entry.
  DataManager::BatchFunction report = [request, tutorial](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleEndAsync(*request), tutorial->Call(c)};
  };
  auto answer = co_await DataManager::OnBatchAsync(report);
  // Without an answer there is no result to show; the record keeps the report for a resume.
  if (!answer) co_return;
  // Kept on the scene because BattleEndWinAction needs it again after the pages, when this
  // coroutine's locals are no longer at hand.
  _afterBattle = answer;
  afterBattleStatus = BattleStatusOf(answer);
  if (afterBattleStatus) {
    const auto& s = *afterBattleStatus;
    core::Analytics::GetRewards(s.DropItem(), "Battle");
    // Pairs of item id and amount. The loop passes on every pair, including those with amount 0.
    const std::pair<int32_t, int32_t> items[] = {
        {8, s.RewardRavEzede()},           {6, s.RewardAdmiralPoint()},       {4, s.RewardRudPoint()},
        {15, s.RewardRedCrest()},          {13, s.RewardGreenCrest()},        {14, s.RewardBlueCrest()},
        {11, s.RewardFriendPoint()},       {71, s.RewardBuildingMaterialA()}, {72, s.RewardBuildingMaterialB()},
        {73, s.RewardBuildingMaterialC()}, {74, s.RewardBuildingMaterialD()}};
    for (const auto& [item, amount] : items) core::Analytics::GetItem(item, amount, "Battle");
  }
  core::Analytics::UpdateUserProperties();

  // This way ends in a story and shows no result pages. The step home is handed to that story as
  // OnExit.
  if (Stage->IsTutorialBannerDesign()) {
    int32_t nextStage = Stage->NextStageId();
    std::shared_ptr<master::Stage> prologue;
    auto masterAll = DataManager::Master();
    if (masterAll && masterAll->Stages()) {
      for (const auto& s : masterAll->Stages()->Items()) {
        if (s && s->IsPrologueBannerDesign()) {
          prologue = s;
          break;
        }
      }
    }
    // An uncleared prologue stage goes first; with none, or once it is cleared, the usual next
    // stage is used. The value is fixed here, before the closing story runs.
    nextStage = !prologue || prologue->IsCleared() ? ParentOrNext(*Stage) : prologue->Id();
    const bool firstReward = EarnsFirstReward(afterBattleStatus);
    auto status = afterBattleStatus;
    // Captures copies and not the scene, since it runs from the story screen after the battle
    // scene has been left.
    std::function<engine::Task<void>()> onExit = [nextStage, firstReward, status]() -> engine::Task<void> {
      co_await TutorialMain::Set(TutorialMain::kFinished);
      core::Analytics::TutorialComplete();
      auto data = std::make_shared<core::SceneData>();
      data->Set("StageID", nextStage);
      data->Set("BattleStatus", status);
      co_await core::GameManager::ChangeScene(firstReward ? "FirstRewardEffect" : "Home", data);
    };
    auto data = std::make_shared<core::SceneData>();
    data->Set("StartScript", std::string("tutorial21"));
    data->Set("BaseImageColor", kBlack);
    data->Set("ShowMenu", false);
    data->Set("OnExit", onExit);
    co_await core::GameManager::ChangeScene(std::string(core::GameManager::kAdvSceneName), data);
    co_return;
  }

  RescheduleApFullNotice(true);
  auto masterResult = BattleResultPages::Master(*before, *answer, *Stage);
  auto admiralsResult = BattleResultPages::Admirals(*before, *answer, *Stage, DeckNo);
  // Without an admirals page there is nothing to page through, so the win leaves directly with the
  // status it got.
  if (!admiralsResult) {
    core::Debug::LogWarning("Admiral not found.");
    co_await BackHome(afterBattleStatus, true);
    co_return;
  }
  DataBinding::Notify("User.UserApiResponse.BattleStatus");
  // Runs when the last page is left. For a support who is neither an NPC nor a friend it just
  // opens the friend-request panel and starts nothing else; the panel calls BattleEndWinAction
  // when it closes.
  std::function<void()> afterPages = [this] {
    if (!SupportUser || SupportUser->IsNpc() || SupportUser->IsFriend()) {
      // The callback returns void and cannot await, so the task is let go to run on its own.
      engine::Forget(BattleEndWinAction());
      return;
    }
    DataBinding::Set("SupportUser", SupportUser, false);
    if (BattleResultController->FriendRequest) BattleResultController->FriendRequest->SetActive(true);
    if (BattleResultController->FriendRequestAnimator) BattleResultController->FriendRequestAnimator->SetTrigger("Show");
  };
  co_await BattleResultController->Initialized(masterResult, admiralsResult, afterPages);
}

engine::Task<void> BattleScene::BattleEndWinAction() {
  auto* story = adv::manager::ADVManager::Instance();
  // The story goes on in place only if a story manager exists, the stage is a story battle and it
  // was entered as one. The tutorial banner is excluded; every other win leaves through BackHome.
  if (Stage && Stage->Type() == master::StageType::StoryBattle && StoryType == StageStoryType::StoryBattle &&
      !Stage->IsTutorialBannerDesign() && story) {
    core::AdvStartFields::Get().BaseImageColor = kBlack;
    core::AdvStartFields::Get().ShowMenu = true;
    if (engine::Node* background = story->GetNode()->Find("SystemBackground")) background->SetActive(true);
    co_await story->Battle(Stage->Address(), "battle_end", nullptr);
    co_return;
  }
  co_await BackHome(BattleStatusOf(_afterBattle), true);
}

engine::Task<void> BattleScene::OnResultLose() {
  _lost = true;
  // A withdrawal, or a stage that does not allow continues, ends the battle at once. Otherwise
  // nothing is sent yet: the panel opens with the timeline paused, and the player's choice leads
  // to Continue or BattleEndLoseAction.
  if (BattleSystem && !BattleSystem->IsWithdraw && Stage && Stage->Continuable() == api::types::Permit::Allow) {
    if (auto* director = PlayableDirector()) director->Pause();
    if (ContinueController) {
      if (auto* animator = ContinueController->GetNode()->GetComponent<engine::media::Animator>()) {
        animator->SetBool("Show", true);
      }
    }
    if (BattleEffect) BattleEffect->Hide();
    co_return;
  }
  co_await BattleEndLoseAction();
}

engine::Task<void> BattleScene::BattleEndLoseAction() {
  // Must come before the record is dropped below, as it reads the turn counts from it.
  AnalyticsBattleEnd(false);
  auto request = std::make_shared<api::types::BattleEndRequest>();
  request->SetStageId(StageNo);
  request->SetScore(api::types::BattleScore::F);
  DataManager::BatchFunction report = [request](api::Api::ApiClient& c) {
    return api::Api::ApiClient::BatchCalls{c.ActionBattleEndAsync(*request)};
  };
  auto answer = co_await DataManager::OnBatchAsync(report);
  // The record is deleted only after an answer, so a loss that could not be reported keeps it.
  if (!answer) co_return;
  SaveManager::DeleteBattleData(kRecordName);
  BattleSave = nullptr;
  co_await BackHome(BattleStatusOf(answer), false);
}

// Takes back what the loss set up. The flags and breakdown states are reset before OnTurnEnd,
// which closes the interrupted turn, and the timeline starts again last.
engine::Task<void> BattleScene::Continue() {
  isBattleEnd = false;
  _lost = false;
  ContinueCount += 1;
  if (Strategy) Strategy->ShowMaxHp();
  if (PlayerFleetController) PlayerFleetController->SetBreakdown(false);
  if (EnemyFleetController) EnemyFleetController->SetBreakdown(false);
  OnTurnEnd();
  DataBinding::Notify("BattleSystem");
  if (auto* director = PlayableDirector()) {
    Note("jump:ContinueLabel");
    // Jumps first and resumes after, so the paused timeline does not play on from the point of the
    // loss.
    programmable_timeline::core::extensions::PlayableDirectorExtensions::Jump(director, "ContinueLabel");
    Resume();
  }
  // Without a wave the id is 0; an id that has no row fades the music out.
  co_await PlayStageBgm(Wave ? Wave->Bgm() : 0, 2, WithoutRow::FadeOut);
}

engine::Task<void> BattleScene::BackHome(std::shared_ptr<BattleStatus> battleStatus, bool isNextStage) {
  // Held in a local, so it lasts across the scene change. If it cannot be taken, as while an
  // action lock is held, the call returns before it touches anything.
  auto locked = _gate.Take();
  if (!locked) co_return;
  // These fields are shared and outlive the scene, so leftovers from this battle's story are reset
  // before another screen reads them.
  auto& start = core::AdvStartFields::Get();
  start.StartScript.clear();
  start.StartLabel.clear();
  start.BaseImageColor = kBlack;
  start.ShowMenu = true;
  start.OnExternalCommand = nullptr;
  start.OnReadNoSkip = nullptr;
  BattleDebug::CloseLog();

  const bool firstReward = EarnsFirstReward(battleStatus);
  // A loss stays on the same stage, and so does a win whose next stage id is 0. A win on 101 with
  // next stage 102 gives 102, or its parent as ParentOrNext decides.
  int32_t nextStage = Stage ? Stage->Id() : StageNo;
  if (isNextStage && Stage && Stage->NextStageId() != 0) nextStage = ParentOrNext(*Stage);

  auto data = std::make_shared<core::SceneData>();
  // Needs an after-battle story, a record still held and a status that is not a loss; a null
  // status therefore goes home.
  if (ExistAfterADV && BattleSave && battleStatus && battleStatus->BattleScore() != api::types::BattleScore::F) {
    // The record stays for the story scene, which closes the stage.
    data->Set("StartScript", Stage ? Stage->Address() : std::string());
    data->Set("BaseImageColor", kBlack);
    data->Set("IsEndLabel", true);
    data->Set("Stage", StageNo);
    data->Set("BattleStatus", battleStatus);
    data->Set("SkipDisable", firstReward);
    co_await core::GameManager::ChangeScene(std::string(core::GameManager::kAdvSceneName), data);
    co_return;
  }
  SaveManager::DeleteBattleData(kRecordName);
  data->Set("StageID", nextStage);
  data->Set("BattleStatus", battleStatus);
  co_await core::GameManager::ChangeScene(firstReward ? "FirstRewardEffect" : "Home", data);
}

void BattleScene::AnalyticsBattleEnd(bool isWin) {
  if (!Stage) return;
  auto all = DataManager::User();
  auto deck = all && all->Decks() ? (*all->Decks())[DeckNo] : nullptr;
  core::Analytics::IdList admirals, battlearks, admiralLevels, battlearkLevels;
  // Sent as they are, with empty lists, when the deck is not found.
  int flagship = 0, support = -1;
  if (deck) {
    auto supportUnit = SupportUser ? SupportUser->All() : nullptr;
    for (int64_t id : deck->Admirals()) {
      std::shared_ptr<const user::Admiral> a;
      // A negative id is the support's slot and 0 an empty one. Each slot still adds an entry, 0
      // when no unit is found, so ids and levels keep matching positions: slots {-1, 0} without a
      // support give {0, 0}.
      if (id < 0) {
        if (supportUnit) a = supportUnit->Admiral();
      } else if (id >= 1 && all->Admirals()) {
        a = (*all->Admirals())[id];
      }
      admirals.push_back(a ? a->AdmiralId() : 0);
      admiralLevels.push_back(a ? a->Level() : 0);
    }
    for (int64_t id : deck->Battlearks()) {
      std::shared_ptr<const user::Battleark> b;
      if (id < 0) {
        if (supportUnit) b = supportUnit->Battleark();
      } else if (id >= 1 && all->Battlearks()) {
        b = (*all->Battlearks())[id];
      }
      battlearks.push_back(b ? b->BattlearkId() : 0);
      battlearkLevels.push_back(b ? b->Level() : 0);
    }
    flagship = deck->FlagShip();
    support = deck->Supportship();
  }
  core::Analytics::IdList turns;
  if (BattleSave) turns.assign(BattleSave->Turn.begin(), BattleSave->Turn.end());
  if (isWin) {
    // The wave event goes out before the win event, and a loss sends no wave event.
    if (BattleSystem) core::Analytics::BattleWave(*Stage, BattleSystem->Wave, BattleSystem->Turn);
    core::Analytics::BattleWin(*Stage, admirals, battlearks, admiralLevels, battlearkLevels, flagship, support, turns,
                               ContinueCount);
  } else {
    core::Analytics::BattleLose(*Stage, admirals, battlearks, admiralLevels, battlearkLevels, flagship, support,
                                turns, ContinueCount);
  }
}

}  // namespace kavro::scenes::battle
