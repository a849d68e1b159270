/*
 * Checks the argument parser by direct calls and the client by running it inside the test process,
 * either for a few frames through RunClient or along the scripted road against a development
 * server. Results are read from the exit status, the captured log lines and the list of requests
 * the server received. The engine's state is global, so the ClientTest cases reset it before a run
 * and again afterwards. The last test scripts its own road, whose steps share one static record
 * with the test body.
 */
#include "app/client_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "api/data_manager.h"
#include "api/error_handling.h"
#include "api/grpc_util.h"
#include "app/boot.h"
#include "app/client.h"
#include "app/client_services.h"
#include "app/road.h"
#include "app/road_test_support.h"
#include "base/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "engine/platform/file_syscalls.h"
#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/paths.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/task/when_all.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "engine/core/scene.h"
#include "shell/game_scene.h"
#include "tests/devserver/dev_server_process.h"
#include "ui/effects/tap_effector.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {
namespace {

using testing::RoadTest;

// The views point at string literals, and the parser copies what it keeps into strings and
// numbers, so the result stays valid after the vector is gone.
ParsedOptions Parse(std::vector<std::string_view> args) { return ParseClientOptions(args); }

TEST(ClientOptionsTest, ParsesTheRunOptions) {
  ParsedOptions none = Parse({});
  EXPECT_TRUE(none.error.empty());
  EXPECT_FALSE(none.options.frames);
  EXPECT_FALSE(none.options.realtime);
  EXPECT_DOUBLE_EQ(none.options.dt, 1.0 / 60.0);

  ParsedOptions all = Parse({"--frames", "300", "--realtime", "--dt", "0.05"});
  ASSERT_TRUE(all.error.empty()) << all.error;
  EXPECT_EQ(all.options.frames, 300);
  EXPECT_TRUE(all.options.realtime);
  EXPECT_DOUBLE_EQ(all.options.dt, 0.05);

  // Only a build with the debug tools starts in a scene of its own.
  ParsedOptions scene = Parse({"--scene", "BattleTest"});
#if KAVRO_DEBUG_TOOLS
  ASSERT_TRUE(scene.error.empty()) << scene.error;
  EXPECT_EQ(scene.options.scene, "BattleTest");
#else
  EXPECT_EQ(scene.error, "--scene is not available in this build (it has no debug tools)");
#endif
}

// Each row must leave an error, in both kinds of build. The two --scene rows fail for a missing or
// empty name when the debug tools are present, and for the option itself when they are not. The
// nan and inf rows guard the finite check, since from_chars accepts both words.
TEST(ClientOptionsTest, RejectsBadArguments) {
  const std::vector<std::vector<std::string_view>> bad = {
      {"--frames"}, {"--frames", "-1"}, {"--frames", "10x"}, {"--frames", ""},
      {"--dt", "0"}, {"--dt", "nan"},   {"--dt", "inf"},     {"--bogus"}, {"--scene"}, {"--scene", ""},
  };
  for (const auto& args : bad) {
    EXPECT_FALSE(Parse(args).error.empty()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}

// The quit flag stays false, so the frame limit alone ends the run. With 30 frames of 0.1 s the
// virtual clock reaches 3.000 s, which is the figure the summary line must show. Screen, scene and
// services are inspected before the closing resets, because those clear the state the run leaves
// behind.
TEST(ClientTest, BootsToTitleRunsTheRequestedFramesAndPrintsASummary) {
  engine::platform::ScopedDataRoot root;
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
  base::LogCapture capture;
  ClientOptions options;
  options.frames = 30;
  options.dt = 0.1;
  std::atomic<bool> quit{false};
  EXPECT_EQ(RunClient(options, quit), 0);
  EXPECT_EQ(engine::Time::frameCount(), 30);
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, "30 frames, simulated time 3.000 s"));
  EXPECT_TRUE(capture.Contains(base::Level::kInfo, "kavro-client: screen Title"));
  EXPECT_EQ(core::GameManager::CurrentState()->Name(), "Title");
  EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("KavroDebug"));  // a normal start has no overlay
  // The boot installs the client's services, turns multi-touch off and gives the shell its
  // tap effect.
  EXPECT_FALSE(engine::ui::Input::multiTouchEnabled());
  // Compares addresses, not contents: the framework must hold the very instance that
  // TheClientServices returns.
  EXPECT_EQ(&core::Services(), &TheClientServices());
  EXPECT_EQ(core::Services().Shell(), scenes::game::GameScene::Instance);
  EXPECT_TRUE(core::Services().Shell());
  // This tests that the optional is empty, that is, no touch is present; it says nothing about a
  // position.
  EXPECT_FALSE(core::Services().FirstTouch());
  ASSERT_TRUE(scenes::game::TapEffector::OfShell());
  EXPECT_TRUE(scenes::game::TapEffector::OfShell()->IsEnabled());
  engine::ui::UISystem::Reset();
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
}

