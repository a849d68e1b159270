// The story screen against the devserver: the entry flows with their requests, resume records,
// instant saves, analytics and routes, the error and dialog hooks, and the menu and options.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "api/member_reflection.h"
#include "api/testing/devserver_session.h"
#include "engine/content/content_system.h"
#include "engine/core/world.h"
#include "engine/media/asset.h"
#include "engine/platform/analytics_sink.h"
#include "engine/platform/device.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_system.h"
#include "framework/adv_start_fields.h"
#include "framework/analytics.h"
#include "framework/navigator_test_support.h"
#include "framework/save_manager.h"
#include "framework/user_settings_manager.h"
#include "scenes/story/presentation/adv_scene.h"
#include "scenes/story/presentation/backlog_controller.h"
#include "scenes/story/presentation/backlog_item_controller.h"
#include "scenes/story/presentation/backlog_scroll_controller.h"
#include "scenes/story/presentation/choices.h"
#include "scenes/story/presentation/menu_controller.h"
#include "scenes/story/presentation/option_controller.h"
#include "scenes/story/presentation/stage_effects.h"
#include "scenes/story/presentation/video_controller.h"
#include "scenes/story/presentation/window_manager.h"
#include "shell/shell_frames_test_support.h"

namespace kavro::scenes::adv {
namespace {

using ::adv::manager::ADVManager;
using ::adv::manager::BattleData;
using ::adv::manager::SaveManager;
using ::adv::manager::StageStoryType;

// Base fixture for the suites below. A test stores scripts with AddScript, opens the story screen
// with SceneData, pumps the main loop, then judges the outcome by the screen arrived at, the
// batches the server recorded, the analytics names and the saved battle record.
class ADVSceneTest : public api::testing::DevServerTest {
 protected:
  using LoggedIn = api::testing::FakeShell::BindingServices;

  // Order matters here. The base set-up runs first because the services are built from its shell.
  // The services are in place before scenes load, and user and master data are synced before
  // "Game" loads and InitializeOnLoad runs.
  void SetUp() override {
    DevServerTest::SetUp();
    engine::World::AttachToMainLoop();
    loggedIn = std::make_unique<LoggedIn>(shell.get());
    core::SetFrameworkServices(loggedIn.get());
    engine::platform::AnalyticsSink::SetProjectId(std::string(core::Analytics::kDevelopmentProject));
    // Starts empty and stays registered through the fixture's own pointer, so a test can still add
    // assets to it before it opens the story.
    catalog = std::make_shared<engine::content::Catalog>("stories");
    engine::content::ContentSystem::AddLocator(catalog);
    core::testing::Journal().clear();
    core::testing::Scripts().clear();
    // Registering only stores the builder. The nodes come into being when LoadSceneTask("Game")
    // runs further down, after the data has been synced.
    engine::SceneManager::RegisterScene("Game", [](engine::Scene&) {
      engine::Node* game = engine::Node::Create("GameScene");
      game->AddComponent<core::testing::TestShell>();
      game->AddComponent<core::UserSettingsManager>();
      kavro::scenes::game::testing::AddShellFrames();
    });
    // Minimal destination screens for the routes out of the story. Each one reports its own name,
    // which is what Current() compares. The builder captures its own std::string copy, so it does
    // not depend on the loop variable after the loop ends.
    for (const char* name : {"Title", "Home", "FirstRewardEffect", "Battle"}) {
      std::string n = name;
      engine::SceneManager::RegisterScene(n, [n](engine::Scene&) {
        engine::Node::Create(n)->AddComponent<core::testing::TestScreen>(n);
      });
    }
    api::RegisterMemberReflection();
    RegisterADVScene();
    api::DataManager::InstallDataSources();
    Connect();
    Run(api::DataManager::SyncUserAllAsync());
    Run(api::DataManager::SyncMasterAllAsync());
    Run(engine::SceneManager::LoadSceneTask("Game"));
    // "Game" becomes the active scene before the manager initializes, so InitializeOnLoad already
    // finds the shell and the settings component in place.
    engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Game"));
    Run(core::GameManager::InitializeOnLoad());
    // The stage scripts: a first part that hands over, and a part after the battle.
    AddScript("stage1-1", "battle_start:\nlflg[1] = 1\nbattle\nbattle_end:\nlflg[2] = 1\n");
    AddScript("story1-3", "battle_start:\nlflg[1] = 1\nbattle\nbattle_end:\nlflg[2] = 1\n");
    // Connecting and syncing above leave requests behind. Clearing them last means that Batches()
    // and Events() hold only what the test itself causes, which lets tests compare whole lists.
    server->ClearRecords();
    engine::platform::AnalyticsSink::Clear();
  }

  // The world is torn down while the framework services are still set, and only then is the
  // pointer to them dropped. The resets after that clear process-wide state (start fields,
  // analytics, content locators, saves) that the next test would otherwise inherit.
  void TearDown() override {
    core::testing::Scripts().clear();
    engine::World::Reset();
    core::SetFrameworkServices(nullptr);
    core::AdvStartFields::Reset();
    core::Analytics::Reset();
    engine::platform::AnalyticsSink::Reset();
    engine::content::ContentSystem::Reset();
    SaveManager::Reset();
    DevServerTest::TearDown();
  }

  // A script of that name, in place of an earlier one.
  void AddScript(const std::string& name, const std::string& text) {
    // The map is the full set of scripts and the catalog is rebuilt from it on each call, so
    // replacing one script keeps the others. Calling this again with the same name overwrites the
    // text.
    scripts[name] = text;
    auto fresh = std::make_shared<engine::content::Catalog>("scripts");
    for (const auto& entry : scripts) {
      const std::string body = entry.second;
      // The asset factory runs later, when the script is requested. It holds its own copy of the
      // text, so overwriting the map entry meanwhile cannot change what this catalog serves.
      fresh->Add("Adv/Scenario/" + entry.first + ".txt", engine::media::AssetType::TextAsset,
                 [body] { return std::make_shared<engine::media::TextAsset>(body); });
    }
    // The old catalog leaves before the new one joins, so two catalogs never offer the same path
    // with different text. On the first call there is none to remove.
    if (scriptCatalog) engine::content::ContentSystem::RemoveLocator(scriptCatalog);
    scriptCatalog = fresh;
    engine::content::ContentSystem::AddLocator(scriptCatalog);
  }
  static std::string Current() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Name() : "<none>";
  }
  // Pumps frames of a fixed 16 ms until the condition holds. The bound is real time, not frame
  // time, so server replies get time to arrive. The condition is tested before the first tick, and
  // a timeout returns silently, so callers must assert the outcome afterwards.
  void RunUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(20)) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine::MainLoop::Tick(0.016);
      std::this_thread::yield();
    }
  }
  // Opens the story screen and runs until the player has been routed away from it.
  void PlayThrough(std::shared_ptr<core::SceneData> data) {
    auto change = core::GameManager::ChangeScene("ADVScene", std::move(data));
    // All three parts are needed: no state yet, still on the story, and a load in progress each
    // mean that the route is not finished. On a second call in one test the state starts as the
    // earlier destination, so the wait then rests on the new change already being under way.
    RunUntil([] { return Current() != "<none>" && Current() != "ADVScene" && !core::GameManager::IsLoading(); });
  }
  static std::shared_ptr<core::SceneData> StageData(int stage, StageStoryType type, bool storyOnly) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("Stage", stage);
    data->Set("Type", type);
    data->Set("IsStoryOnly", storyOnly);
    return data;
  }
  // Keeps the order and the repeats, so a test can count a name and notice an event sent twice.
  static std::vector<std::string> Events() {
    std::vector<std::string> out;
    for (const auto& e : engine::platform::AnalyticsSink::Events()) out.push_back(e.name);
    return out;
  }
  // The data handed to the screen now showing. It is null without a state and may be null with
  // one, so tests assert it before they read from it.
  static std::shared_ptr<core::SceneData> Arrived() {
    auto state = core::GameManager::CurrentState();
    return state ? state->Data : nullptr;
  }
  // The same "LastBattle" slot is written, deleted and read by name in the tests, so this shows
  // the record as the story screen last left it.
  static ::adv::manager::BattleDataPtr Record() { return SaveManager::LoadBattleData("LastBattle"); }

  // SetFrameworkServices receives a raw pointer to this object, so the fixture must keep it alive
  // until TearDown has set that pointer back to null.
  std::unique_ptr<LoggedIn> loggedIn;
  std::shared_ptr<engine::content::Catalog> catalog;
  std::shared_ptr<engine::content::Catalog> scriptCatalog;
  std::map<std::string, std::string> scripts;
};

