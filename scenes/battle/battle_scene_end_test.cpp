// The end of a battle against the devserver: the win's report and pages, the loss, the paid
// continue and its replay, and where the screen leaves to.
#include <gtest/gtest.h>

#include "engine/media/animator.h"
#include "engine/task/when_all.h"
#include "engine/timeline/director.h"
#include "framework/adv_start_fields.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/hud/continue_controller.h"
#include "scenes/battle/hud/result/battle_result_controller.h"
#include "scenes/battle/hud/strategy.h"
#include "scenes/story/adv_manager.h"
#include "tests/devserver/dev_server_process.h"

namespace kavro::scenes::battle::testing {
namespace {

namespace user = api::types::user;
using ui::battleresult::BattleResultController;

// The tests call the scene's end methods directly and judge them by what is left outside: the
// batches the server recorded, the analytics events, the stored record, and the screen reached
// with its data. Clearing the first two after the setup is what makes exact comparisons possible.
class BattleEndTest : public BattleSceneTest {
 protected:
  // Leaves the battle for the home screen and clears what was recorded, as a relaunch would.
  void Away() {
    // Changes the scene directly and not through BackHome, which would delete the stored record
    // that the resume tests need.
    Run(core::GameManager::ChangeScene("Home"));
    Settle();
    server->ClearRecords();
    engine::platform::AnalyticsSink::Clear();
  }
  // The server refuses the call, and its silent retry.
  void Refuse(const std::string& name) {
    for (int i = 0; i < 2; ++i) {
      server->Fault({{"kind", "item_error"}, {"name", name}, {"code", 9}, {"title", "Error"}, {"message", "refused"}});
    }
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

// Follows a two-wave win from the report to the pages and on to the home screen, checking the
// stored record both while the pages show and after leaving.
TEST_F(BattleEndTest, AWinReportsEveryWaveShowsThePagesAndGoesHome) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  Call(scene, "OnWaveEnd");  // the first wave ends in its first turn
  RunUntil([&] { return scene->BattleSystem->Wave == 2; });
  ASSERT_EQ(Record()->Turn, (std::vector<int32_t>{1}));
  scene->BattleSave->Turn.push_back(3);  // as the last enemy's defeat appends it
  // Drops the requests and events of opening the battle and ending the first wave, so the checks
  // below see the win alone.
  server->ClearRecords();
  engine::platform::AnalyticsSink::Clear();

  Call(scene, "OnResultWin");
  RunUntil([&] { return scene->BattleResultController->Shown(); });
  ASSERT_TRUE(scene->BattleResultController->Shown());
  // One entry naming both calls shows that the report and the config update went out in a single
  // batch.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleEnd,UpdateUserConfig"}));
  const std::string end = Sent("ActionBattleEnd").front();
  EXPECT_TRUE(Has(end, "score: BATTLE_SCORE_A")) << end;
  EXPECT_TRUE(Has(end, "turn { wave: 1 count: 1 } turn { wave: 2 count: 3 }")) << end;
  // Tutorial step 200 is at most 209: written again in the same batch.
  EXPECT_TRUE(Has(Sent("UpdateUserConfig").front(), "System_Tutorial_Main")) << Sent("UpdateUserConfig").front();
  // The stored record is still there while the pages show; it goes only on the way home.
  EXPECT_TRUE(Record()->FinishBattle);
  ASSERT_TRUE(scene->afterBattleStatus);
  EXPECT_EQ(scene->afterBattleStatus->BattleScore(), api::types::BattleScore::A);

  // The pages: the player and the deck's two admirals; the analytics in their order.
  auto masterResult = scene->BattleResultController->MasterResult();
  auto admirals = scene->BattleResultController->AdmiralsResult();
  ASSERT_TRUE(masterResult && admirals);
  EXPECT_EQ(masterResult->ExpData->NormalExperiment->ExperimentMeters.size(), 1u);
  EXPECT_EQ(masterResult->ExpData->NormalExperiment->ExperimentMeters[0].EndValue(), 90.0f);  // 40 + 50
  ASSERT_EQ(admirals->ExpList.size(), 2u);
  EXPECT_EQ(admirals->ExpList[0]->NormalExperiment->ExperimentMeters.back().EndValue(), 100.0f);
  auto events = Events();
  // Gives the position of the name's first event, or the list's size when it is missing. A missing
  // "battle_win" would still pass the two order checks, so the last comparison makes sure that it
  // was sent.
  auto at = [&](const std::string& name) { return std::find(events.begin(), events.end(), name) - events.begin(); };
  EXPECT_LT(at("tutorial_main_200"), at("battle_wave"));
  EXPECT_LT(at("battle_wave"), at("battle_win"));
  EXPECT_LT(at("battle_win"), static_cast<long>(events.size()));

  // Leaving the last page: no support, so straight home to the next stage; the record goes.
  scene->BattleResultController->LastAction();
  RunUntil([] { return Current() == "Home"; });
  EXPECT_EQ(Current(), "Home");
  // Stage 101 was won and its next stage is 102.
  EXPECT_EQ(Arrived()->GetInt("StageID"), 102);
  EXPECT_FALSE(Record());
}

TEST_F(BattleEndTest, AWinWithoutAnAnswerStopsAndAResumeReportsItAgain) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // An unusual count, so the report sent after the resume can be recognised as the stored one.
  scene->BattleSave->Turn = {4};
  Refuse("ActionBattleEnd");
  // Queued before the win, because the refusal's dialog is answered from this list; the title
  // button is the choice here.
  shell->answers = {api::testing::kTitle};
  Call(scene, "OnResultWin");
  RunUntil([] { return Current() == "Title" && !core::GameManager::IsLoading(); });
  EXPECT_EQ(Current(), "Title");
  // The record was saved before the request went out, so it outlives the refusal with its finished
  // flag set.
  ASSERT_TRUE(Record());
  EXPECT_TRUE(Record()->FinishBattle);
  server->ClearRecords();