// Stands in for fsync and fails with EIO on folders only; flushes of ordinary files go to the real
// call, so the run gets as far as flushing a folder. st starts zeroed, so if fstat itself fails
// the mode does not read as a folder and the real call decides.
int FailingFolderFlush(int fd) {
  struct stat st{};
  ::fstat(fd, &st);
  if (!S_ISDIR(st.st_mode)) return engine::platform::RealFsync(fd);
  errno = EIO;
  return -1;
}

// A data folder that takes no write from the start: one line naming the folder and the cause,
// the status of its own, and no frame run.
TEST(ClientTest, ADataFolderThatTakesNoWriteEndsTheRunWithItsStatus) {
  // Each row replaces only the calls it names; the other members keep their defaults. Short writes
  // share the cause text of a full disk because SQLite reports a write that stops short as
  // "database or disk is full".
  const struct {
    const char* name;
    engine::platform::FileSyscalls calls;
    const char* cause;
  } faults[] = {
      {"no space", {.write = &engine::platform::testing::NoSpaceWrite, .pwrite = &engine::platform::testing::NoSpacePwrite},
       "prefs.sqlite3: journal mode: database or disk is full"},
      {"short writes", {.write = &engine::platform::testing::ShortWrite, .pwrite = &engine::platform::testing::ShortPwrite},
       "prefs.sqlite3: journal mode: database or disk is full"},
      {"folder flushes fail", {.fsync = &FailingFolderFlush}, "cannot flush folder"},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.name);
    engine::platform::ScopedDataRoot root;
    engine::MainLoop::Reset();
    engine::World::Reset();
    core::GameManager::Reset();
    base::LogCapture capture;
    ClientOptions options;
    options.frames = 30;
    std::atomic<bool> quit{false};
    // Starts at a value that is not the expected status, so a run that throws before the
    // assignment cannot pass the check below.
    int status = -1;
    {
      // The inner braces end the replacement right after the run, so the checks, the resets and
      // the end of the temporary data root do not work through the failing calls.
      engine::platform::ScopedSyscalls seam(fault.calls);
      EXPECT_NO_THROW(status = RunClient(options, quit));
    }
    EXPECT_EQ(status, kExitDataFolder);
    // Exactly one error line is allowed, so the two text checks that follow must both match that
    // same line: it names the folder and the cause together.
    EXPECT_EQ(capture.Count(base::Level::kError), 1u) << ::testing::PrintToString(capture.Lines());
    EXPECT_TRUE(capture.Contains(base::Level::kError,
                                 "kavro-client: the data folder " + root.path().string() + " cannot be written: "));
    EXPECT_TRUE(capture.Contains(base::Level::kError, fault.cause)) << ::testing::PrintToString(capture.Lines());
    // 30 frames were asked for, so a count of 0 shows that the run ended before its first frame.
    EXPECT_EQ(engine::Time::frameCount(), 0);
    engine::MainLoop::Reset();
    engine::World::Reset();
    core::GameManager::Reset();
  }
}