TEST_F(ADVSceneTest, AFirstReadStoryStageStartsAndEndsOnTheServerAndGoesToTheFirstReward) {
  PlayThrough(StageData(103, StageStoryType::StoryOnly, true));
  EXPECT_EQ(Current(), "FirstRewardEffect");
  // The whole list is compared, so this also shows that the script's two parts cause one start and
  // one end between them, not one pair per part.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart", "ActionBattleEnd"}));
  ASSERT_EQ(Sent("ActionBattleEnd").size(), 1u);
  EXPECT_EQ(Sent("ActionBattleEnd")[0].find("score"), std::string::npos);  // the default S
  auto data = Arrived();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->GetInt("StageID"), 103);
  auto status = data->Get<std::shared_ptr<api::types::user::BattleStatus>>("BattleStatus");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->StageId(), 103);
  // Both parts played; the record of the start stays for the home map's resume offer.
  auto record = Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->StageNo, 103);
  // Stays false although the first part ended, because a story-only reading never hands over to a
  // battle. The StoryBattle test below sees the same flag turn true.
  EXPECT_FALSE(record->FinishBeforeBattleADV);
  auto events = Events();
  // One count each for the whole stage: passing from the first part to the second neither ends the
  // story nor starts it again in analytics.
  EXPECT_EQ(std::count(events.begin(), events.end(), "story_start"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "story_end"), 1);
}

// The first part's exit asks for "battle_end", which such a script lacks: the story exits once
// more, in state End, and the stage ends. The engine calls the exit from its fade; called from
// outside any awaiting task, the label check completes within the call.
TEST_F(ADVSceneTest, AStageReadStoryOnlyWhoseScriptLacksAPartEndsOnceAfterItsFirstPart) {
  // The first script has a "battle_start" label but no "battle_end"; the second has neither. The
  // long wait keeps the story open, so the exit happens only when the test calls it.
  for (const char* script : {"battle_start:\nwait 100000\n", "wait 100000\n"}) {
    SCOPED_TRACE(script);
    AddScript("stage1-1", script);
    engine::platform::AnalyticsSink::Clear();
    auto change = core::GameManager::ChangeScene("ADVScene", StageData(101, StageStoryType::StoryOnly, true));
    RunUntil([] { return ADVScene::Instance && !core::GameManager::IsLoading(); });
    ASSERT_TRUE(ADVScene::Instance);
    auto& fields = core::AdvStartFields::Get();
    // The exit is taken out of the shared fields before it is called, so the call can install or
    // look for another one there. A moved-from callable is not guaranteed to be empty, hence the
    // explicit null.
    auto exit = std::move(fields.OnExit);
    fields.OnExit = nullptr;
    ASSERT_TRUE(exit);
    // The returned task is deliberately not awaited. The loop below drives whatever is left of the
    // exit and watches for the arrival at Home.
    engine::Forget(exit());
    RunUntil([] { return Current() == "Home" && !core::GameManager::IsLoading(); });
    EXPECT_EQ(Current(), "Home");
    ASSERT_TRUE(Arrived());
    EXPECT_EQ(Arrived()->GetInt("StageID"), 102);
    auto events = Events();
    // The exit runs twice in this case, once for the first part and once in state End, yet the
    // event may be counted once only. The sink is cleared at the top of each pass, so the passes
    // do not add up.
    EXPECT_EQ(std::count(events.begin(), events.end(), "story_end"), 1);
  }
  // Checked after both passes and without clearing in between, so neither script caused a request.
  EXPECT_TRUE(Batches().empty());
}

// Uses the same kind of data as the first test but stage 101 instead of 103. This one has a
// battle, so reading only its story closes nothing on the server, and Home receives the following
// stage, 102.
TEST_F(ADVSceneTest, AStoryBattleStagePlayedStoryOnlySendsNothingAndGoesHomeAtTheNextStage) {
  PlayThrough(StageData(101, StageStoryType::StoryOnly, true));
  EXPECT_EQ(Current(), "Home");
  EXPECT_TRUE(Batches().empty());
  ASSERT_TRUE(Arrived());
  EXPECT_EQ(Arrived()->GetInt("StageID"), 102);
}

// The story runs up to the "battle" command and leaves. No end request is expected at this point,
// and the record now tells that the first part is done and that a part after the battle exists.
TEST_F(ADVSceneTest, AStoryBattleStartsWithTheSupportAndHandsOverToTheBattleScreen) {
  PlayThrough(StageData(101, StageStoryType::StoryBattle, false));
  EXPECT_EQ(Current(), "Battle");
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart"}));
  ASSERT_TRUE(Arrived());
  EXPECT_TRUE(Arrived()->GetBool("Load"));
  auto record = Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->StageNo, 101);
  EXPECT_EQ(record->StoryType, StageStoryType::StoryBattle);
  EXPECT_TRUE(record->FinishBeforeBattleADV);
  EXPECT_TRUE(record->ExistAfterADV);
}

TEST_F(ADVSceneTest, TheStoryAfterABattleClosesTheStageFromTheUserDataAndDeletesTheRecord) {
  // Written by hand to put the save slot in the state that follows a finished battle, since no
  // battle runs in this test.
  BattleData record;
  record.StageNo = 101;
  record.FinishBattle = true;
  SaveManager::SaveBattleData(record, "LastBattle");
  auto data = StageData(101, StageStoryType::StoryBattle, false);
  // Asks for the part behind the "battle_end" label. The script has to be named as well, because
  // this entry continues in the middle of a stage.
  data->Set("IsEndLabel", true);
  data->Set("StartScript", std::string("stage1-1"));
  PlayThrough(data);
  EXPECT_TRUE(Batches().empty());
  EXPECT_FALSE(Record());
  EXPECT_EQ(Current(), "Home");
  auto events = Events();
  // The part after the battle continues a story that has already been counted, so it must not log
  // a second start.
  EXPECT_EQ(std::count(events.begin(), events.end(), "story_start"), 0);
}

