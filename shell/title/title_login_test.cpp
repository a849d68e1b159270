// The start-up routing against the devserver: every row of the tutorial step with its writes,
// requests and events, the prologue replay, the interrupted tutorial battle, the closing story,
// login and sync failures and a failing step.
#include <gtest/gtest.h>

#include "data/user/admiral_voice_unlock_manager.h"
#include "engine/platform/preference_store.h"
#include "framework/save_manager.h"
#include "shell/title/title_scene.h"
#include "shell/title/title_test_fixture.h"

namespace kavro::scenes::title {
namespace {

using nlohmann::json;
using testing::Journal;
using Lines = std::vector<std::string>;

// The journal of writes names a batch by its path, a colon and the call it carries.
const std::string kVoiceBatch = "/kavro.api.Api/Batch:ActionUnlockVoice";
const std::string kConfigBatch = "/kavro.api.Api/Batch:UpdateUserConfig";
const std::string kEndBatch = "/kavro.api.Api/Batch:ActionBattleEnd";

class TitleLoginTest : public testing::TitleTest {
 protected:
  // The voice manager keeps static state, so it is reset here before the base fixture goes down;
  // otherwise one row's reservation could reach the next.
  void TearDown() override {
    api::types::user::AdmiralVoiceUnlockManager::Reset();
    TitleTest::TearDown();
  }

  // A voice unlock an earlier run reserved and did not send.
  static void ReserveVoice() {
    // One reserved voice is enough to make a retry visible as exactly one ActionUnlockVoice batch.
    engine::platform::PreferenceStore::SetString(api::types::user::AdmiralVoiceUnlockManager::DATA_KEY,
                                                 R"({"AdmiralVoiceCollection":[{"AdmiralId":1,"NormalVoices":[{"Type":1,"No":2}]}]})");
  }

  static void SaveLastBattle() {
    adv::manager::BattleData data;
    // The same stage number as now_stage_id in the rows that have a current stage.
    data.StageNo = 142;
    // The slot name must match the one InterruptedBattle looks for. A failed assertion leaves only
    // this helper, not the calling test.
    ASSERT_TRUE(adv::manager::SaveManager::SaveBattleData(data, "LastBattle"));
  }

  // Taps start and runs until the routing has left the title and the loop is idle.
  void StartAndSettle() {
    Tap("UI/StartButton");
    Settle();
  }