#if KAVRO_DEBUG_TOOLS
TEST(ClientTest, StartsInTheSceneItIsGivenWithTheShellBesideIt) {
  engine::platform::ScopedDataRoot root;
  engine::MainLoop::Reset();
  engine::World::Reset();
  core::GameManager::Reset();
  // level serves twice: it is the level the logged line must have, and kInfo also marks the scenes
  // that exist, for which the debug overlay is expected.
  struct Case {
    const char* scene;
    const char* logged;
    base::Level level;
  };
  const Case cases[] = {{"BattleTest", "kavro-client: screen BattleTest", base::Level::kInfo},
                        {"BattleUnit", "kavro-client: screen BattleUnit", base::Level::kInfo},
                        {"BattleUnitEffect", "kavro-client: screen BattleUnitEffect", base::Level::kInfo},
                        {"NoSuchScene", "kavro-client: no scene named NoSuchScene", base::Level::kError}};
  // The cases share one data root but not the engine's state, which is reset at the end of every
  // pass so that the next scene starts from nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    base::LogCapture capture;
    ClientOptions options;
    options.frames = 30;
    options.scene = c.scene;
    std::atomic<bool> quit{false};
    // The unknown scene also ends with 0: it is reported by an error line, not by the exit status.
    EXPECT_EQ(RunClient(options, quit), 0);
    EXPECT_TRUE(capture.Contains(c.level, c.logged));
    // Started outside the shell, the debug overlay is loaded beside the screens.
    EXPECT_EQ(engine::SceneManager::IsSceneLoaded("KavroDebug"), c.level == base::Level::kInfo);
    EXPECT_FALSE(capture.Contains(base::Level::kInfo, "kavro-client: screen Title"));
    engine::ui::UISystem::Reset();
    engine::MainLoop::Reset();
    engine::World::Reset();
    core::GameManager::Reset();
  }
}
#endif