TEST_F(ADVSceneTest, AStageErrorClearsWhatAnEarlierStoryLeftAndGoesHome) {
  // A reference to the process-wide fields, so the checks after the run read what the story screen
  // left there and not a copy.
  auto& fields = core::AdvStartFields::Get();
  fields.StartScript = "stage1-1";
  fields.StartLabel = "battle_end";
  // The callback captures this flag by reference. If the screen kept the old exit and ran it on
  // the way home, the flag would turn true.
  bool staleExit = false;
  fields.OnExit = [&]() -> engine::Task<void> {
    staleExit = true;
    return engine::CompletedTask();
  };
  // The test keeps its own reference to the old save data. Its address therefore cannot be reused,
  // and the pointer comparison at the end really tells old from new.
  auto stale = std::make_shared<::adv::manager::SaveData>();
  ADVManager::SetCurrentSaveData(stale);
  PlayThrough(StageData(77, StageStoryType::StoryOnly, true));
  EXPECT_EQ(Current(), "Home");
  EXPECT_FALSE(staleExit);
  EXPECT_TRUE(fields.StartScript.empty());
  EXPECT_FALSE(fields.OnExit);
  // Not restored: whatever the engine holds now is its own.
  EXPECT_NE(ADVManager::CurrentSaveData(), stale);
}

TEST_F(ADVSceneTest, AResumeWithoutARecordTakesTheStageInProgressOrEndsInAStageError) {
  // With no record in the slot, the resume has only the user's now_stage_id to go by. The first
  // half sets it to 103, the second half to 0.
  SaveManager::DeleteBattleData("LastBattle");
  server->User({{"now_stage_id", 103}});
  Run(api::DataManager::SyncUserAllAsync(true));
  // Cleared after the sync, so the requests of the sync itself do not appear among those of the
  // resume.
  server->ClearRecords();
  // Only "BattleReload" is set, with no stage number. The list below has an end but no start,
  // because the server already counts stage 103 as in progress.
  auto data = std::make_shared<core::SceneData>();
  data->Set("BattleReload", true);
  PlayThrough(data);
  // The story of stage 103 resumed from its start, its end request sent.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleEnd"}));

  // Zero means that no stage is in progress. With no record either, there is nothing to resume,
  // and the screen goes home without sending anything.
  server->User({{"now_stage_id", 0}});
  Run(api::DataManager::SyncUserAllAsync(true));
  server->ClearRecords();
  // The same data object can be passed again: PlayThrough moves from its own by-value copy of the
  // pointer, so this one is still set.
  PlayThrough(data);
  EXPECT_EQ(Current(), "Home");
  EXPECT_TRUE(Batches().empty());
}

TEST_F(ADVSceneTest, AHandOverWithoutARecordWritesAFreshOne) {
  AddScript("stage1-1", "battle\nbattle_end:\nlflg[2] = 1\n");  // no "battle_start": at once
  auto data = StageData(101, StageStoryType::StoryBattle, false);
  // A value that the replacement record can only get from the data the screen was opened with.
  // Finding 2 in it later shows that the record was not just filled with defaults.
  data->Set("DeckNo", 2);
  auto change = core::GameManager::ChangeScene("ADVScene", data);
  // The record the start wrote goes missing before the hand-over.
  RunUntil([] { return ADVScene::Instance != nullptr && !core::GameManager::IsLoading(); });
  // Falls between the end of loading and the hand-over. The start has written its record by now,
  // and the "battle" command still has to update it.
  SaveManager::DeleteBattleData("LastBattle");
  RunUntil([] { return Current() == "Battle" && !core::GameManager::IsLoading(); });
  auto record = Record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->StageNo, 101);
  EXPECT_EQ(record->DeckNo, 2);
  EXPECT_TRUE(record->FinishBeforeBattleADV);
  EXPECT_TRUE(record->ExistAfterADV);
}

TEST_F(ADVSceneTest, WithoutAStageTheCallersExitRunsAndAShowMenuThatIsNotTrueHidesTheMenu) {
  AddScript("tutorial21", "lflg[1] = 1\n");
  bool exited = false;
  std::function<engine::Task<void>()> onExit = [&]() -> engine::Task<void> {
    exited = true;
    return core::GameManager::ChangeScene("Home");
  };
  auto data = std::make_shared<core::SceneData>();
  data->Set("StartScript", std::string("tutorial21"));
  // Text in place of a bool. An absent key leaves the menu shown, as StoryMenuTest checks, while a
  // key that is present but not true hides it.
  data->Set("ShowMenu", std::string("no"));
  data->Set("OnExit", onExit);
  // Starts as true, so the test fails if the menu is never found. The loop below samples it on
  // each pass because the menu disappears with the story scene and cannot be asked afterwards.
  bool menuShown = true;
  auto change = core::GameManager::ChangeScene("ADVScene", data);
  RunUntil([&] {
    if (ADVScene::Instance) {
      if (auto* menu = ADVScene::Instance->GetNode()->GetComponentInChildren<MenuController>(true)) {
        menuShown = menu->GetNode()->ActiveSelf();
      }
    }
    return exited && Current() == "Home";
  });
  EXPECT_TRUE(exited);
  EXPECT_FALSE(menuShown);
  EXPECT_TRUE(Batches().empty());
}

TEST_F(ADVSceneTest, TheErrorHookCopiesTheTextWithoutTagsAndStaysOpen) {
  AddScript("hold", "wait 100000\n");
  auto data = std::make_shared<core::SceneData>();
  data->Set("StartScript", std::string("hold"));
  auto change = core::GameManager::ChangeScene("ADVScene", data);
  RunUntil([] { return ADVScene::Instance && !core::GameManager::IsLoading(); });
  ASSERT_TRUE(ADVScene::Instance);
  // The task is kept instead of awaited, since it completes only when the dialog is closed and the
  // test has to press the buttons first.
  auto hook = ADVScene::Instance->ShowError("bad", "<color=#ff0000>line 3</color> <b>x</b>");
  ASSERT_EQ(shell->dialogs.size(), 1u);
  auto box = shell->dialogs[0];
  // The title and the detail are joined by an empty line. The dialog keeps the markup; only the
  // copied text loses it.
  EXPECT_EQ(box->spec.message, "bad\n\n<color=#ff0000>line 3</color> <b>x</b>");
  EXPECT_EQ(box->ButtonNames(), (std::vector<std::string>{"閉じる", "コピー"}));
  box->Press("コピー");
  EXPECT_EQ(engine::platform::Clipboard::Text(), "line 3 x");
  EXPECT_EQ(box->spec.message, "bad\n\n<color=#ff0000>line 3</color> <b>x</b>\nコピーしました");
  // Copying adds a line to the message but does not answer the dialog. The task stays pending
  // until the close button is pressed, and Run then waits for it.
  EXPECT_FALSE(hook.IsCompleted());
  box->Press("閉じる");
  Run(hook);
}