  // The stored report is sent again; no turn is played.
  scene = Open(Resume());
  ASSERT_NE(scene, nullptr) << Current();
  RunUntil([&] { return scene->BattleResultController->Shown(); });
  ASSERT_FALSE(Batches().empty());  // after the session's syncs
  // The syncs of the new session come first, so the last batch is the one to compare.
  EXPECT_EQ(Batches().back(), "ActionBattleEnd,UpdateUserConfig");
  EXPECT_EQ(Count(Batches(), "ActionBattleStart"), 0);
  EXPECT_TRUE(Has(Sent("ActionBattleEnd").front(), "turn { wave: 1 count: 4 }"));
  // The battle timeline stays off: this resume goes straight to the result.
  EXPECT_FALSE(scene->PlayableDirector()->Enabled());
}

// An end request answered twice by something that is no answer: the unexpected-error dialog
// shows (the battle does not stand at its end) and its button leads to the title.
TEST_F(BattleEndTest, AnEndRequestAnsweredByNoAnswerShowsTheUnexpectedDialog) {
  const std::vector<nlohmann::json> replies = kavro::testing::NoAnswerReplies();
  // Copied per round, because the path is written into it below.
  for (nlohmann::json reply : replies) {
    SCOPED_TRACE(reply.dump());
    BattleScene* scene = Open(NewBattle(101));
    ASSERT_NE(scene, nullptr);
    scene->BattleSave->Turn = {4};
    reply["path"] = "/kavro.api.Api/Batch";
    // Queued twice, for the first try and for its silent retry; with one fault the retry would get
    // a real answer.
    server->Fault(reply);
    server->Fault(reply);
    // Starts the count from zero for each reply, so exactly one dialog can be asked for below.
    shell->dialogs.clear();
    shell->answers = {api::testing::kTitle};
    Call(scene, "OnResultWin");
    RunUntil([] { return Current() == "Title" && !core::GameManager::IsLoading(); });
    ASSERT_EQ(shell->dialogs.size(), 1u);
    EXPECT_EQ(shell->dialogs.back()->spec.message, api::ErrorHandling::kUnexpectedText);
    EXPECT_EQ(Current(), "Title");
    // The failed report must not leave the player locked out of further actions.
    EXPECT_FALSE(core::GameManager::ActionLocked());
    Away();
  }
}

// The icon address "Tutorial" on stage 101 turns the win onto the tutorial banner's way in
// ReportWin, which ends in a story and not on the pages.
TEST_F(BattleEndTest, TheTutorialBattleGoesOnToItsClosingStory) {
  (*api::DataManager::Master()->Stages())[101]->SetIconAddress("Tutorial");
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  server->ClearRecords();
  auto* pages = scene->BattleResultController;
  bool shown = false;
  Call(scene, "OnResultWin");
  RunUntil([&] {
    // Gathers over all ticks, since pages that showed briefly would be gone by the end. The
    // instance is tested first because the pages belong to the scene and must not be touched once
    // it has been left.
    if (BattleScene::Instance) shown = shown || pages->Shown();
    return Current() == "ADVScene";
  });
  ASSERT_EQ(Current(), "ADVScene");
  EXPECT_FALSE(shown);  // no result pages on this way
  auto data = Arrived();
  EXPECT_EQ(data->GetString("StartScript"), "tutorial21");
  EXPECT_FALSE(data->GetBool("ShowMenu", true));
  auto onExit = data->Get<std::function<engine::Task<void>()>>("OnExit");
  ASSERT_TRUE(onExit);
  // The win's own batch is dropped here, so the one counted below comes from the exit alone.
  server->ClearRecords();
  // The story's end finishes the tutorial and goes home to the stage after the battle's.
  Run(onExit());
  Settle();
  EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig"}));
  EXPECT_TRUE(Has(Sent("UpdateUserConfig").front(), "210"));
  EXPECT_EQ(Current(), "Home");
  // The stage id was worked out when the win was reported and carried inside the exit function.
  EXPECT_EQ(Arrived()->GetInt("StageID"), 102);
}

TEST_F(BattleEndTest, APvStageWinSendsNothing) {
  (*api::DataManager::Master()->Stages())[102]->SetType(api::types::master::StageType::Pv);
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // The battle is opened as 101 and then pointed at the Pv stage. The number and the row are
  // changed together, as the scene reads both.
  scene->StageNo = 102;
  scene->Stage = (*api::DataManager::Master()->Stages())[102];
  server->ClearRecords();
  Call(scene, "OnResultWin");
  RunUntil([] { return Current() == "Home"; });
  EXPECT_EQ(Current(), "Home");
  EXPECT_TRUE(Batches().empty());
  // BackHome stores a null pointer under this key, so the key may exist; what counts is that no
  // status is behind it.
  EXPECT_FALSE(Arrived()->GetValue("BattleStatus") &&
               Arrived()->Get<std::shared_ptr<user::BattleStatus>>("BattleStatus"));
}

// The support has a friend code but is marked neither as an NPC nor as a friend, which is the one
// case where the last page opens the request panel and does not leave.
TEST_F(BattleEndTest, AStrangersSupportIsOfferedAsAFriendBeforeLeaving) {
  auto support = std::make_shared<user::Support>();
  support->SetFriendCode(555);
  auto data = NewBattle(101);
  data->Set("SupportUser", support);
  BattleScene* scene = Open(data);
  ASSERT_NE(scene, nullptr);
  Call(scene, "OnResultWin");
  RunUntil([&] { return scene->BattleResultController->Shown(); });
  scene->BattleResultController->LastAction();
  Settle();
  // A few more frames let the animator get from the "Show" trigger to its "Shown" state.
  for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.016);
  // The last page has been left, yet the battle screen stays until the panel closes.
  EXPECT_EQ(Current(), "Battle");
  EXPECT_TRUE(scene->BattleResultController->FriendRequest->ActiveSelf());
  EXPECT_EQ(scene->BattleResultController->FriendRequestAnimator->GetCurrentAnimatorStateInfo(0).name, "Shown");
  EXPECT_TRUE(core::binding::DataBinding::Contains("SupportUser"));
  // The panel closes into the win's way out.
  engine::Forget(scene->BattleEndWinAction());  // as the friend-request panel does
  RunUntil([] { return Current() == "Home"; });
  EXPECT_EQ(Current(), "Home");
}

TEST_F(BattleEndTest, AWonStoryBattleGoesOnInItsStoryOnlyInsideOne) {
  namespace master = api::types::master;
  // The first row meets every condition for staying in the story. Each later row breaks a single
  // one, so a failing row points to the condition that was lost.
  struct Case {
    const char* name;
    master::StageType stageType;
    adv::manager::StageStoryType storyType;
    bool tutorialBanner;
    bool storyManager;
    bool inStory;
  } cases[] = {
      {"a story battle inside its story", master::StageType::StoryBattle, adv::manager::StageStoryType::StoryBattle,
       false, true, true},
      {"no story manager", master::StageType::StoryBattle, adv::manager::StageStoryType::StoryBattle, false, false,
       false},
      {"entered as a battle only", master::StageType::StoryBattle, adv::manager::StageStoryType::BattleOnly, false,
       true, false},
      {"a battle stage", master::StageType::Battle, adv::manager::StageStoryType::StoryBattle, false, true, false},
      {"the tutorial banner", master::StageType::StoryBattle, adv::manager::StageStoryType::StoryBattle, true, true,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stage = (*api::DataManager::Master()->Stages())[101];
    // The stage row is shared between the rounds, so both values are set every time and nothing
    // carries over from the case before.
    stage->SetType(c.stageType);
    stage->SetIconAddress(c.tutorialBanner ? "Tutorial" : "");
    BattleScene* scene = Open(NewBattle(101));
    ASSERT_NE(scene, nullptr);
    scene->StoryType = c.storyType;
    engine::Node* background = nullptr;
    if (c.storyManager) {
      auto* manager = engine::Node::Create("ADVManager")->AddComponent<adv::manager::ADVManager>();
      background = engine::Node::Create("SystemBackground", manager->GetNode());
      // Starts hidden, so finding it active later shows that the win turned it on.
      background->SetActive(false);
    }
    auto& start = core::AdvStartFields::Get();
    // White and a hidden menu are the opposite of what the story way sets, so the checks below
    // cannot pass on old values.
    start.BaseImageColor = engine::Color{1, 1, 1, 1};
    start.ShowMenu = false;
    // The fixture's content has no script for the stage: the story manager hands the label on.
    int handedOn = 0;
    start.OnExternalCommand = [&](const adv::ScriptCommand&, std::function<void()>) { ++handedOn; };
    engine::Forget(scene->BattleEndWinAction());  // as the friend-request panel does
    Settle();
    // The handler refers to a counter that lives for this round only, so it is taken off before
    // the round ends.
    start.OnExternalCommand = nullptr;
    EXPECT_EQ(Current(), c.inStory ? "Battle" : "Home");
    // One hand-over proves that the story was asked to go on; the other cases must not reach it at
    // all.
    EXPECT_EQ(handedOn, c.inStory ? 1 : 0);
    if (c.inStory) {
      EXPECT_EQ(start.BaseImageColor, (engine::Color{0, 0, 0, 1}));
      EXPECT_TRUE(start.ShowMenu);
      ASSERT_NE(background, nullptr);
      EXPECT_TRUE(background->ActiveSelf()) << "the story system background shows";
    }
  }
}

TEST_F(BattleEndTest, ALossSendsScoreFAndLeavesForTheSameStage) {
  // Stage 102 offers no continue and 101 does. The second case shows that a withdrawal skips the
  // offer even on 101, and the third leaves from the open panel.
  struct Case {
    int stage;
    bool withdraw;
    bool continuePanel;
  } cases[] = {{102, false, false}, {101, true, false}, {101, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    BattleScene* scene = Open(NewBattle(c.stage));
    ASSERT_NE(scene, nullptr);
    scene->BattleSystem->IsWithdraw = c.withdraw;
    server->ClearRecords();
    Call(scene, "OnResultLose");
    auto* panel = scene->ContinueController->GetNode()->GetComponent<engine::media::Animator>();
    if (c.continuePanel) {
      // A stage that allows continues offers one; leaving without it ends the battle.
      Settle();
      EXPECT_TRUE(panel->GetBool("Show"));
      // Opening the panel sends nothing; the loss is reported when the player turns the continue
      // down.
      EXPECT_TRUE(Batches().empty());
      engine::Forget(scene->BattleEndLoseAction());  // as the continue panel does
    }
    RunUntil([] { return Current() == "Home"; });
    ASSERT_EQ(Current(), "Home");
    EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleEnd"}));
    const std::string end = Sent("ActionBattleEnd").front();
    EXPECT_TRUE(Has(end, "score: BATTLE_SCORE_F")) << end;
    // A loss carries the stage and the score but no turn entries, unlike a win.
    EXPECT_FALSE(Has(end, "turn"));
    // A loss does not move on: the home screen gets the stage just played.
    EXPECT_EQ(Arrived()->GetInt("StageID"), c.stage);
    EXPECT_FALSE(Record());
    // Exactly one event, also when the loss went through the panel. The sink is emptied after each
    // case so the count starts again at zero.
    EXPECT_EQ(Count(Events(), "battle_lose"), 1);
    engine::platform::AnalyticsSink::Clear();
  }
}

// Resumes twice with the flag set. The first finds the continue not yet taken and sends it; the
// second finds it marked as taken and must not send it again. Either way the flag is cleared.
TEST_F(BattleEndTest, AnUnfinishedContinueIsReplayedBeforeTheBattleRuns) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // As the continue panel leaves it: the flag set, the turn not yet ended.
  scene->BattleSave->Continue = true;
  scene->SaveRecord();
  // Remembered before leaving, to show below that the replay ended precisely one turn.
  const int32_t turn = scene->BattleSystem->Turn;
  Away();

  // "Battle_Continue" 0: the server has not taken it; one batch of both calls.
  scene = Open(Resume());
  ASSERT_NE(scene, nullptr) << Current();
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleContinue,UpdateUserConfig"}));
  EXPECT_FALSE(Record()->Continue);
  EXPECT_EQ(scene->BattleSystem->Turn, turn + 1);
  EXPECT_EQ(Count(Events(), "battle_continue"), 1);
  // Unlike a resume after a win, the battle plays on, so its timeline runs.
  EXPECT_TRUE(scene->PlayableDirector()->Enabled());

  // "Battle_Continue" 1 (written by that batch): the turn ends without a request.
  scene->BattleSave->Continue = true;
  // Stored by hand to stand for an app closed after the server took the continue but before the
  // turn ended.
  scene->SaveRecord();
  Away();
  scene = Open(Resume());
  ASSERT_NE(scene, nullptr);
  // No batch at all, so the player is not charged a second time.
  EXPECT_TRUE(Batches().empty());
  EXPECT_FALSE(Record()->Continue);
}

// A refused continue must lead to the title without the timeline ever running, and must keep its
// flag for another try.
TEST_F(BattleEndTest, AContinueTheServerRefusesIsNotPlayed) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  scene->BattleSave->Continue = true;
  scene->SaveRecord();
  Away();
  Refuse("ActionBattleContinue");
  shell->answers = {api::testing::kTitle};
  bool played = false;
  // Looks at the battle as the title loads, the last moment when its timeline can be checked. With
  // no battle scene left the result is false.
  core::testing::Scripts()["Title"].load = [&](core::SceneState&) {
    played = BattleScene::Instance && BattleScene::Instance->PlayableDirector()->Enabled();
    return engine::CompletedTask();
  };
  // Started but not run to its end here: the refusal leads elsewhere, so the wait is for the
  // title.
  auto change = core::GameManager::ChangeScene("Battle", Resume());
  RunUntil([] { return Current() == "Title" && !core::GameManager::IsLoading(); });
  EXPECT_EQ(Current(), "Title");
  EXPECT_FALSE(played);
  EXPECT_TRUE(Record()->Continue);  // tried again at the next resume
}

TEST_F(BattleEndTest, APaidContinueEndsTheInterruptedTurnAndCounts) {
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  // Brings the scene to its end first, so that Continue has a finished battle to take back.
  scene->OnBattleEnd();
  scene->BattleSave->Continue = true;
  const int32_t turn = scene->BattleSystem->Turn;
  engine::Forget(scene->Continue());  // as the continue panel does
  Settle();
  EXPECT_FALSE(scene->isBattleEnd);
  EXPECT_EQ(scene->ContinueCount, 1);
  // Closing the interrupted turn moves the count on by one, and the stored flag is cleared with
  // it.
  EXPECT_EQ(scene->BattleSystem->Turn, turn + 1);
  EXPECT_FALSE(Record()->Continue);
}

TEST_F(BattleEndTest, LeavingGoesToTheStoryTheRewardOrHome) {
  auto status = [](user::FirstRewardStatus first, api::types::BattleScore score) {
    auto s = std::make_shared<user::BattleStatus>();
    s->SetStageId(101);
    s->SetFirstReward(first);
    s->SetBattleScore(score);
    return s;
  };
  // The rows cover the ways out of BackHome: the story, a loss that skips the story, the
  // first-clear reward and a missing status. The stage id of the story row is not compared, as
  // that screen gets "Stage" instead.
  struct Case {
    const char* name;
    bool existAfterADV;
    std::shared_ptr<user::BattleStatus> status;
    bool isNextStage;
    std::string screen;
    int stageId;
    bool recordKept;
  } cases[] = {
      {"after-battle story", true, status(user::FirstRewardStatus::Already, api::types::BattleScore::A), true,
       "ADVScene", 0, true},
      {"no story after a loss", true, status(user::FirstRewardStatus::None, api::types::BattleScore::F), false,
       "Home", 101, false},
      {"first clear", false, status(user::FirstRewardStatus::Clear, api::types::BattleScore::A), true,
       "FirstRewardEffect", 102, false},
      {"no result", false, nullptr, true, "Home", 102, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BattleScene* scene = Open(NewBattle(101));
    ASSERT_NE(scene, nullptr);
    scene->ExistAfterADV = c.existAfterADV;
    // A stale value planted on purpose; it must be gone after leaving, whichever screen comes
    // next.
    core::AdvStartFields::Get().StartScript = "left over";
    Run(scene->BackHome(c.status, c.isNextStage));
    Settle();
    ASSERT_EQ(Current(), c.screen);
    auto data = Arrived();
    if (c.screen == "ADVScene") {
      EXPECT_EQ(data->GetString("StartScript"), "stage1-1");
      EXPECT_TRUE(data->GetBool("IsEndLabel"));
      EXPECT_EQ(data->GetInt("Stage"), 101);
      // This row's status is Already and not Clear, so there is no first reward and the story may
      // be skipped.
      EXPECT_FALSE(data->GetBool("SkipDisable"));
    } else {
      EXPECT_EQ(data->GetInt("StageID"), c.stageId);
    }
    // The record is kept for the story screen and deleted on the ways to the home and reward
    // screens.
    EXPECT_EQ(static_cast<bool>(Record()), c.recordKept);
    EXPECT_TRUE(core::AdvStartFields::Get().StartScript.empty());
    EXPECT_TRUE(core::AdvStartFields::Get().ShowMenu);
  }

  // Held locks: nothing happens.
  BattleScene* scene = Open(NewBattle(101));
  ASSERT_NE(scene, nullptr);
  {
    // The block ends the lock before the checks, so a still unchanged screen shows that the
    // refused call was dropped and not merely put off.
    core::ActionLock held;
    Run(scene->BackHome(nullptr, true));
  }
  Settle();
  EXPECT_EQ(Current(), "Battle");
  // The refused call must not leave the scene marked as busy, or later actions would be blocked.
  EXPECT_FALSE(scene->Busy());
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