// Plays the whole road once and then judges it from three sides: the log must show the milestones
// without an error or warning, the story's backlog must match exactly, and the server must have
// received the expected calls.
TEST_F(RoadTest, TheRoadLogsInGoesHomeAndWinsTheBattleItSortiesTo) {
  base::LogCapture capture;
  EXPECT_EQ(Run(), 0);
  // Errors are reported one by one with their text, so a failing run shows its cause before the
  // long list of missing lines below.
  for (const auto& entry : capture.Entries()) {
    if (entry.level == base::Level::kError) ADD_FAILURE() << entry.message;
  }
  // The entries are fragments looked up one at a time, so the list proves that each appears
  // somewhere in the log, not in which order. Values that can differ between runs are left out by
  // cutting the text, as in " x1, first row x0, cost ". A new milestone on the road needs its own
  // entry here.
  for (const char* line : {"kavro-client: screen Title", "kavro-client: title: id 000 001 001 <color=red>dev</color>",
                           "kavro-client: title: version Ver.", "kavro-client: screen Home",
                           "kavro-client: title: synced user 1001: admirals ", "kavro-client: title: shell stamina ",
                           "kavro-client: home: header <size=23>HOME</size> / CONTROL ROOM",
                           "kavro-client: home: login information shown", "kavro-client: home: root stage 100",
                           "kavro-client: home: chapter stage 100", "kavro-client: home: stage 102",
                           "kavro-client: music Bgm/M03", "kavro-client: music Bgm/M08.wav",
                           "kavro-client: notification scheduled APが全回復しました in ",
                           "kavro-client: notification cancelled APが全回復しました",
                           "kavro-client: notification scheduled DOCK-Bにて造船が完了しました in ",
                           "kavro-client: admiral-room: stored settings music level 2, stamina notice 1",
                           "kavro-client: screen FormationSupport", "kavro-client: formation: candidates 1 (NPC): ",
                           "kavro-client: screen Formation", "kavro-client: formation: deck deck 1, flagship ",
                           "kavro-client: screen Battle", "kavro-client: formation: battle DeckNo 1, Stage 102, Type 2, support given",
                           "kavro-client: battle: start now stage 102, stamina ", "kavro-client: battle: waves 1: ",
                           "kavro-client: battle: first wave 1 (", "kavro-client: battle: record ",
                           "kavro-client: battle: turn wave 1, turn 2: player ", "Field: look ", "Volley: ",
                           "kavro-client: battle: label BattleEndLabel", "kavro-client: battle: won wave 1, turn ",
                           "kavro-client: result: player level ", ", 絆LV.", "kavro-client: result: booty ",
                           "kavro-client: result: アリア LV.1 -> LV.2", "kavro-client: result: level-up アドミラルレベル 001 -> 002",
                           "kavro-client: story: stage 103", "kavro-client: screen ADVScene",
                           "kavro-client: story: portrait 0 shown: minato_base+minato_face 24x40",
                           "kavro-client: story: portrait 1 shown: minato_base 24x40",
                           "kavro-client: story: background bg_sea", "kavro-client: story: background bg_port",
                           "kavro-client: story: movie op_voyage 32x18, 40 frames",
                           "kavro-client: story: movie op_voyage ended by a tap",
                           "kavro-client: story: choice 北へ",
                           "kavro-client: screen FirstRewardEffect",
                           "kavro-client: story: first reward StageID 103, first reward clear",
                           "kavro-client: story: home StageID 103",
                           "kavro-client: loss: stage 104", "kavro-client: formation: battle DeckNo 1, Stage 104, Type 2",
                           "kavro-client: loss: lost wave 1, turn ", "kavro-client: loss: command continue",
                           "kavro-client: loss: continued wave 1, turn ", "kavro-client: loss: the wave ended in a win after ",
                           "kavro-client: screen TrainingRoomTop", "kavro-client: training: hub 今日も精が出るな。",
                           "kavro-client: screen PowerUp", "kavro-client: screen BadgePowerUp",
                           "kavro-client: screen Dismiss", "kavro-client: screen Shipyard",
                           "kavro-client: shipyard: hub 造船所へようこそ！", "kavro-client: shipyard: recipes 1",
                           "kavro-client: shipyard: building 00:00:00, 01:",
                           "kavro-client: shipyard: built 00:00:00, 00:00:00, 00:00:00",
                           "kavro-client: screen ShipBuildingEffect",
                           "kavro-client: shipyard: effect battleark 1, user battleark 24, detail page shown",
                           "kavro-client: screen BattlearkDetail", "kavro-client: shipyard: received 24 シルフ LV.1",
                           "kavro-client: shipyard: docks ",
                           "kavro-client: screen ShipEvolution", "kavro-client: screen Dismantle",
                           "kavro-client: shipyard: battlearks ", "kavro-client: screen Shop",
                           "kavro-client: shop: centred ApRecover", "kavro-client: shop: before stamina ",
                           "kavro-client: shop: after stamina 50/50, RavEzede ", "kavro-client: shop: centred Items",
                           "kavro-client: shop: second row item ", " x1, first row x0, cost ",
                           "kavro-client: screen Gacha", "kavro-client: gacha: gachas 1 チュートリアルガチャ",
                           "kavro-client: screen GachaEffect", "kavro-client: screen SelfIntroduction",
                           "kavro-client: screen GachaResult", "kavro-client: gacha: drawn admiral 310 ハラム",
                           "kavro-client: screen PresentBox",
                           "kavro-client: home-sub: presents waiting 2, received 0",
                           "kavro-client: home-sub: second row received present ", "; waiting 1, received 1",
                           "kavro-client: home-sub: asked 1 lines",
                           "kavro-client: home-sub: received waiting 0, received 2", "kavro-client: screen Mission",
                           "kavro-client: home-sub: missions main ", "kavro-client: home-sub: claimed daily 1; waiting 1",
                           "kavro-client: screen Friend",
                           "kavro-client: home-sub: friends friends 2, asking 1, asked 0, support admiral 11",
                           "kavro-client: home-sub: accepted friends 3, asking 0, asked 0",
                           "kavro-client: screen AdmiralBox", "kavro-client: boxes: count ",
                           "kavro-client: screen AdmiralDetail", "kavro-client: boxes: detail ",
                           "kavro-client: screen BattlearkBox", "kavro-client: screen BattlearkDetail",
                           "kavro-client: screen AdmiralLounge", "kavro-client: lounge: host ", ", line slots 3,4,5,6,7,",
                           "kavro-client: screen KavroRoom", "kavro-client: screen TarotEffect",
                           "kavro-client: lounge: tarot card 0 upright, new, pages 2, reward \"ルドポイント × 100\"",
                           "kavro-client: screen AdmiralRoom", "kavro-client: admiral-room: advisor 3 lines",
                           "kavro-client: admiral-room: options stamina notice 1, dock notice 1",
                           "kavro-client: screen AdmiralVoice", "kavro-client: screen SupportUnit", "kavro-client: road done"}) {
    EXPECT_TRUE(capture.Contains(base::Level::kInfo, line)) << line;
  }
  // The stored login key must not turn up in any log line. An empty key would be found at position
  // 0 of every line and fail here, so the check also demands that the run stored one.
  for (const auto& line : capture.Lines()) {
    EXPECT_EQ(line.find(engine::platform::PreferenceStore::GetString("API_AUTH_KEY_DEV")), std::string::npos) << line;
  }
  // The run's data is whole: nothing it holds makes the client warn.
  for (const auto& entry : capture.Entries()) {
    EXPECT_NE(entry.level, base::Level::kWarning) << entry.message;
  }
  // The story's lines, each once, across its part before the battle and its part after it.
  std::vector<std::string> backlog;
  for (const auto& line : capture.Lines()) {
    // rfind with position 0 matches only at the start of the line. The prefix is 29 characters
    // long, so substr(29) leaves speaker and text; the number must change together with the
    // prefix.
    if (line.rfind("kavro-client: story: backlog ", 0) == 0) backlog.push_back(line.substr(29));
  }
  // Comparing the whole list fixes the order as well and catches a line that is logged twice. The
  // entry beginning with a colon is a line without a speaker's name.
  EXPECT_EQ(backlog, (std::vector<std::string>{"ミナト: 出港の時間だ。", "ミナト: 全艦、<color=#ff4040>警戒</color>を怠るな。",
                                               "カイ: 了解。針路そのまま。", ": 針路", "ミナト: 北へ向かう。",
                                               "ミナト: 港の灯りが見えてきた。"}));
  // Each request becomes one string: its path, then the last part of each batched call's name in
  // the order sent. A batch of ActionBattleContinue and UpdateUserConfig reads
  // "/kavro.api.Api/Batch ActionBattleContinue UpdateUserConfig". A name without a slash is kept
  // whole, because npos + 1 wraps to 0.
  std::vector<std::string> wire;
  for (const auto& r : server->Requests()) {
    std::string line = r["path"];
    if (r.contains("batch")) {
      for (const auto& item : r["batch"]) {
        std::string name = item["name"];
        line += " " + name.substr(name.rfind('/') + 1);
      }
    }
    wire.push_back(line);
  }
  EXPECT_EQ(wire.front(), "/kavro.api.LoginApi/CreateUser");
  // These comparisons take the entire string, so they match only a batch that holds this call and
  // nothing else.
  EXPECT_NE(std::find(wire.begin(), wire.end(), "/kavro.api.Api/Batch ActionUnlockVoice"), wire.end());
  EXPECT_NE(std::find(wire.begin(), wire.end(), "/kavro.api.Api/Batch SetUserDeck"), wire.end());
  // The battles' starts, the story stage's start and end, and the lost battle's continue.
  EXPECT_EQ(std::count(wire.begin(), wire.end(), "/kavro.api.Api/Batch ActionBattleStart"), 3);
  // The continue and the config update must travel in one batch, in this order; sent as two
  // requests they would not match.
  EXPECT_NE(std::find(wire.begin(), wire.end(), "/kavro.api.Api/Batch ActionBattleContinue UpdateUserConfig"), wire.end());
  EXPECT_NE(std::find(wire.begin(), wire.end(), "/kavro.api.Api/Batch ActionBattleEnd"), wire.end());
  EXPECT_EQ(std::count(wire.begin(), wire.end(), "/kavro.api.LoginApi/CreateSession"), 2) << "registered, then logged in";
}