TEST_F(ADVSceneTest, OverAnotherScreenTheStoryEndsThroughTheCallersExitAndSendsNothing) {
  AddScript("tutorial05", "lflg[1] = 1\n");
  auto home = core::GameManager::ChangeScene("Home");
  RunUntil([] { return Current() == "Home" && !core::GameManager::IsLoading(); });
  // Home's own entry steps are already in the journal. Clearing it leaves only what happens while
  // the story lies over Home, which the last check searches for an unload.
  core::testing::Journal().clear();
  int exits = 0;
  int readToTheEnd = 0;
  auto load = core::GameManager::LoadADVScene(
      "tutorial05", "", std::nullopt,
      [&]() -> engine::Task<void> {
        // Counts the calls as well as unloading the scene, because an exit reached by two paths
        // would still end with the scene gone.
        ++exits;
        return core::GameManager::UnloadADVScene();
      },
      nullptr, false,
      [&]() -> engine::Task<void> {
        ++readToTheEnd;
        return engine::CompletedTask();
      });
  RunUntil([] { return engine::SceneManager::IsSceneLoaded("ADVScene"); });
  // The scene is absent both before loading and after unloading, so the exit count is part of the
  // condition to tell the two apart.
  RunUntil([&] { return exits > 0 && !engine::SceneManager::IsSceneLoaded("ADVScene"); });
  EXPECT_TRUE(load.IsCompleted());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(readToTheEnd, 1);
  EXPECT_EQ(Current(), "Home");
  // Both static instances must be cleared by the unload, or later code would reach a destroyed
  // story through them.
  EXPECT_EQ(ADVScene::Instance, nullptr);
  EXPECT_EQ(ADVManager::Instance(), nullptr);
  EXPECT_TRUE(Batches().empty());
  // The host's screen steps did not run: the screen below stays in place.
  for (const auto& line : core::testing::Journal()) EXPECT_EQ(line.find("Home:Unload"), std::string::npos);
}

}  // namespace
}  // namespace kavro::scenes::adv

namespace kavro::scenes::adv {
namespace {

// Opens a story that keeps waiting, with no stage, and picks out its menu, options and settings.
// Controls are clicked directly here; StoryStageTest covers the same panels through the pointer.
class StoryMenuTest : public ADVSceneTest {
 protected:
  void SetUp() override {
    ADVSceneTest::SetUp();
    // Auto mode's first click ends a wait: the second keeps the story open.
    AddScript("hold", "wait 100000\nwait 100000\n");
    auto data = std::make_shared<core::SceneData>();
    data->Set("StartScript", std::string("hold"));
    auto change = core::GameManager::ChangeScene("ADVScene", data);
    RunUntil([] { return ADVScene::Instance && !core::GameManager::IsLoading(); });
    Frames(3);
    host = ADVScene::Instance;
    ASSERT_TRUE(host);
    // The search includes inactive nodes, so the fixture does not depend on which parts of the
    // screen happen to be showing.
    menu = host->GetNode()->GetComponentInChildren<MenuController>(true);
    options = host->OptionController.Get();
    settings = core::UserSettingsManager::Instance;
    ASSERT_TRUE(menu && options && settings);
  }
  static void Frames(int n) {
    // Runs an exact number of 16 ms frames with no condition and no waiting for the server: 3
    // frames are 48 ms of story time and 80 are 1.28 s. Use RunUntil for anything that needs a
    // reply.
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(0.016);
  }
  // Clicks the laid-out button of that name under `under`.
  static void Click(engine::Node* under, const std::string& name) {
    // Takes the first button with that name, hidden ones included, and calls it without hit
    // testing, so nothing lying over it can stop the click. A missing name adds a failure but lets
    // the test go on.
    for (auto* b : under->GetComponentsInChildren<engine::ui::Button>(true)) {
      if (b->GetNode()->Name() == name) {
        b->Click();
        return;
      }
    }
    ADD_FAILURE() << "no button " << name;
  }
  // These four pointers are not owned. The first three point into the story scene and dangle once
  // it is unloaded, so a test that ends the story must go back to the static instances.
  ADVScene* host = nullptr;
  MenuController* menu = nullptr;
  OptionController* options = nullptr;
  core::UserSettingsManager* settings = nullptr;
};

TEST_F(StoryMenuTest, AutoFromTheMenuClosesItAndTheSkipConfirmationTakesOneReleaseAtATime) {
  ADVManager* m = ADVManager::Instance();
  ASSERT_TRUE(m);
  EXPECT_TRUE(menu->GetNode()->ActiveSelf());  // "ShowMenu" absent: shown
  Click(menu->GetNode(), "MenuButton");
  EXPECT_TRUE(menu->GetState());
  Frames(2);  // the items fold out
  Click(menu->GetNode(), "Auto");
  EXPECT_TRUE(m->AutoMode);
  // Switching auto on closes the menu and changes its picture; switching it off, further down,
  // leaves the menu open. The menu therefore has to be opened again between the two clicks.
  EXPECT_FALSE(menu->GetState());
  ASSERT_TRUE(menu->AutoModeImage->sprite);
  EXPECT_EQ(menu->AutoModeImage->sprite->Name(), "Adv/Menu/AutoModeOn");
  Click(menu->GetNode(), "MenuButton");
  Frames(2);
  Click(menu->GetNode(), "Auto");
  EXPECT_FALSE(m->AutoMode);
  EXPECT_TRUE(menu->GetState());  // auto off leaves it open

  // The skip: a second release while the question is open does nothing.
  SaveManager::SaveInstantSaveData(nullptr);
  auto item = std::make_shared<::adv::manager::LogItem>();
  item->StackFrames = {{"global", 0}, {"hold", 0}};
  item->ScriptFileName = "inner";
  m->Log.push_back(item);
  host->SkipButton->Click();
  host->SkipButton->Click();
  // Two clicks but one dialog: the second click was ignored while the question was open. The list
  // also keeps answered dialogs, which is why the next question is number two, at index 1.
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(shell->dialogs[0]->spec.message, "ADVシナリオを全てスキップしますか？");
  shell->dialogs[0]->Press("キャンセル");
  // Cancelling must make the button usable again, so this click has to produce a new question.
  host->SkipButton->Click();
  ASSERT_EQ(shell->dialogs.size(), 2u);
  shell->dialogs[1]->Press("スキップする");
  // The story exits: without a caller's exit the story scene is unloaded.
  RunUntil([] { return ADVManager::Instance() == nullptr; });
  // Asked through the static instance, because host and menu may no longer be touched once the
  // scene is gone.
  EXPECT_EQ(ADVManager::Instance(), nullptr);
}

TEST_F(StoryMenuTest, TheFilmZoomCaptionAndOverlayAreTheStagesOwnAndTheStartUncoversTheStory) {
  ADVManager* m = ADVManager::Instance();
  ASSERT_TRUE(m);
  // The presentation holds these pieces through more general pointers. The cast gives null if some
  // other implementation is installed, so each one checks which class really serves the story.
  auto* overlay = dynamic_cast<::adv::SystemOverlayController*>(m->presentation.systemOverlay);
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(dynamic_cast<::adv::FilmController*>(m->presentation.film));
  EXPECT_TRUE(dynamic_cast<::adv::ZoomController*>(m->presentation.zoom));
  EXPECT_TRUE(dynamic_cast<::adv::TelopController*>(m->presentation.telop));
  // Its fade at the start, and again once the script has loaded.
  Frames(80);
  // 80 frames of 16 ms are 1.28 s, enough for both fades. The overlay's node must then be
  // inactive, not merely transparent, as it would otherwise still lie over the story.
  EXPECT_FALSE(overlay->GetNode()->ActiveSelf());
  EXPECT_FLOAT_EQ(dynamic_cast<::adv::FilmController*>(m->presentation.film)->Time(), 0);
}

TEST_F(StoryMenuTest, OptionsMapSlidersAndTogglePairsResetAndWriteOnClose) {
  // Both values are set before the panel opens, because opening is when the sliders and toggles
  // take over the stored settings.
  settings->SkipSpeed = 1;
  settings->AutoTapStop = true;
  Click(menu->GetNode(), "MenuButton");
  Frames(2);
  Click(menu->GetNode(), "Option");
  ASSERT_TRUE(options->GetNode()->ActiveSelf());
  // The story is inactive while the options cover it and becomes active again on close, as the end
  // of the test checks.
  EXPECT_FALSE(ADVManager::Instance()->Active);
  // Skip speed 1 sits at the slider's maximum; the minimum stores 9.
  EXPECT_FLOAT_EQ(options->SkipSpeed->Value(), options->SkipSpeed->MaxValue());
  options->SkipSpeed->SetValue(options->SkipSpeed->MinValue());
  EXPECT_EQ(settings->SkipSpeed, 9);
  // A level between two stores the nearest; sound effects keep any value.
  options->Bgm->SetValue(2.4f);
  EXPECT_EQ(settings->BGMVolumeImpl, 2);
  // This slider counts in tenths of the stored volume and is not rounded: 3.3 is stored as 0.33,
  // whereas the music slider above turns 2.4 into 2.
  options->AdvSoundEffect->SetValue(3.3f);
  EXPECT_FLOAT_EQ(settings->SEVolume, 0.33f);
  // Toggle pairs: one member of each writes.
  EXPECT_TRUE(options->AutoMotionOFF->IsOn());
  // This pair is reversed against its setting. AutoTapStop was true, so the OFF side was on, and
  // turning the ON side on stores false.
  options->AutoMotionON->SetIsOn(true);
  EXPECT_FALSE(settings->AutoTapStop);
  // Written directly and not through the panel, so the true expected below can only come from the
  // toggles. OFF turned on stores false, OFF turned off stores true, and flipping the ON side
  // afterwards changes nothing.
  settings->ChoiceAutoContinue = false;
  options->AutoChoicedMotionOFF->SetIsOn(true);
  options->AutoChoicedMotionOFF->SetIsOn(false);
  EXPECT_TRUE(settings->ChoiceAutoContinue);
  options->AutoChoicedMotionON->SetIsOn(!options->AutoChoicedMotionON->IsOn());
  EXPECT_TRUE(settings->ChoiceAutoContinue);

  // Reset, then close: the defaults reach the preference store.
  Click(options->GetNode(), "Initialize");
  ASSERT_FALSE(shell->dialogs.empty());
  EXPECT_EQ(shell->dialogs.back()->spec.message, "初期設定に戻しますか？");
  shell->dialogs.back()->Press("初期設定に戻す");
  Frames(3);
  EXPECT_EQ(settings->SkipSpeed, 5);
  // The reset changes the live settings only, with SkipSpeed at 5. The preference store has no
  // such key until the panel is closed.
  EXPECT_FALSE(engine::platform::PreferenceStore::HasKey("SkipSpeed"));
  Click(options->GetNode(), "Close");
  Frames(3);
  EXPECT_FALSE(options->GetNode()->ActiveSelf());
  EXPECT_TRUE(ADVManager::Instance()->Active);
  // The fallback of -1 separates a missing key from a stored value, so 5 here shows that closing
  // wrote it.
  EXPECT_EQ(engine::platform::PreferenceStore::GetInt("SkipSpeed", -1), 5);
}

}  // namespace
}  // namespace kavro::scenes::adv