  // The screens reached, without the shell's lines.
  static Lines Screens() {
    Lines out;
    for (const auto& line : Journal()) {
      // rfind with position 0 matches only at the start of the line, so this drops just the lines
      // beginning with "shell:".
      if (line.rfind("shell:", 0) != 0) out.push_back(line);
    }
    return out;
  }
};

// Covers the edges of the routing's branches: 20 against 25, 30 against 35, and values on both
// sides of the known steps. Each row compares screens, config writes, all writes and analytics
// events, so an extra request fails as well as a missing one.
TEST_F(TitleLoginTest, EveryStepRoutesWithItsWritesRequestsAndEvents) {
  struct Row {
    const char* name;
    json config;  // null: the player has no config
    int nowStageId;
    bool lastBattle;
    Lines screens;
    Lines configWrites;
    Lines writes;  // config, battle end and voice batches, in order
  };
  const json kNone = nullptr;
  // The prologue is marked as done, so the routing goes straight to the tutorial step. Config
  // values are strings on the server.
  auto step = [](const char* t) { return json{{"System_Tutorial_Main", t}, {"System_Tutorial_Prologue", "1"}}; };
  const Row rows[] = {
      {"10 goes to the gacha", step("10"), 0, false, {"Gacha"}, {"System_Tutorial_Main=10"}, {kConfigBatch}},
      {"15 back to 10", step("15"), 0, false, {"Gacha"}, {"System_Tutorial_Main=10"}, {kConfigBatch}},
      {"20 back to 10", step("20"), 0, false, {"Gacha"}, {"System_Tutorial_Main=10"}, {kConfigBatch}},
      {"25 to 21 and ship building", step("25"), 0, false, {"ShipBuilding"}, {"System_Tutorial_Main=21"}, {kConfigBatch}},
      {"30 again before the progress screen", step("30"), 0, false, {"Progress"}, {"System_Tutorial_Main=30"},
       {kConfigBatch}},
      {"35 to 31 and home, no retry", step("35"), 0, false, {"Home"}, {"System_Tutorial_Main=31"}, {kConfigBatch}},
      {"70 to 31 and home", step("70"), 0, false, {"Home"}, {"System_Tutorial_Main=31"}, {kConfigBatch}},
      {"150 without a current stage", step("150"), 0, false, {"Home"}, {"System_Tutorial_Main=31"}, {kConfigBatch}},
      {"150 with a saved battle resumes it", step("150"), 142, true, {"Battle Load=True"}, {}, {}},
      {"150 without the save ends it lost", step("150"), 142, false, {"Home"}, {"System_Tutorial_Main=31"},
       {kEndBatch, kConfigBatch}},
      {"0 goes home and retries the voices", step("0"), 0, false, {"Home"}, {}, {kVoiceBatch}},
      {"210 goes home and retries the voices", step("210"), 0, false, {"Home"}, {}, {kVoiceBatch}},
      {"below 0 is any other value", step("-5"), 0, false, {"Home"}, {}, {kVoiceBatch}},
      {"no config at all", kNone, 0, false, {"Home"}, {}, {kVoiceBatch}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row needs a fresh server and fresh storage. The framework has already called SetUp once
    // and will call TearDown at the end, so this order keeps the pairs balanced.
    TearDown();
    SetUp();
    json state = {{"now_stage_id", row.nowStageId}, {"config", row.config}};
    server->User(state);
    // The save must exist before the tap, because its presence decides between resuming the battle
    // and ending it as lost.
    if (row.lastBattle) SaveLastBattle();
    // Reserved in every row, including those that expect no voice batch; without it, a missing
    // retry there would prove nothing.
    ReserveVoice();
    Boot();
    StartAndSettle();
    EXPECT_EQ(Screens(), row.screens);
    EXPECT_EQ(ConfigWrites(), row.configWrites);
    EXPECT_EQ(Writes(), row.writes);
    Lines events;
    // Each step write is expected to send one event named after its value:
    // "System_Tutorial_Main=31" gives "tutorial_main_31".
    for (const auto& w : row.configWrites) events.push_back("tutorial_main_" + w.substr(w.find('=') + 1));
    EXPECT_EQ(Events(), events);
    EXPECT_FALSE(Title()) << "the title was left";
  }
}

TEST_F(TitleLoginTest, TheLostEndRequestNamesTheStageScoreFAndNoTurns) {
  // Step 120 has 12 as its tens, inside the interrupted battle's range, and no battle is saved, so
  // the end request goes out.
  server->User({{"now_stage_id", 142}, {"config", {{"System_Tutorial_Main", "120"}, {"System_Tutorial_Prologue", "1"}}}});
  Boot();
  StartAndSettle();
  std::string text;
  for (const auto& r : server->Requests()) {
    // Requests that are not batches have no item list and are passed over.
    if (!r.contains("batch")) continue;
    for (const auto& item : r["batch"]) {
      if (std::string(item["name"]).find("ActionBattleEnd") != std::string::npos) text = item.value("text", "");
    }
  }
  EXPECT_NE(text.find("stage_id: 142"), std::string::npos) << text;
  EXPECT_NE(text.find("score: BATTLE_SCORE_F"), std::string::npos) << text;
  // The request sets only stage and score; a turn field in the text would mean something else was
  // filled in.
  EXPECT_EQ(text.find("turn"), std::string::npos) << text;
}

TEST_F(TitleLoginTest, AnUnfinishedPrologueReplaysTheFirstStoryNotCleared) {
  struct Row {
    const char* name;
    json stages;
    Lines screens;
  };
  // The part common to all story rows. IsLoadSave=True sets this replay apart from the first start
  // of the prologue, which leaves the key out.
  const std::string story = " BaseImageColor=(0,0,0,255) ShowExit=True IsPrologue=True IsLoadSave=True";
  const Row rows[] = {
      {"nothing cleared", json::array(), {"ADVScene StartScript=stageA0-0-0 Stage=1" + story}},
      {"a record that is not clear", json::array({{{"stage_id", 1}, {"is_clear", false}}}),
       {"ADVScene StartScript=stageA0-0-0 Stage=1" + story}},
      {"the first cleared", json::array({{{"stage_id", 1}, {"is_clear", true}}}),
       {"ADVScene StartScript=stageA0-0-1 Stage=2" + story}},
      {"both cleared: the tutorial routing", json::array({{{"stage_id", 1}, {"is_clear", true}}, {{"stage_id", 2}, {"is_clear", true}}}),
       {"Gacha"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    // The main step is 10, so once both stories are cleared the routing falls through to the
    // gacha.
    server->User({{"stages", row.stages}, {"config", {{"System_Tutorial_Main", "10"}, {"System_Tutorial_Prologue", "0"}}}});
    Boot();
    StartAndSettle();
    EXPECT_EQ(Screens(), row.screens);
  }
}

TEST_F(TitleLoginTest, TheClosingStoryEndsTheTutorialAtHomeWithTheNextStage) {
  // 205 divided by 10 is 20, the closing story's group.
  server->User({{"config", {{"System_Tutorial_Main", "205"}, {"System_Tutorial_Prologue", "1"}}}});
  // The reservation gives the final check its meaning: a voice retry on this way home would add a
  // second batch.
  ReserveVoice();
  Boot();
  StartAndSettle();
  EXPECT_EQ(Screens(), (Lines{"ADVScene StartScript=tutorial21 BaseImageColor=(0,0,0,255) ShowMenu=False OnExit=<task>"}));
  // The fast loading type shows only in the shell's own lines, which Screens() leaves out.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "shell:OnFastLoadStart"), Journal().end());
  // Opening the story must not store the finished step; that belongs to its exit.
  EXPECT_TRUE(ConfigWrites().empty());

  // The test runs the exit task by hand in place of the story screen, and must ask for the exact
  // function type that was stored.
  auto onExit = Screen("ADVScene")->data->Get<std::function<engine::Task<void>()>>("OnExit");
  ASSERT_TRUE(onExit);
  // Cleared so that the next comparison sees only what the exit does.
  Journal().clear();
  Run(onExit());
  Settle();
  EXPECT_EQ(Screens(), (Lines{"Home StageID=101"}));
  EXPECT_EQ(ConfigWrites(), (Lines{"System_Tutorial_Main=210"}));
  // The order matters: the step is written before completion is reported.
  EXPECT_EQ(Events(), (Lines{"tutorial_main_210", "tutorial_complete"}));
  EXPECT_EQ(Writes(), (Lines{kConfigBatch})) << "no voice retry on this road";
}

// One row fails at the login and the other at the master sync, the first two places where Route
// can give up.
TEST_F(TitleLoginTest, LoginAndSyncFailuresLeaveTheTitleReadyForAnotherStart) {
  struct Row {
    const char* name;
    std::vector<json> faults;
    std::string answer;  // the error dialog's button pressed
  };
  const Row rows[] = {
      {"the session is refused", {{{"kind", "http_error"}, {"path", "/kavro.api.LoginApi/CreateSession"}, {"code", 16}}},
       api::testing::kTitle},
      {"the master data is missing", {{{"kind", "http_error"}, {"path", "/master/MYSQL_DEV1/1/data"}, {"status", 404}}},
       api::testing::kQuit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    server->User({{"config", {{"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "1"}}}});
    Boot();
    // Set after Boot, so that the fault meets the start being tested and not the boot.
    for (const auto& f : row.faults) server->Fault(f);
    shell->answers = {row.answer};
    Tap("UI/StartButton");
    // Waits for the error dialog first, since the loop could look idle before the failure has come
    // back.
    Until([&] { return !shell->dialogs.empty(); });
    Settle();
    EXPECT_EQ(Current(), "Title");
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "shell:OnLoadEnd"), Journal().end())
        << ::testing::PrintToString(Journal());
    ASSERT_TRUE(Title());
    // The gate must be free again, or the second start below would be ignored.
    EXPECT_FALSE(Title()->Busy());
    // Once the server answers again, the next start goes on.
    Until([&] { return Title() && Title()->UI->ActiveSelf(); });
    // Drops the failed start's lines, so the comparison holds only the second start.
    Journal().clear();
    StartAndSettle();
    EXPECT_EQ(Screens(), (Lines{"Home"}));
  }
}

TEST_F(TitleLoginTest, AStepThatThrowsIsLoggedAndLeavesTheTitleUsable) {
  // Step 210 goes straight Home, which makes the second start easy to recognise.
  server->User({{"config", {{"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "1"}}}});
  Boot();
  // The throw comes from Route's first await, before login or sync, and must travel up to LogIn.
  testing::RecordingShell::throwOnLoadStart = true;
  Tap("UI/StartButton");
  Settle();
  // The flag is static, so it has to be lowered before the next start and for the tests that
  // follow.
  testing::RecordingShell::throwOnLoadStart = false;
  EXPECT_EQ(Current(), "Title");
  // OnLoadEnd here can only come from LogIn's failure path, as Route was left at its first step.
  EXPECT_EQ(Journal(), (Lines{"shell:OnLoadStart", "shell:OnLoadEnd"}));
  EXPECT_FALSE(Title()->Busy());
  bool logged = false;
  for (const auto& e : engine::platform::AnalyticsSink::Events()) logged |= e.name == "log_exception";
  EXPECT_TRUE(logged);
  Journal().clear();
  StartAndSettle();
  EXPECT_EQ(Screens(), (Lines{"Home"}));
}

TEST_F(TitleLoginTest, PressingStartTwiceQuicklyLogsInOnce) {
  server->User({{"config", {{"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "1"}}}});
  Boot();
  Tap("UI/StartButton");
  // No settling between the taps: the second arrives while the first still holds the gate, and
  // StartGame returns at once.
  Tap("UI/StartButton");
  Settle();
  int sessions = 0;
  for (const auto& line : Wire()) sessions += line == "/kavro.api.LoginApi/CreateSession";
  EXPECT_EQ(sessions, 1);
  EXPECT_EQ(Screens(), (Lines{"Home"}));
}

// The default master data holds neither prologue story.
class TitleWithoutPrologueTest : public TitleLoginTest {
 protected:
  // Default options replace those of the base fixture, whose master data does hold the prologue
  // stages.
  kavro::testing::DevServerProcess::Options ServerOptions() override { return {}; }
};

TEST_F(TitleWithoutPrologueTest, AMissingStoryIsLoggedAndTakenAsCleared) {
  // Prologue 0 makes the routing look for both stories; step 210 then leads Home once neither is
  // found.
  server->User({{"config", {{"System_Tutorial_Main", "210"}, {"System_Tutorial_Prologue", "0"}}}});
  Boot();
  StartAndSettle();
  EXPECT_EQ(Screens(), (Lines{"Home"}));
  int errors = 0;
  for (const auto& e : engine::platform::AnalyticsSink::Events()) errors += e.name == "log_error";
  EXPECT_EQ(errors, 2) << "one for each missing story";
}

TEST_F(TitleWithoutPrologueTest, TheFirstPrologueOpensByScriptNameAlone) {
  Boot(false);
  Title()->TermsDialog->Open();
  Run(Title()->PrologueStart());
  Settle();
  // Without a stage there is no Stage key, and a first start asks for no saved position, so
  // IsLoadSave is absent too.
  EXPECT_EQ(Screens(), (Lines{"ADVScene StartScript=stageA0-0-0 BaseImageColor=(0,0,0,255) "
                              "ShowExit=True IsPrologue=True"}));
}

}  // namespace
}  // namespace kavro::scenes::title