// Every request button of the road tapped twice within one frame and once more while its
// request waits (the devserver holds each batch a little): each request goes out once.
TEST_F(RoadTest, ImpatientTapsOnTheRoadsRequestButtonsSendEachRequestOnce) {
  // The delays are in place before the run starts. Without them a request could be answered before
  // the third tap, and the tap would no longer test the waiting state.
  for (int i = 0; i < 60; ++i) server->Fault({{"kind", "delay"}, {"path", "/kavro.api.Api/Batch"}, {"count", 60}});
  Road::SetImpatient(true);
  base::LogCapture capture;
  // The status is kept and checked later so that the impatient mode, a static setting of Road, is
  // off again before anything is judged and does not reach the next test.
  const int status = Run();
  Road::SetImpatient(false);
  EXPECT_EQ(status, 0);
  for (const auto& entry : capture.Entries()) {
    if (entry.level == base::Level::kError) ADD_FAILURE() << entry.message;
  }
  // Counts the lines that report a tap during a wait, each adding 0 or 1. At least four are
  // needed, otherwise the call counts below could be right merely because no tap met a waiting
  // request.
  size_t again = 0;
  for (const auto& line : capture.Lines()) again += line.find("tapped again while its request waits") != std::string::npos;
  EXPECT_GE(again, 4u) << "the third taps landed within the waits";
  // Counts calls by their short name whether they came alone or inside a batch:
  // "/kavro.api.LoginApi/CreateSession" counts as CreateSession, and each batch item counts by
  // itself. The path of a batch is not counted.
  std::map<std::string, int> calls;
  for (const auto& r : server->Requests()) {
    std::string path = r["path"];
    if (!r.contains("batch")) ++calls[path.substr(path.rfind('/') + 1)];
    else
      for (const auto& item : r["batch"]) {
        std::string name = item["name"];
        ++calls[name.substr(name.rfind('/') + 1)];
      }
  }
  // As many as a patient player's road sends: two sorties, three battles, two receipts.
  const std::map<std::string, int> once = {
      {"CreateUser", 1},         {"CreateSession", 2},        {"SetUserDeck", 2},
      {"ActionBattleStart", 3},  {"ActionGetUserPresent", 2}, {"ActionBuyShop", 1},
      {"ActionShipbuilding", 1}, {"ActionShipbuildingComplete", 1}, {"ActionGetUserMission", 1},
      {"ActionApprovalFriend", 1}, {"ActionGacha", 1}};
  // A call that was never sent reads as 0 from the map and fails too, so this catches missing
  // requests as well as repeated ones. Calls outside the list are not compared.
  for (const auto& [name, count] : once) EXPECT_EQ(calls[name], count) << name;
}