namespace kavro::scenes::adv {
namespace {

// The two-part prologue (stages 5 and 6, both uncleared story stages with the prologue design),
// started as the title screen starts it.
class PrologueTest : public ADVSceneTest {
 protected:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options o;
    o.masterExtraNames = {"story_master"};
    return o;
  }
  // Unlike StageData this sets neither "Type" nor "IsStoryOnly", but names the script itself and
  // adds the prologue and exit flags.
  static std::shared_ptr<core::SceneData> PrologueData(int stage, const std::string& script) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("StartScript", script);
    data->Set("Stage", stage);
    data->Set("BaseImageColor", engine::Color{0, 0, 0, 1});
    data->Set("ShowExit", true);
    data->Set("IsPrologue", true);
    return data;
  }
  static int PrologueSeen() {
    auto all = api::DataManager::User();
    // Returns -1 when there is no user data or config yet, which keeps that case apart from 0, not
    // marked. Waiting for 1 therefore never succeeds on missing data.
    return all && all->Config() ? all->Config()->GetInt("System_Tutorial_Prologue", 0) : -1;
  }
  // The continuation question, once it is open.
  std::shared_ptr<api::testing::FakeShell::Dialog> Continuation() {
    // The list also holds dialogs that are not open yet or already answered, and both are passed
    // over. After a press this returns null for that box, so a test that needs it afterwards must
    // keep its own pointer.
    for (const auto& box : shell->dialogs) {
      if (box->spec.message == "続きのプロローグを読みますか？" && box->opened && !box->answered) return box;
    }
    return nullptr;
  }
};

TEST_F(PrologueTest, LeftByTheExitButtonItIsMarkedSeenSkippedWithScoreFAndGoesHome) {
  AddScript("prologue1", "wait 100000\n");
  auto change = core::GameManager::ChangeScene("ADVScene", PrologueData(5, "prologue1"));
  RunUntil([] { return ADVScene::Instance && !core::GameManager::IsLoading(); });
  // The story shows once its overlay has faded.
  for (int i = 0; i < 60; ++i) engine::MainLoop::Tick(0.016);
  ADVScene* host = ADVScene::Instance;
  ASSERT_TRUE(host);
  // The prologue offers the exit button in place of the skip button; the two are not shown
  // together.
  EXPECT_FALSE(host->SkipButton->GetNode()->ActiveSelf());
  EXPECT_TRUE(host->ExitButton->GetNode()->ActiveSelf());
  host->ExitButton->Click();
  ASSERT_FALSE(shell->dialogs.empty());
  EXPECT_EQ(shell->dialogs.back()->spec.message, "ストーリーを中断してホームに戻りますか？");
  shell->dialogs.back()->Press("中断する");
  RunUntil([] { return Current() == "Home" && !core::GameManager::IsLoading(); });
  EXPECT_EQ(Current(), "Home");
  // Going home by breaking off passes on no next stage, unlike a stage read to its end. Arriving
  // without any data is accepted too.
  EXPECT_FALSE(Arrived() && Arrived()->Exist("StageID"));
  // The start, the config write first, then the skipped end.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart", "UpdateUserConfig", "ActionBattleEnd"}));
  ASSERT_EQ(Sent("ActionBattleEnd").size(), 1u);
  // A skipped story names its score in the request, while one read to the end leaves it out and
  // gets the default.
  EXPECT_NE(Sent("ActionBattleEnd")[0].find("score"), std::string::npos);
  EXPECT_EQ(PrologueSeen(), 1);
  auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "story_skip"), 1);
  EXPECT_EQ(ADVManager::Instance(), nullptr);
}

TEST_F(PrologueTest, LeftWhileItsOverlayStillFadesItIsSkippedOnTheServerAndGoesHome) {
  AddScript("prologue1", "wait 100000\n");
  auto change = core::GameManager::ChangeScene("ADVScene", PrologueData(5, "prologue1"));
  RunUntil([] { return ADVScene::Instance && !core::GameManager::IsLoading(); });
  // Three frames are 48 ms, against the 0.96 s waited in the test above, so the overlay still
  // covers the story when the exit is used. The outcome on the server must be the same.
  for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.016);
  ADVScene* host = ADVScene::Instance;
  ASSERT_TRUE(host);
  host->ExitButton->Click();
  ASSERT_FALSE(shell->dialogs.empty());
  shell->dialogs.back()->Press("中断する");
  RunUntil([] { return Current() == "Home" && !core::GameManager::IsLoading(); });
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart", "UpdateUserConfig", "ActionBattleEnd"}));
  EXPECT_EQ(PrologueSeen(), 1);
  EXPECT_EQ(ADVManager::Instance(), nullptr);
}

