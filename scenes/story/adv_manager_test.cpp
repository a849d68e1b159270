/*
 * Plays small scripts through the story manager frame by frame and checks which commands ran, in
 * which mode and what the host was told. The fixture's probe logs the "bgm" lines; one with "hold"
 * keeps its continuation, which a test takes from Probe::Held and fires itself. The first group
 * covers the run loop, its script stack and its modes, the second the exchange with the host. Host
 * callbacks live in the shared AdvStartFields, so a test sets them before the frames that need
 * them.
 */
#include "scenes/story/adv_manager.h"

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "scenes/story/story_test_support.h"

namespace adv::manager {
namespace {

using testing::Probe;

class RunLoopTest : public testing::StoryFixture {};

// The first two lines call their continuations inside the handler, so the loop goes on without
// leaving the frame. The third defers, which ends the step.
TEST_F(RunLoopTest, LinesThatContinueAtOnceChainInOneFrameUntilOneDefers) {
  AddScript("s1", "bgm one\nbgm two\nbgm three hold\nbgm four\n");
  Play("s1");
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm one", "bgm two", "bgm three hold"}));
  auto held = Probe::Held();
  // Firing it just raises the trigger; Update starts the step, hence the unchanged count before
  // the next frame.
  held();
  EXPECT_EQ(Probe::Log().size(), 3u);  // the next line runs on the next frame
  Frames(1);
  EXPECT_EQ(Probe::Log().size(), 4u);
  // A continuation that already fired, or a stale one, changes nothing.
  held();
  Frames(2);
  EXPECT_EQ(Probe::Log().size(), 4u);
}

// The "kill" line destroys the story and also continues. The loop has to look at IsDestroyed
// before it looks at the trigger, or "bgm after" would still run.
TEST_F(RunLoopTest, AStoryDestroyedByACommandThatContinuedDispatchesNothingMore) {
  AddScript("s1", "bgm one\nbgm kill\nbgm after\nbgm after2\n");
  core::AdvStartFields::Get().StartScript = "s1";
  Create();
  root = nullptr;  // destroyed by the script
  Frames(3);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm one", "bgm kill"}));
  // A long wait, to show that no step left over from the destroyed story comes later.
  Frames(60);
  EXPECT_EQ(Probe::Log().size(), 2u);
}

TEST_F(RunLoopTest, ContinuationFiredTwiceAdvancesOneLine) {
  AddScript("s1", "bgm a hold\nbgm b hold\nbgm c hold\n");
  Play("s1");
  auto first = Probe::Held();
  first();
  // The first call has spent the continuation, so this one does not raise the trigger again and
  // "bgm c hold" stays unplayed.
  first();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm a hold", "bgm b hold"}));
  first();  // handed out before the newer one: dead
  Frames(2);
  EXPECT_EQ(Probe::Log().size(), 2u);
}

// No handler is registered for "replay". The name goes into the message, the whole command text
// into the detail, and the next line still plays.
TEST_F(RunLoopTest, UnknownCommandWarnsAndGoesOn) {
  AddScript("s1", "replay s01\nbgm after\n");
  std::vector<std::string> errors;
  core::AdvStartFields::Get().StartScript = "s1";
  Create();
  // Needed before the script runs, because InvokeError reaches the host callback only in debug
  // mode.
  manager->IsDebug = true;
  manager->OnError = [&](std::string message, std::string detail) -> engine::Task<void> {
    errors.push_back(message + "|" + detail);
    return engine::CompletedTask();
  };
  Frames(3);
  EXPECT_TRUE(CrashLogHas("replayは定義されていないコマンドです！！！！"));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "replayは定義されていないコマンドです！！！！|[1] replay s01");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

// The first call enters "sub" at its label, so "bgm never" is passed over, and "return" leaves
// before "bgm never2". The second call has no "return": the end of "sub2" pops the frame just the
// same.
TEST_F(RunLoopTest, CalledScriptReturnsToTheLineAfterTheCall) {
  AddScript("main", "bgm m1\ncall sub:start\nbgm m2\ncall sub2\nbgm m3\n");
  AddScript("sub", "bgm never\nstart:\nbgm s1\nreturn\nbgm never2\n");
  AddScript("sub2", "bgm t1\n");
  Play("main");
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm m1", "bgm s1", "bgm m2", "bgm t1", "bgm m3"}));
}

// ScriptName and the parser's path are set in separate steps on the way back, so both are checked.
TEST_F(RunLoopTest, ReturnRestoresTheCallersScriptName) {
  AddScript("main", "call sub\nbgm hold\n");
  AddScript("sub", "bgm x\n");
  Play("main");
  EXPECT_EQ(manager->ScriptName, "main");
  EXPECT_EQ(manager->scriptParser.CurrentScriptPath, "main");
}

// Battle loads the script again at the label after the host has taken over. If the old position
// stayed on the stack, the end of the second part would return into the first and play lines
// twice.
TEST_F(RunLoopTest, TheHostContinuingTheSameScriptAtALabelPlaysItOnceAndEnds) {
  // As the story host continues a story stage after its first part.
  AddScript("s1", "battle_start:\nbgm first\nbattle\nbattle_end:\nbgm after\n");
  int handOvers = 0;
  core::AdvStartFields::Get().OnExternalCommand = [&](const ScriptCommand&, std::function<void()>) {
    // Continues on the first hand-over alone, so a repeated "battle" shows up as a count of 2
    // instead of a loop.
    if (++handOvers == 1) engine::Forget(manager->Battle("s1", "battle_end", nullptr));
  };
  Play("s1", "battle_start");
  Frames(60);
  EXPECT_EQ(handOvers, 1);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm first", "bgm after"}));
  EXPECT_TRUE(manager->StackFrames.empty());
}

// The config line runs while LoadEnd is INT_MAX, so it sees loading as unfinished. The action that
// starts the story sets LoadEnd to -1, and the story line sees it as over.
TEST_F(RunLoopTest, ConfigScriptRunsFirstBeforeTheResumeTarget) {
  AddScript("global", "bgm config\n");
  AddScript("s1", "bgm story\n");
  Play("s1");
  ASSERT_EQ(Probe::Log().size(), 2u);
  EXPECT_EQ(Probe::Log()[0].text, "bgm config");
  EXPECT_FALSE(Probe::Log()[0].loadEnd);
  EXPECT_EQ(Probe::Log()[1].text, "bgm story");
  EXPECT_TRUE(Probe::Log()[1].loadEnd);
  EXPECT_FALSE(manager->loadingConfig);
}

TEST_F(RunLoopTest, StoryEndDeletesTheInstantSaveRunsOnReadNoSkipAndExits) {
  AddScript("s1", "bgm a\n");
  int read = 0, exited = 0;
  auto& fields = core::AdvStartFields::Get();
  // Both host callbacks return a finished task, so the story's end has nothing to wait for.
  fields.OnReadNoSkip = [&]() -> engine::Task<void> {
    ++read;
    return engine::CompletedTask();
  };
  fields.OnExit = [&]() -> engine::Task<void> {
    ++exited;
    return engine::CompletedTask();
  };
  auto snapshot = std::make_shared<SaveData>();
  auto item = std::make_shared<LogItem>();
  item->ScriptFileName = "s1";
  snapshot->Log = {item};
  ASSERT_TRUE(SaveManager::SaveInstantSaveData(snapshot));
  ASSERT_TRUE(SaveManager::ExistInstantSaveData("s1"));
  Play("s1");
  manager->Log = {item};
  Frames(60);
  EXPECT_EQ(read, 1);
  EXPECT_EQ(exited, 1);
  // StoryEnd takes the callback out of the fields before it calls it.
  EXPECT_EQ(fields.OnReadNoSkip, nullptr);
  EXPECT_EQ(ADVManager::CurrentSaveData(), nullptr);
  // The background goes in no time: empty mask, duration 0, changeScene true, fade 0, width 50,
  // rotate 0 and no ease.
  EXPECT_TRUE(rec.Called("background.Erase(, 0, true, 0, 50, 0, none)")) << ::testing::PrintToString(rec.calls);
}

// The name resolves to no location, so Run goes straight to Exit and no command is dispatched.
TEST_F(RunLoopTest, MissingScriptExitsAtOnce) {
  Create();
  manager->InitialScriptName = "nothing";
  Frames(3);
  EXPECT_TRUE(Probe::Log().empty());
  Frames(60);
  EXPECT_EQ(ADVManager::Instance(), nullptr);  // exited without a host callback
}

TEST_F(RunLoopTest, SkipToRunsSilentlyThenRestoresBeforeTheTarget) {
  AddScript("s1", "bgm a\nbgm b\nbgm c\nbgm d\n");
  Create();
  Frames(2);
  int restored = 0;
  engine::Forget(manager->Load("s1", ""));
  Frames(1);
  // Drops what was logged earlier, so the indexes below count from the skip.
  Probe::Log().clear();
  // "bgm a" is read with counter 1 and runs with Skip 0. "bgm b" has 2 and ends the skip, though
  // LoadEnd 3 is still ahead. "bgm c" has 3: loading ends and the action runs just before it.
  manager->SkipTo(2, 3, [&] { ++restored; });
  EXPECT_EQ(manager->Skip, 0);
  Frames(2);
  ASSERT_EQ(Probe::Log().size(), 4u);
  EXPECT_EQ(Probe::Log()[0].skip, 0);
  EXPECT_EQ(Probe::Log()[1].skip, -1);  // the line reaching SkipEnd runs in normal mode
  EXPECT_FALSE(Probe::Log()[1].loadEnd);
  EXPECT_TRUE(Probe::Log()[2].loadEnd);
  EXPECT_EQ(restored, 1);
  // A target at or before the current line leaves Skip alone.
  manager->SkipTo(0, -1, nullptr);
  EXPECT_EQ(manager->Skip, -1);
}

// Each switch goes straight from one mode to the other: auto turns a skip of 5 back to -1, and a
// skip of 3 turns auto off.
TEST_F(RunLoopTest, AutoAndSkipModesExcludeEachOther) {
  AddScript("s1", "bgm hold\n");
  Play("s1");
  manager->SetSkipMode(5, true);
  EXPECT_EQ(manager->Skip, 5);
  EXPECT_EQ(engine::platform::Screen::SleepTimeout(), engine::platform::Screen::kNeverSleep);
  manager->SetAutoMode(true);
  EXPECT_EQ(manager->Skip, -1);
  EXPECT_TRUE(manager->AutoMode);
  manager->SetSkipMode(3, false);
  EXPECT_FALSE(manager->AutoMode);
  EXPECT_EQ(manager->Skip, 3);
  // Ending the skip also gives the sleep timeout back to the system.
  manager->SetSkipMode(-1, false);
  EXPECT_EQ(engine::platform::Screen::SleepTimeout(), engine::platform::Screen::kSystemSetting);
}

class HostTest : public testing::StoryFixture {};

// The script has no "battle_end" label. The host gets a command with an empty action and no
// continuation, so it can tell that nothing is waiting for it.
TEST_F(HostTest, BattleWithAMissingLabelHidesTheLayerAndTellsTheHostOnce) {
  AddScript("stage", "bgm a\n");
  int external = 0;
  core::AdvStartFields::Get().OnExternalCommand = [&](const ScriptCommand& command, std::function<void()> next) {
    EXPECT_TRUE(command.action.empty());
    EXPECT_FALSE(next);
    ++external;
  };
  Play("stage", "battle_end");
  EXPECT_EQ(external, 1);
  EXPECT_EQ(manager->CanvasGroup()->alpha, 0);
  EXPECT_FALSE(manager->CanvasGroup()->blocksRaycasts);
  EXPECT_TRUE(Probe::Log().empty());
  EXPECT_TRUE(rec.Called("scene.InitializeMenu()"));
}

TEST_F(HostTest, ExistScriptLabel) {
  // The label differs in case from the one asked for below, which must still be found. An empty
  // label asks just whether the script exists.
  AddScript("stage", "bgm a\nBattle_End:\nbgm b\n");
  Create();
  Frames(1);
  auto check = [&](std::string script, std::string label) {
    auto task = manager->ExistScriptLabel(script, label);
    // The lookup is a task; these frames let it finish before its result is read.
    Frames(2);
    return task.Result();
  };
  EXPECT_TRUE(check("stage", "battle_end"));
  EXPECT_TRUE(check("stage", ""));
  EXPECT_FALSE(check("stage", "missing"));
  EXPECT_FALSE(check("none", ""));
}

// The first Exit calls the host, puts Skip back to -1 and leaves manager and scene alive. The
// second finds the callback used up and unloads the scene without touching Skip, which the value 0
// makes visible.
TEST_F(HostTest, ExitHandsOverToOnExitOnceThenUnloadsItself) {
  AddScript("s1", "bgm hold\n");
  engine::SceneManager::RegisterScene("ADVScene", [](engine::Scene&) {});
  auto loaded = engine::SceneManager::LoadSceneTask("ADVScene");
  Frames(2);
  ASSERT_TRUE(engine::SceneManager::IsSceneLoaded("ADVScene"));
  int exits = 0;
  core::AdvStartFields::Get().OnExit = [&]() -> engine::Task<void> {
    ++exits;
    return engine::CompletedTask();
  };
  Play("s1");
  manager->Skip = 4;
  manager->Exit("", nullptr);
  Frames(60);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(manager->Skip, -1);
  EXPECT_EQ(ADVManager::Instance(), manager);
  EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("ADVScene"));
  manager->Skip = 0;
  manager->Exit("", nullptr);
  EXPECT_EQ(manager->Skip, 0);
  Frames(60);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(engine::SceneManager::IsSceneLoaded("ADVScene"));
}

// Without a host callback the dialog completes with no answer chosen, so the yes action must not
// run.
TEST_F(HostTest, DialogsAndErrorsWithoutHostCallbacksCompleteAtOnce) {
  Create();
  int yes = 0;
  auto dialog = manager->ShowDialog("m", [&] { ++yes; }, nullptr, "y", "n", false);
  EXPECT_TRUE(dialog.IsCompleted());
  EXPECT_EQ(yes, 0);
  bool called = false;
  manager->OnError = [&](std::string, std::string) -> engine::Task<void> {
    called = true;
    return engine::CompletedTask();
  };
  EXPECT_TRUE(manager->InvokeError("m", "e").IsCompleted());
  EXPECT_FALSE(called);  // only in debug builds
}

TEST_F(HostTest, MessageModeSwitchesThroughTheControllers) {
  Create();
  int done = 0;
  manager->SetMessageMode(1, [&] { ++done; });
  EXPECT_EQ(done, 1);
  // Leaves just the second switch in the record, whose exact order is checked: both windows hide
  // before either shows.
  rec.ClearCalls();
  manager->SetMessageMode(2, [&] { ++done; });
  EXPECT_EQ(manager->MessageMode, 2);
  EXPECT_EQ(done, 2);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"name.Hide(true)", "message.Hide(true)", "name.Show()", "message.Show()"}));
}

}  // namespace
}  // namespace adv::manager