// Two faults are queued for the same path, so a second attempt at the session meets an error as
// well and the dialog stays as the outcome. Status 1 is the one the usage text gives for a failed
// road, and the dialog's text, with its button label, must be in the log as an error.
TEST_F(RoadTest, AnOpenDialogIsLoggedWithItsTextAndEndsTheRunNonZero) {
  server->Fault({{"kind", "http_error"}, {"path", "/kavro.api.LoginApi/CreateSession"}, {"code", 13}});
  server->Fault({{"kind", "http_error"}, {"path", "/kavro.api.LoginApi/CreateSession"}, {"code", 13}});
  base::LogCapture capture;
  EXPECT_EQ(Run(), 1);
  EXPECT_TRUE(capture.Contains(base::Level::kError, "kavro-client: dialog: "));
  EXPECT_TRUE(capture.Contains(base::Level::kError, std::string(api::ErrorHandling::kTitleButton)));
}

// A batch whose replies are no answers, twice, as the player meets it on the running client: the
// start tap's sync fails, the error dialog shows, its button is pressed by pointer, and the title
// takes the next start.
using controls::dialogbox::DialogBox;
using scenes::game::GameScene;

// What the scripted steps and the test body share: the error dialog opened last, the message of
// each one in order, and whether the registration has finished.
struct Seen {
  engine::Ref<DialogBox> box;
  std::vector<std::string> messages;
  bool registered = false;
};

Seen& S() {
  // Lives as long as the process, not the test, so the fixture's TearDown has to empty it.
  static Seen seen;
  return seen;
}

// Runs detached from the step that starts it; the next step polls registered. The flag is set
// last, so the road does not move on to the title before the DataManager has been reset and the
// title has to log in by itself.
engine::Task<void> RegisterDevice() {
  auto client = co_await api::DataManager::CreateUser();
  if (!client) Road::Fail("the device could not be registered");
  api::DataManager::Reset();
  S().registered = true;
}