TEST_F(PrologueTest, ReadToItsEndItAsksAndTheNextPartStartsItsOwnStageThenTheLastGoesHome) {
  AddScript("prologue1", "lflg[1] = 1\n");
  AddScript("prologue2", "lflg[2] = 1\n");
  auto change = core::GameManager::ChangeScene("ADVScene", PrologueData(5, "prologue1"));
  RunUntil([&] { return Continuation() != nullptr; });
  // Kept in a local because Continuation() stops finding the box as soon as it is answered.
  auto box = Continuation();
  ASSERT_TRUE(box);
  // Read to its end: closed on the server with the default score; nothing more until a choice.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart", "ActionBattleEnd"}));
  // No score in the request means the default one, since this part was read to its end and not
  // broken off.
  EXPECT_EQ(Sent("ActionBattleEnd")[0].find("score"), std::string::npos);
  // Another 0.48 s without an answer. The screen must stay and the number of batches must remain
  // two, so nothing moves on by itself.
  for (int i = 0; i < 30; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_EQ(Current(), "ADVScene");
  EXPECT_EQ(Batches().size(), 2u);
  EXPECT_EQ(box->ButtonNames(), (std::vector<std::string>{"続きを読む", "ホームへ"}));
  // Drops the first part's requests, so the list checked at the end belongs to the second part
  // alone.
  server->ClearRecords();
  box->Press("続きを読む");
  // The second part: its own start and end, then home, and only then marked seen.
  bool seenBeforeHome = false;
  // The condition also acts as an observer: it runs before each tick and notes whether the seen
  // mark turns 1 while another screen than Home is showing. It also waits for the mark itself,
  // because that is written after the arrival.
  RunUntil([&] {
    if (Current() != "Home" && PrologueSeen() == 1) seenBeforeHome = true;
    return Current() == "Home" && !core::GameManager::IsLoading() && PrologueSeen() == 1;
  });
  EXPECT_EQ(Current(), "Home");
  EXPECT_FALSE(seenBeforeHome);
  // The config write comes last here. Breaking off with the exit button puts it before the end
  // request instead.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBattleStart", "ActionBattleEnd", "UpdateUserConfig"}));
  ASSERT_EQ(Sent("ActionBattleStart").size(), 1u);
  // The screen was opened for stage 5, so the 6 has to come from the second part starting a stage
  // of its own.
  EXPECT_NE(Sent("ActionBattleStart")[0].find("6"), std::string::npos);
}

TEST_F(PrologueTest, HomeFromTheContinuationQuestionMarksItSeenAndLeaves) {
  AddScript("prologue1", "lflg[1] = 1\n");
  auto change = core::GameManager::ChangeScene("ADVScene", PrologueData(5, "prologue1"));
  RunUntil([&] { return Continuation() != nullptr; });
  ASSERT_TRUE(Continuation());
  server->ClearRecords();
  Continuation()->Press("ホームへ");
  RunUntil([] { return Current() == "Home" && !core::GameManager::IsLoading() && PrologueSeen() == 1; });
  EXPECT_EQ(Current(), "Home");
  EXPECT_EQ(PrologueSeen(), 1);
  // The start and end of the first part were sent before the question opened and have been
  // cleared, so choosing Home adds the config write and nothing else.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig"}));
  EXPECT_EQ(ADVManager::Instance(), nullptr);
}

}  // namespace
}  // namespace kavro::scenes::adv

namespace kavro::scenes::adv {
namespace {

// The stage's own interface pieces on the laid-out story screen, by pointer.
class StoryStageTest : public ADVSceneTest {
 protected:
  // Pointer tests need real layout and hit testing, so the UI system joins the main loop here,
  // after the base set-up has attached the world.
  void SetUp() override {
    ADVSceneTest::SetUp();
    engine::ui::UISystem::AttachToMainLoop();
  }
  void TearDown() override {
    // Taken down before the base resets the world, so the UI system goes while the nodes it works
    // on still exist.
    engine::ui::UISystem::Reset();
    ADVSceneTest::TearDown();
  }
  // Opens a story without a stage and runs 60 frames, about 0.96 s, so that the opening overlay is
  // gone before a tap is sent. A movie or choice at the top of the script is already on screen
  // when this returns.
  void Open(const std::string& script) {
    AddScript("stage", script);
    auto data = std::make_shared<core::SceneData>();
    data->Set("StartScript", std::string("stage"));
    auto change = core::GameManager::ChangeScene("ADVScene", data);
    RunUntil([] { return ADVScene::Instance && !core::GameManager::IsLoading(); });
    Frames(60);
    ASSERT_TRUE(ADVManager::Instance());
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::MainLoop::Tick(0.016);
  }
  // Looks the instance up on each call and does not store it, so after an unload it gives null and
  // not a stale pointer.
  static ADVScene* host() { return ADVScene::Instance; }
  static engine::Vector2 Centre(engine::Node* node) { return engine::ui::testing::CentreOf(*node); }
  // A tap on the message window: the story's surface below it takes it.
  void TapStory() { pointer.TapAt(Centre(host()->GetNode()->Find("ADVManager/MessageWindow"))); }
  // Paths start at the story's root node. The result has to be asserted, as it tells whether the
  // tap could be made at all.
  bool Tap(const std::string& path) { return pointer.Tap(path, host()->GetNode()); }
  // Every control the player can press now lies on the screen, is its own first hit and acts;
  // under an open panel, the panel's own controls.
  static void Audit(const char* state, const engine::Node* under = nullptr) {
    // Without a node the whole story screen is audited. With a panel open, pass that panel, since
    // the controls it covers would be reported as unreachable. Each fault is a failure of its own
    // and does not stop the test.
    for (const auto& fault : engine::ui::AuditLayout(under ? *under : *host()->GetNode()))
      ADD_FAILURE() << state << ": " << fault;
  }

