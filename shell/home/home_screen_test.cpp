/*
 * Drives the home screen from arrival to its outcome: stage selection, tutorial stories, resume or
 * retreat, login information, a failed friend read and pointer input. Most cases pass the player's
 * state to Arrive, which puts it on the devserver, syncs it and changes scene; results are then
 * read from HomeScene, the banner view, the shell's dialogs and the recorded batches. Arrive
 * clears the records just before the scene changes, so Batches() starts with what the arrival
 * sent. Dialogs and the save file outlive an Arrive, so the looping cases reset what they depend
 * on. Settle has to run before the selected banner is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/controls.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/pointer_test_support.h"
#include "shell/home/home_screen_test_support.h"

namespace kavro::scenes::home {
namespace {

using nlohmann::json;
using testing::HomeScreenTest;

TEST_F(HomeScreenTest, AtTheRootTheListSettlesOnTheOnlyChapter) {
  // The record is written although the player has no now_stage_id, so the arrival finds a leftover
  // to delete.
  WriteRecord(adv::manager::StageStoryType::BattleOnly, false);
  Arrive();
  ASSERT_EQ(Current(), "Home");
  Settle();
  EXPECT_EQ(Home()->CurrentStageId, 0);
  // Rows 0 and 1 are fillers, so row 2 is the first real stage, here chapter 100.
  EXPECT_EQ(View()->SelectedItem(), 2);
  EXPECT_EQ(SelectedStage(), 100);
  EXPECT_FALSE(Home()->BackButton->GetBool("Open"));
  EXPECT_FALSE(std::filesystem::exists(SaveFile()));  // no stage in progress: the record goes
  EXPECT_TRUE(shell->dialogs.empty());
  EXPECT_EQ(core::GameManager::SavedStateCount(), 0);
}

TEST_F(HomeScreenTest, TheBannersLoadedWithTheScreenAreLaidOutAndATapOpensTheChapter) {
  Arrive();
  Settle();
  auto items = View()->Items();
  // Two fillers, one chapter and two fillers make five rows.
  ASSERT_EQ(items.size(), 5u);
  // The list is filled while the screen is still hidden; the rows are placed once it shows.
  for (size_t i = 1; i < items.size(); ++i)
    EXPECT_FLOAT_EQ(items[i - 1]->GetNode()->LocalPosition().y - items[i]->GetNode()->LocalPosition().y,
                    home::questbanner::QuestBannerView::kItemPitch);
  // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the banner.
  auto corners = items[2]->GetNode()->GetRectTransform()->GetWorldCorners();
  const engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  engine::ui::EventSystem::Press(centre);
  engine::ui::EventSystem::Release(centre);
  FramesUntil([&] { return Home()->CurrentStageId == 100; });
  EXPECT_EQ(Home()->CurrentStageId, 100);
}

TEST_F(HomeScreenTest, ArrivalByStageIdOpensItsGroupAtThatStage) {
  // The address names a stage, not a level: 102 belongs to chapter 100, so that chapter becomes
  // the current level and 102 the selected row in it.
  Arrive(json::object(), "scene://Home?StageID=102");
  Settle();
  EXPECT_EQ(Home()->CurrentStageId, 100);
  EXPECT_EQ(SelectedStage(), 102);
  EXPECT_TRUE(Home()->BackButton->GetBool("Open"));
  EXPECT_FLOAT_EQ(Home()->CurrentScale, 4.5f);
}

TEST_F(HomeScreenTest, TutorialStoriesPlayAndTheirExitMovesTheStep) {
  struct Case {
    const char* step;
    const char* script;
    const char* next;
  };
  // Each row gives the stored step, the story it starts and the step its exit must store.
  for (Case c : {Case{"0", "tutorial1", "10"}, Case{"31", "tutorial4", "40"}, Case{"200", "tutorial21", "210"}}) {
    SCOPED_TRACE(c.script);
    // The start fields are shared between arrivals; without the reset, a script or exit handler
    // left by the previous row could satisfy this one.
    core::AdvStartFields::Reset();
    shell->dialogs.clear();
    // A stage in progress would normally bring up a resume or retreat dialog, so setting 101 here
    // shows that the tutorial story takes precedence.
    Arrive({{"config", {{"System_Tutorial_Main", c.step}}}, {"now_stage_id", 101}});
    EXPECT_EQ(core::AdvStartFields::Get().StartScript, c.script);
    EXPECT_TRUE(shell->dialogs.empty());  // no resume question on this arrival
    ASSERT_TRUE(core::AdvStartFields::Get().OnExit);
    // Drops the arrival's own requests, so the batch check sees just what the exit handler sends.
    server->ClearRecords();
    Run(core::AdvStartFields::Get().OnExit());
    EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig"}));
    EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_Main", -1), std::stoi(c.next));
  }
}

TEST_F(HomeScreenTest, AnInterruptedBattleIsOfferedAndARetreatEndsItWithScoreF) {
  struct Case {
    bool record;
    std::vector<std::string> buttons;
  };
  // With a record the player may resume or retreat; without one there is nothing to resume and the
  // only button is OK.
  for (const Case& c : {Case{true, {"再開", "撤退"}}, Case{false, {"OK"}}}) {
    SCOPED_TRACE(c.record);
    shell->dialogs.clear();
    // The first case leaves its record on disk, and the second needs to start with none.
    std::filesystem::remove(SaveFile());
    if (c.record) WriteRecord(adv::manager::StageStoryType::BattleOnly, false);
    Arrive({{"now_stage_id", 102}});
    auto dialog = LastDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->ButtonNames(), c.buttons);
    server->ClearRecords();
    // The close button and "OK" retreat.
    if (c.record) {
      ASSERT_TRUE(dialog->spec.closeButton);
      dialog->spec.closeButton->Action();
    } else {
      dialog->Press("OK");
    }
    // The retreat runs as a task after the button's action returns, so its request is awaited over
    // frames.
    FramesUntil([&] { return !Batches().empty(); });
    EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleEnd"}));
    EXPECT_EQ(std::filesystem::exists(SaveFile()), c.record);  // a later arrival deletes it
  }
}

TEST_F(HomeScreenTest, AResumeGoesToTheStoryOrTheBattleAndAnUnreadableRecordIsRetreated) {
  struct Case {
    int stage;
    adv::manager::StageStoryType type;
    bool finishedStory;
    const char* screen;
  };
  using T = adv::manager::StageStoryType;
  // Only a StoryBattle whose story is unfinished resumes in the story screen; once the story is
  // finished, or for BattleOnly, the battle opens directly.
  for (Case c : {Case{102, T::BattleOnly, false, "Battle"}, Case{101, T::StoryBattle, false, "ADVScene"},
                 Case{101, T::StoryBattle, true, "Battle"}, Case{101, T::BattleOnly, false, "Battle"}}) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + c.screen);
    shell->dialogs.clear();
    WriteRecord(c.type, c.finishedStory);
    Arrive({{"now_stage_id", c.stage}});
    ASSERT_TRUE(LastDialog());
    LastDialog()->Press("再開");
    FramesUntil([&] { return Current() == c.screen; });
    EXPECT_EQ(Current(), c.screen);
    auto data = core::GameManager::CurrentState()->Data;
    // The two targets are told of the resume under different keys: "Load" for the battle,
    // "BattleReload" for the story.
    EXPECT_TRUE(data->GetBool(std::string(c.screen) == "Battle" ? "Load" : "BattleReload"));
  }
  // A record that cannot be read takes the missing record's way.
  shell->dialogs.clear();
  WriteRecord(T::StoryBattle, false);
  Arrive({{"now_stage_id", 101}});
  // Spoiled only after the arrival, which needed a record to offer the resume button. The
  // temporary stream closes at the end of this statement, so the text is on disk before the press.
  std::ofstream(SaveFile(), std::ios::trunc) << "not a record";
  ASSERT_TRUE(LastDialog());
  LastDialog()->Press("再開");
  // A fixed number of frames, because the expected result is that the screen does not change.
  Frames(5);
  EXPECT_EQ(Current(), "Home");
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->ButtonNames(), (std::vector<std::string>{"OK"}));
}

TEST_F(HomeScreenTest, TheHeaderAndTheLoginInformationOncePerFlag) {
  // Must be set before Arrive, since BuildShell reads it while the shell is being built.
  withShellPieces = true;
  // The shell raises the new-day flag on its first connected frame.
  Arrive();
  // Hides the fixture's member of the same name: from here on, shell is the game's shell
  // behaviour, not the test shell that records dialogs.
  auto* shell = game::GameScene::Instance;
  ASSERT_TRUE(shell && shell->LoginInformation);
  EXPECT_FALSE(shell->NeedToInformationDisplay);
  EXPECT_TRUE(shell->LoginInformation->Contents->ActiveSelf());
  EXPECT_EQ(Batches(), (std::vector<std::string>{"GetUserFriend", "GetUserLoginBonus"}));
  game::Menu* menu = game::Menu::Instance;
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->Title->text, "<size=23>HOME</size>");
  EXPECT_EQ(menu->SubTitle->text, "CONTROL ROOM");
  EXPECT_FALSE(menu->MenuBack->ActiveSelf());
  // BuildShellPieces switches this node off, so finding it active proves that the arrival set up
  // the header.
  EXPECT_TRUE(menu->MenuCrystal->ActiveSelf());

  // Closed, and checked again without a new flag: nothing fetched, nothing opened.
  shell->LoginInformation->Close();
  server->ClearRecords();
  Run(Home()->ShowLoginInformation());
  EXPECT_FALSE(shell->LoginInformation->Contents->ActiveSelf());
  EXPECT_TRUE(Batches().empty());
  // The next flag opens it again.
  shell->NeedToInformationDisplay = true;
  Run(Home()->ShowLoginInformation());
  EXPECT_TRUE(shell->LoginInformation->Contents->ActiveSelf());
  // No friend read this time: that request belongs to the arrival, not to ShowLoginInformation.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"GetUserLoginBonus"}));
}

// The friend read of the home screen's entry fails on both tries with a server error: its dialog
// sends the player back to the title, and the rest of the entry (the new day's login bonus)
// shows no second dialog for the same failure.
TEST_F(HomeScreenTest, AFailedFriendReadOnTheWayHomeShowsOneDialog) {
  const std::string batch = "/kavro.api.Api/Batch";
  // The failure comes as a whole failed batch, as an HTTP status or as the one failed item, and
  // each form must end in the same single dialog.
  const json faults[] = {
      {{"kind", "batch_error"}, {"path", batch}, {"code", 13}, {"title", "Error"}},
      {{"kind", "batch_error"}, {"path", batch}, {"code", 30}, {"title", "Error"}},
      {{"kind", "batch_error"}, {"path", batch}, {"code", 2}},
      {{"kind", "http_error"}, {"path", batch}, {"status", 500}, {"code", 3}, {"title", "Error"}},
      {{"kind", "http_error"}, {"path", batch}, {"status", 403}, {"code", 7}},
      {{"kind", "item_error"}, {"name", "GetUserFriend"}, {"code", 5}, {"title", "Error"}},
  };
  for (const json& fault : faults) {
    SCOPED_TRACE(fault.dump());
    // A fresh fixture for each fault. The pair stays balanced with the SetUp before the test body
    // and the TearDown after it.
    TearDown();
    SetUp();
    withShellPieces = true;
    // The steps of Arrive are written out because the faults have to be queued after the syncs and
    // the shell's start, or those requests could use them up.
    server->User({{"config", {{"System_Tutorial_Main", "210"}}}});
    Run(api::DataManager::SyncMasterAllAsync(true));
    Run(api::DataManager::SyncUserAllAsync(true));
    Run(engine::SceneManager::LoadSceneTask("Game"));
    Run(core::GameManager::InitializeOnLoad());
    server->Fault(fault);  // the first try
    server->Fault(fault);  // and the silent retry
    // Two answers for one expected dialog: an unwanted second one would still find its answer,
    // leaving the size check to report it.
    shell->answers = {api::testing::kTitle, api::testing::kTitle};
    Run(core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast, true));
    FramesUntil([] { return Current() == "Title" && !core::GameManager::IsLoading(); });
    // Gives a late second dialog time to appear before the count is taken.
    Frames(30);
    EXPECT_EQ(Current(), "Title");
    ASSERT_EQ(shell->dialogs.size(), 1u) << shell->dialogs.back()->spec.message;
    EXPECT_EQ(shell->dialogs[0]->ButtonNames(), std::vector<std::string>{api::testing::kTitle});
  }
}

TEST_F(HomeScreenTest, TheApGaugeIsOnlyADisplayAndTheQuestListsScrollBarTakesTheFinger) {
  Arrive();
  Settle();
  engine::ui::testing::Pointer pointer([](double dt) { engine::MainLoop::Tick(dt); });
  engine::Node* root = Home()->GetNode();
  // Each layout fault is added as a non-fatal failure, so one run lists them all and still goes on
  // to the pointer checks.
  for (const auto& fault : engine::ui::AuditLayout(*root)) ADD_FAILURE() << fault;
  auto* gauge = root->Find("ApGauge/Gauge")->GetComponent<engine::ui::Slider>();
  ASSERT_TRUE(gauge);
  const float value = gauge->Value();
  const engine::Vector2 centre = engine::ui::testing::CentreOf(*gauge->GetNode());
  // A drag to the left and a tap to the right of the centre would each move a slider that accepts
  // input.
  pointer.DragAt(centre, centre + engine::Vector2{-150, 0});
  pointer.TapAt(centre + engine::Vector2{180, 0});
  EXPECT_FLOAT_EQ(gauge->Value(), value);

  engine::Node* bar = root->Find("QuestBanner/Scrollbar");
  ASSERT_TRUE(bar);
  auto* scrollbar = bar->GetComponent<engine::ui::Scrollbar>();
  const float before = scrollbar->value();
  ASSERT_TRUE(pointer.Drag(bar, {0, 200}));
  EXPECT_NE(scrollbar->value(), before);
}

}  // namespace
}  // namespace kavro::scenes::home