// Returns null while there is no box, while it is closed and while its animation plays. The road
// polls this function until it gives a node and then uses it again to find what to press, so the
// tap cannot come before the dialog has settled. The button is picked by its label, not by its
// place in the list.
engine::Node* TitleButton() {
  DialogBox* box = S().box.Get();
  if (!box || !box->IsOpen() || box->IsPlayingAnimation) return nullptr;
  for (const auto& b : box->Buttons) {
    if (b && b->Text && b->Text->text == api::ErrorHandling::kTitleButton) return b->GetNode();
  }
  return nullptr;
}

class FailedBatchDialogTest : public testing::RoadTest {
 protected:
  // The builder holds a plain pointer to the server and the record holds a reference to a dialog,
  // so both are dropped before the base class takes down what they refer to.
  void TearDown() override {
    Road::SetBuilder({});
    S() = Seen();
    RoadTest::TearDown();
  }
};

// Each bad reply makes one round: a start fails, its dialog is pressed away and the title returns.
// One more start without faults then has to reach Home, which shows that the failures left nothing
// behind that blocks the login.
TEST_F(FailedBatchDialogTest, TheStartTapsFailedSyncShowsTheErrorDialogAndTheTitleTakesTheNextStart) {
  const std::vector<nlohmann::json> replies = kavro::testing::NoAnswerReplies();
  // A plain pointer lets the steps below capture the server by value instead of holding on to the
  // test object.
  auto* server = this->server.get();
  Road::SetBuilder([server, replies] {
    const std::string start = "Title/TitleScene/UI/StartButton";
    auto leg = Road::AddLeg("failed starts");
    leg.Do("register the device", [] { engine::Forget(RegisterDevice()); })
        .Until("the registered device", [] { return S().registered; })
        .Screen("Title")
        .Do("watch the error dialogs", [] {
          // The handler already installed is copied first, because the assignment replaces it and
          // the new one still needs it for boxes that are not this error.
          auto others = GameScene::OnBoxOpened;
          GameScene::OnBoxOpened = [others](const GameScene::OpenedBox& opened) {
            // Any other box goes to the run's rule, which fails the road on one it does not expect.
            if (opened.message != api::ErrorHandling::kUnexpectedText) return others(opened);
            // Only the newest dialog is kept, which is the one the steps wait for and press; the
            // messages pile up for the count at the end.
            S().box = engine::Ref<DialogBox>(opened.box);
            S().messages.push_back(opened.message);
          };
        });
    // Text and fault are captured by value in the steps, since both are locals of the builder and
    // the steps run later. The path and skip go into a copy, so the reply itself stays as it was.
    for (const auto& reply : replies) {
      // The sync's first batch (the bundle table, which does not stop the start) goes through;
      // the user sync's fails, and so does its retry.
      nlohmann::json fault = reply;
      fault["path"] = "/kavro.api.Api/Batch";
      fault["skip"] = 1;
      // The faults are set by a step of their own, once the start button exists. Set while the
      // road is being built, they could be spent on batches sent before this start, and the skip
      // would no longer count from this sync's first batch.
      leg.Until("the start button", [start] { return Road::Find(start) != nullptr; }, Road::kNodeBound)
          .Do("the faults", [server, fault] {
            server->Fault(fault);
            server->Fault(fault);
          })
          .Tap(start)
          .Until("the error dialog", [] { return TitleButton() != nullptr; })
          .TapNode("its title button", TitleButton)
          .Until("the dialog closed", [] { return !S().box.Get() || !S().box->IsOpen(); })
          // Back at the title, which takes input again.
          .Screen("Title");
    }
    // No fault is set for this start, so the sync goes through, the download question appears and
    // is answered, and Home follows.
    leg.Until("the start button", [start] { return Road::Find(start) != nullptr; }, Road::kNodeBound)
        .Tap(start)
        .Answer("ダウンロード")
        .Screen("Home");
  });
  EXPECT_EQ(Run(120), 0) << Road::Failure();
  // One message per reply means that the failed retry within a start opens no second dialog: three
  // replies would have to leave exactly three messages, not six.
  EXPECT_EQ(S().messages, std::vector<std::string>(replies.size(), std::string(api::ErrorHandling::kUnexpectedText)));
}

}  // namespace
}  // namespace kavro::app