  // Gestures advance time through the same main loop as Frames, so the story goes on running
  // during a tap or a drag.
  engine::ui::testing::Pointer pointer{[](double dt) { engine::MainLoop::Tick(dt); }};
};

TEST_F(StoryStageTest, TheStoryFillsTheScreenAndTheMenuFoldsOutBesideTheSkipButton) {
  Open("wait 100000\nwait 100000\n");  // auto mode's first click ends a wait
  engine::Node* root = host()->GetNode();
  // Corners 0 and 2 lie diagonally opposite each other, so the two checks together fix both the
  // position and the size of the story's root: 0,0 to 1920,1080.
  const auto corners = root->GetRectTransform()->GetWorldCorners();
  EXPECT_EQ(corners[0], (engine::Vector3{0, 0, 0}));
  EXPECT_EQ(corners[2], (engine::Vector3{1920, 1080, 0}));
  auto* menu = root->GetComponentInChildren<MenuController>(true);
  engine::Node* items = root->Find("Menu/Items");
  ASSERT_TRUE(menu && items);
  EXPECT_NE(Centre(root->Find("Menu/MenuButton")), Centre(root->Find("SkipButton")));

  // Closed, its items are off the screen's surface; open, each acts.
  EXPECT_FALSE(items->ActiveInHierarchy());
  Audit("menu closed");
  ASSERT_TRUE(Tap("Menu/MenuButton"));
  Frames(2);
  EXPECT_TRUE(menu->GetState());
  EXPECT_TRUE(items->ActiveInHierarchy());
  Audit("menu open");
  ASSERT_TRUE(Tap("Menu/Items/Auto"));
  Frames(2);
  EXPECT_TRUE(ADVManager::Instance()->AutoMode);
  EXPECT_FALSE(items->ActiveInHierarchy());

  // The backlog covers the skip button while open: its close button closes it.
  ASSERT_TRUE(Tap("Menu/MenuButton"));
  Frames(2);
  ASSERT_TRUE(Tap("Menu/Items/Log"));
  Frames(2);
  auto* backlog = ::adv::BacklogController::Instance();
  ASSERT_TRUE(backlog && backlog->IsShown());
  // Unreachable gives an empty text for a control that can be hit and a reason otherwise, so this
  // expects the backlog to block the skip button.
  EXPECT_NE(engine::ui::testing::Pointer::Unreachable(root->Find("SkipButton")), "");
  Audit("backlog open", backlog->GetNode());
  ASSERT_TRUE(Tap("BackLog/Close"));
  Frames(5);
  EXPECT_FALSE(backlog->IsShown());
  // The close tap must not fall through to the skip button beneath the backlog, which would have
  // opened its question. The tap after this shows that the button works again.
  EXPECT_TRUE(shell->dialogs.empty());

  ASSERT_TRUE(Tap("SkipButton"));
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(shell->dialogs[0]->spec.message, "ADVシナリオを全てスキップしますか？");
}

TEST_F(StoryStageTest, EachOptionPairIsOneSwitchWhicheverSideIsTappedAndEveryControlIsOnTheScreen) {
  Open("wait 100000\n");
  auto* settings = core::UserSettingsManager::Instance;
  ASSERT_TRUE(settings);
  ASSERT_TRUE(Tap("Menu/MenuButton"));
  Frames(2);
  ASSERT_TRUE(Tap("Menu/Items/Option"));
  Frames(2);
  OptionController* options = host()->OptionController.Get();
  ASSERT_TRUE(options && options->GetNode()->ActiveInHierarchy());
  int controls = 0;
  // Only active controls are visited. The fixed total below also keeps the loop from passing by
  // finding none.
  for (auto* s : options->GetNode()->GetComponentsInChildren<engine::ui::Selectable>(false)) {
    EXPECT_EQ(engine::ui::testing::Pointer::Unreachable(s->GetNode()), "") << s->GetNode()->Name();
    ++controls;
  }
  EXPECT_EQ(controls, 21);  // 7 sliders, 12 toggles and the reset and close buttons
  Audit("options open", options->GetNode());

  // Describes one pair by the paths of its two sides and a function that reads the setting. For
  // example, AutoMotion has onMeans false: tapping its ON side must leave AutoTapStop false, and
  // its OFF side true.
  struct Pair {
    const char *on, *off;
    bool (*setting)(const core::UserSettingsManager&);
    bool onMeans;  // the setting's value while the "on" side is on
  } pairs[] = {
      {"AutoMotionONPair/AutoMotionON", "AutoMotionONPair/AutoMotionOFF",
       [](const core::UserSettingsManager& u) { return u.AutoTapStop; }, false},
      {"AutoTextMotionONPair/AutoTextMotionON", "AutoTextMotionONPair/AutoTextMotionOFF",
       [](const core::UserSettingsManager& u) { return u.AutoShowNextText; }, false},
      {"AutoChoicedMotionONPair/AutoChoicedMotionON", "AutoChoicedMotionONPair/AutoChoicedMotionOFF",
       [](const core::UserSettingsManager& u) { return u.ChoiceAutoContinue; }, true},
      {"TextFastForward3DTouchPair/TextFastForward3DTouch", "TextFastForward3DTouchPair/TextFastForwardLongTap",
       [](const core::UserSettingsManager& u) { return u.IsActive3DTouch; }, true},
      {"VoiceCutONPair/VoiceCutON", "VoiceCutONPair/VoiceCutOFF",
       [](const core::UserSettingsManager& u) { return u.VoiceCut; }, true},
      {"VoiceLinkONPair/VoiceLinkON", "VoiceLinkONPair/VoiceLinkOFF",
       [](const core::UserSettingsManager& u) { return u.IsVoiceLink; }, true},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.on);
    const std::string base = "Options/";
    auto* on = host()->GetNode()->Find(base + p.on)->GetComponent<engine::ui::Toggle>();
    auto* off = host()->GetNode()->Find(base + p.off)->GetComponent<engine::ui::Toggle>();
    // The first tap may find the pair in either position, depending on the defaults. The second
    // round starts with the ON side on for certain, so both directions of the switch are really
    // exercised.
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(Tap(base + p.off));
      EXPECT_TRUE(off->IsOn());
      EXPECT_FALSE(on->IsOn());
      EXPECT_EQ(p.setting(*settings), !p.onMeans);
      ASSERT_TRUE(Tap(base + p.on));
      EXPECT_TRUE(on->IsOn());
      EXPECT_FALSE(off->IsOn());
      EXPECT_EQ(p.setting(*settings), p.onMeans);
    }
    ASSERT_TRUE(Tap(base + p.on));  // the side that is on stays on
    EXPECT_TRUE(on->IsOn());
    EXPECT_EQ(p.setting(*settings), p.onMeans);
  }

  // A slider follows the finger.
  ASSERT_TRUE(pointer.Drag("Options/Bgm", {-400, 0}, 4, host()->GetNode()));
  // The drag runs 400 units to the left, far enough to reach the slider's lower end, which stores
  // 0.
  EXPECT_EQ(settings->BGMVolumeImpl, 0);
  ASSERT_TRUE(Tap("Options/Close"));
  Frames(10);
  EXPECT_FALSE(options->GetNode()->ActiveSelf());
  // The expected value is 0 itself, so the fallback must be something else: -1 would show that
  // closing the panel had not written the key.
  EXPECT_EQ(engine::platform::PreferenceStore::GetInt("BGMVolume", -1), 0);
}

TEST_F(StoryStageTest, TheRepeatButtonAndTheBacklogRowsActByPointerOnEveryRow) {
  Open("【Aya】：一\n【Aya】：二\n【Bob】：三\n【Bob】：四\nwait 100000\n");
  ADVManager* m = ADVManager::Instance();
  // One tap may only complete the text of a line and the next one move on, so the number needed is
  // not fixed. The loop allows six and stops at three entries, leaving the fourth line for the
  // repeat button.
  for (int i = 0; i < 6 && m->Log.size() < 3; ++i) {
    TapStory();
    Frames(60);
  }
  ASSERT_EQ(m->Log.size(), 3u);
  // The repeat button replays the last line's voices, then acts as a tap on the story.
  m->Log.back()->VoiceFileName = {"Voice/Bob_3"};
  engine::Node* repeat = host()->GetNode()->Find("ADVManager/MessageWindow/RepeatButton");
  ASSERT_TRUE(repeat);
  // The voice was put on the log entry after its line had been shown, so the button is switched on
  // by hand.
  repeat->SetActive(true);
  ASSERT_TRUE(Tap("ADVManager/MessageWindow/RepeatButton"));
  Frames(60);
  // The tap on the button also moved the story on, which added the fourth line to the log.
  ASSERT_EQ(m->Log.size(), 4u);
  EXPECT_EQ(m->Log.back()->Text, "四");

  // Gives each entry a voice named after its own text, so the comparison further down tells which
  // row was played.
  for (auto& entry : m->Log) entry->VoiceFileName = {"Voice/" + entry->Text};
  ASSERT_TRUE(Tap("Menu/MenuButton"));
  Frames(2);
  ASSERT_TRUE(Tap("Menu/Items/Log"));
  Frames(5);
  auto* backlog = ::adv::BacklogController::Instance();
  ASSERT_TRUE(backlog && backlog->IsShown());
  auto* list = backlog->GetNode()->GetComponentInChildren<::adv::BacklogScrollController>();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->itemList.size(), 4u);
  Audit("backlog with four voiced rows", backlog->GetNode());
  // Rows 1 and 2 (the second row is the first one of a copy's own): favourite, replay, jump.
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    // Rows and log entries share one index, and the checks in this loop rely on it: row 1 belongs
    // to Log[1].
    engine::Node* rowNode = list->itemList[static_cast<size_t>(row)]->GetNode();
    auto* item = rowNode->GetComponent<::adv::BacklogItemController>();
    ::adv::BacklogItemComponentController* content = item->Content(item->ItemType);
    ASSERT_TRUE(content);
    ASSERT_TRUE(pointer.Tap(content->AddFavoriteVoiceButton->GetNode()));
    // Compares pointers, so the favourite has to be the log's own entry and not another one with
    // equal text.
    EXPECT_EQ(::adv::manager::StoryStatics::Get().FavoriteVoiceLogItem, m->Log[static_cast<size_t>(row)]);
    // The favourite-voice view shows the entry over the backlog until its button closes it.
    engine::Node* view = host()->GetNode()->Find("FavoriteVoiceView");
    ASSERT_TRUE(view && view->ActiveSelf());
    EXPECT_EQ(view->Find("Window/Message")->GetComponent<engine::ui::Text>()->text,
              m->Log[static_cast<size_t>(row)]->Text);
    ASSERT_TRUE(Tap("FavoriteVoiceView/Window/Close"));
    EXPECT_FALSE(view->ActiveSelf());
    ASSERT_TRUE(pointer.Tap(content->RepeatVoiceImage->GetNode()));
    EXPECT_EQ(backlog->PlayingVoiceFileName, m->Log[static_cast<size_t>(row)]->VoiceFileName);
    // The jump asks with the story's own question; its No closes it.
    ASSERT_TRUE(pointer.Tap(content->GetNode()->Find("Message/Jump")));
    Frames(2);
    engine::Node* question = host()->GetNode()->Find("ADVDialog");
    ASSERT_TRUE(question && question->ActiveSelf());
    EXPECT_EQ(question->Find("Window/Message")->GetComponent<engine::ui::Text>()->text, "ジャンプしますか？");
    ASSERT_TRUE(Tap("ADVDialog/Window/NoButton"));
    // The question closes over several frames, so 30 of them, 0.48 s, pass before its node is
    // expected to be inactive.
    Frames(30);
    EXPECT_FALSE(question->ActiveSelf());
  }
  // Asked with OK alone, the Yes button shows the OK picture and caption.
  auto shows = [&](const std::string& line) {
    // Each dumped line begins with a node path. Matching only its end keeps the check independent
    // of where the window sits in the tree.
    for (const std::string& shown : engine::ui::DumpContent(*host()->GetNode()->Find("ADVDialog/Window"))) {
      if (shown.ends_with(line)) return true;
    }
    return false;
  };
  // The callbacks do nothing, as only the appearance is tested. With OK alone the No button must
  // not appear in the dump.
  m->presentation.dialog->Show("OK?", [] {}, [] {}, ::adv::manager::DialogButtonType::OK, nullptr);
  Frames(2);
  EXPECT_TRUE(shows("YesButton: picture Adv/Dialog/OKButton, button"));
  EXPECT_TRUE(shows("YesButton/Caption: text \"OK\""));
  EXPECT_FALSE(shows("NoButton: picture (none), button"));
  // Answering No to both jump questions has left the log at its four entries.
  EXPECT_EQ(m->Log.size(), 4u);
}

TEST_F(StoryStageTest, AChoiceTappedOnTheStoryScreenGoesToTheScriptAndTheBacklog) {
  Open("select 北へ 南へ OUTLINE:針路\nwait 100000\n");
  ADVManager* m = ADVManager::Instance();
  std::vector<::adv::ChooseController*> buttons;
  // Only choices that are showing are collected, in the order of the script, so index 1 is the
  // second answer.
  for (auto* c : host()->GetNode()->GetComponentsInChildren<::adv::ChooseController>(false)) buttons.push_back(c);
  ASSERT_EQ(buttons.size(), 2u);
  // Read before the press, because the button is gone after the release and could not be asked for
  // its position.
  const engine::Vector2 south = Centre(buttons[1]->GetNode());
  EXPECT_NE(south, Centre(buttons[0]->GetNode()));
  // Press and release are sent separately to look at the state in between: the button is
  // highlighted, but nothing has been chosen yet.
  engine::ui::EventSystem::Press(south);
  Frames(1);
  EXPECT_TRUE(buttons[1]->isSelect);
  // The highlighted button shows its selected picture, the other its normal one.
  EXPECT_NE(engine::ui::DumpContent(*buttons[1]->GetNode()).front().find("picture Adv/Choice/Selected"),
            std::string::npos);
  EXPECT_NE(engine::ui::DumpContent(*buttons[0]->GetNode()).front().find("picture Adv/Choice/NonSelected"),
            std::string::npos);
  engine::ui::EventSystem::Release(south);
  Frames(2);
  // Choices holds the zero-based position, so the second of the two answers is 1. The log keeps
  // the wording of the answer.
  EXPECT_EQ(m->Choices, std::vector<int32_t>{1});
  EXPECT_EQ(m->Log.back()->ChoiceAnswer, "南へ");
  EXPECT_TRUE(host()->GetNode()->GetComponentsInChildren<::adv::ChooseController>(false).empty());
}

TEST_F(StoryStageTest, AMovieOnTheStoryScreenTakesTheTapsThatEndItAndTheStoryGoesOn) {
  // Added before Open, because the movie is the script's first command. The catalog is already
  // registered, so the clip can be found without adding a locator.
  catalog->Add("Adv/Movie/op.mp4", engine::media::AssetType::VideoClip,
               [] { return std::make_shared<engine::media::VideoClip>("op", 16, 9, 10, 600); });
  Open("movie op 3\nlflg[1] = 1\nwait 100000\n");
  ADVManager* m = ADVManager::Instance();
  auto* movie = dynamic_cast<::adv::VideoController*>(m->presentation.video);
  ASSERT_TRUE(movie);
  ASSERT_TRUE(movie->isPlaying);
  EXPECT_TRUE(movie->image->Enabled());
  // A first viewing takes two quick taps; the story's own tap surface under it hears none.
  const engine::Vector2 centre{640, 360};
  for (int tap = 0; tap < 2; ++tap) {
    // The script sets lflg[1] on the line after the movie. Still finding 0 before the second tap
    // shows that the first one alone did not end the movie.
    EXPECT_EQ(m->globals.lflg[1], 0);
    engine::ui::EventSystem::Press(centre);
    engine::ui::EventSystem::Release(centre);
    Frames(2);
  }
  EXPECT_FALSE(movie->GetNode()->ActiveSelf());
  // The movie's end lets the script run on to the next line, and the long wait behind it holds the
  // story there.
  EXPECT_EQ(m->globals.lflg[1], 1);
}

}  // namespace
}  // namespace kavro::scenes::adv
