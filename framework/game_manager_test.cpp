/*
 * Runs the navigator through boots, changes, pushes, pops, reloads and failures, and checks what
 * the screens, the shell and the services were asked to do, and in which order. Run drives a task
 * to its end; where a change must be caught half way, a TaskCompletionSource holds a screen's
 * Initialize open while other requests are made. TakeJournal hands over the hook lines and empties
 * the journal, so a bare call to it drops what the setup produced. The navigator's state is static
 * and shared by the whole process, which is why the lock test, which has no fixture, calls Reset
 * at both ends.
 */
#include "framework/game_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/full_disk_test_support.h"
#include "engine/platform/preference_store.h"
#include "engine/task/when_all.h"
#include "framework/navigator_test_support.h"

namespace core::testing {
namespace {

using engine::SceneManager;
using engine::Task;
using engine::TaskCompletionSource;
using LoadingType = GameManager::LoadingType;
using Lines = std::vector<std::string>;

// The debug scene is registered here so that its absence after the boot shows a decision, not a
// missing scene. No Prepare line appears, as there is no earlier screen to ask for consent.
TEST_F(NavigatorTest, BootInGameLoadsTitleAndNeverTheDebugScene) {
  RegisterScreen("KavroDebug");
  StartIn("Game");
  Run(GameManager::InitializeOnLoad());
  EXPECT_EQ(Current(), "Title");
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Title"));
  EXPECT_FALSE(SceneManager::IsSceneLoaded("KavroDebug"));
  EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Title");
  EXPECT_TRUE(Screen("Title")->GetNode()->ActiveSelf());
  EXPECT_EQ(TakeJournal(), (Lines{"Title:Initialize", "Title:Load", "shell:OnLoadEnd"}));
  EXPECT_FALSE(GameManager::IsLoading());
  EXPECT_FALSE(GameManager::ActionLocked());
}

// The scene the engine started in becomes the current screen and is initialized where it stands;
// the boot adds the shell scene beside it instead of going to Title.
TEST_F(NavigatorTest, BootInAnotherSceneLoadsGameAndTheDebugScene) {
  RegisterScreen("KavroDebug");
  StartIn("A");
  Run(GameManager::InitializeOnLoad());
  EXPECT_EQ(Current(), "A");
  EXPECT_TRUE(SceneManager::IsSceneLoaded("Game"));
  EXPECT_TRUE(SceneManager::IsSceneLoaded("KavroDebug"));
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Title"));
  EXPECT_NE(Shell(), nullptr);
  EXPECT_EQ(TakeJournal(), (Lines{"A:Initialize", "A:Load", "shell:OnLoadEnd"}));
}

// With Game loaded next to A the boot picks no screen, so the change to B starts from a null
// current state and has no old screen to unload.
TEST_F(NavigatorTest, BootInAScreenSceneWithGameLoadedShowsNoScreenAndStaysUsable) {
  StartIn("A");
  Run(SceneManager::LoadSceneTask("Game"));
  Run(GameManager::InitializeOnLoad());
  EXPECT_EQ(GameManager::CurrentState(), nullptr);
  EXPECT_FALSE(GameManager::IsLoading());
  Run(GameManager::ChangeScene("B"));
  EXPECT_EQ(Current(), "B");
}

TEST_F(NavigatorTest, BootClearsTheDownloadCacheOnceAfterCacheClear) {
  engine::platform::PreferenceStore::SetString("CacheClear", "All");
  StartIn("Game");
  Run(GameManager::InitializeOnLoad());
  Run(GameManager::InitializeOnLoad());
  EXPECT_EQ(services.Count("clearDownloadCache"), 1);
  // The key must be gone from the store as well: the count of 1 alone could come from the second
  // boot doing nothing, and the flag would then clear the cache again in the next process.
  EXPECT_FALSE(engine::platform::PreferenceStore::HasKey("CacheClear"));
  EXPECT_EQ(LogEvents().front(), "log_info:CacheClear");
}

// A disk that refuses the flag's removal: the cache is cleared all the same, the failure logged,
// and the boot reaches its first screen.
TEST_F(NavigatorTest, BootOnADiskThatKeepsTheCacheClearFlagStillClearsAndReachesTheTitle) {
  engine::platform::PreferenceStore::SetString("CacheClear", "All");
  StartIn("Game");
  {
    // The disk fills only after the flag has been stored, so it is the removal that fails and not
    // the setup.
    engine::platform::testing::ScopedFullDisk full;
    Run(GameManager::InitializeOnLoad());
  }
  EXPECT_EQ(Current(), "Title");
  EXPECT_EQ(services.Count("clearDownloadCache"), 1);
  const auto events = LogEvents();
  EXPECT_NE(std::find_if(events.begin(), events.end(),
                         [](const std::string& e) {
                           // Searching backwards from position 0 can match only at the start, so
                           // this tests a prefix and leaves the rest of the message open.
                           return e.rfind("log_error:Not stored on the device: the removal of CacheClear: preference file", 0) == 0;
                         }),
            events.end());
}

TEST_F(NavigatorTest, ChangeSceneRunsTheStagesInOrderUnderTheLock) {
  Boot();
  services.calls.clear();
  // This expectation would pass unnoticed if sync never ran; the "sync" entry in the call list
  // checked further down proves that it did.
  services.onSync = [] { EXPECT_TRUE(GameManager::ActionLocked()); };
  Run(GameManager::ChangeScene("A"));
  EXPECT_EQ(Current(), "A");
  EXPECT_FALSE(SceneManager::IsSceneLoaded("Title"));
  EXPECT_TRUE(Screen("A")->GetNode()->ActiveSelf());
  // Consent comes before the shell covers anything, and the old screen is unloaded and released
  // before the new one initializes. The number in Prepare is the kind of change: 0 for
  // ChangeScene, 1 for NextScene.
  EXPECT_EQ(TakeJournal(), (Lines{"Title:Prepare(0,A)", "shell:OnFastLoadStart", "Title:Unload", "Title:Release",
                                  "A:Initialize", "A:Load", "shell:OnFastLoadEnd"}));
  EXPECT_EQ(services.calls, (Lines{"suspend", "release", "bind:A", "sync", "rebuild(force)", "resume"}));
  EXPECT_FALSE(GameManager::ActionLocked());
  EXPECT_EQ(GameManager::LoadingAddress(), "");
}

// Two screens share one scene, so both could be asked. After the first says no, the second has no
// Prepare line, and the push leaves neither a back stack entry nor a loading address behind.
TEST_F(NavigatorTest, FirstRefusalEndsTheConsentQuestion) {
  SceneManager::RegisterScene("Two", [](engine::Scene&) {
    engine::Node::Create("first")->AddComponent<TestScreen>("first");
    engine::Node::Create("second")->AddComponent<TestScreen>("second");
  });
  StartIn("Game");
  GameManager::SetCurrentState(nullptr);
  Run(GameManager::InitializeOnLoad());
  Run(GameManager::ChangeScene("Two"));
  TakeJournal();
  Scripts()["first"].consent = [](ChangeSceneType, const std::string&) { return engine::TaskFromResult(false); };
  Run(GameManager::NextScene("A"));
  EXPECT_EQ(TakeJournal(), (Lines{"first:Prepare(1,A)"}));
  EXPECT_EQ(Current(), "Two");
  EXPECT_EQ(GameManager::SavedStateCount(), 0);
  EXPECT_EQ(GameManager::LoadingAddress(), "");
}

TEST_F(NavigatorTest, QueuedSlotKeepsTheLatestAndTheRunningLoadingType) {
  Boot();
  TaskCompletionSource<void> gate;
  Scripts()["A"].initialize = [&] { return gate.GetTask(); };
  Task<void> first = GameManager::ChangeScene("A", nullptr, LoadingType::Normal);
  // The frames let the change reach A's Initialize, where the gate holds it. Had it finished
  // already, the requests below would run at once instead of being queued.
  for (int i = 0; i < 5; ++i) Frame();
  ASSERT_FALSE(first.IsCompleted());
  // Both requests complete while the gate is still closed: a queued request does not wait for the
  // running change. Home then takes the single slot from B, which is never loaded.
  Run(GameManager::ChangeScene("B"));
  Run(GameManager::NextScene("Home"));
  EXPECT_EQ(GameManager::QueuedState()->Name(), "Home");
  gate.SetResult();
  Run(first);
  EXPECT_EQ(Current(), "Home");
  EXPECT_FALSE(SceneManager::IsSceneLoaded("B"));
  EXPECT_EQ(GameManager::SavedStateCount(), 0);  // a queued push does not push
  Lines shellHooks;
  for (const auto& line : TakeJournal()) {
    if (line.rfind("shell:", 0) == 0 || line.rfind("Home:", 0) == 0) shellHooks.push_back(line);
  }
  // The loading screen stays up across the queued change, which runs with Normal.
  EXPECT_EQ(shellHooks, (Lines{"shell:OnLoadStart", "shell:OnLoadStart", "Home:Initialize", "Home:Load",
                               "shell:OnLoadEnd"}));
  EXPECT_FALSE(GameManager::ActionLocked());
}

TEST_F(NavigatorTest, SameSceneShortcutAndTheAlreadyThereTest) {
  Boot();
  // The current bag is empty: any request for Title equals it, but Title bypasses the test.
  Run(GameManager::ChangeScene("scene://Title?x=1"));
  EXPECT_EQ(TakeJournal(), (Lines{"Title:Prepare(0,scene://Title?x=1)", "Title:Unload", "Title:Load"}));
  EXPECT_EQ(Screen("Title")->lastData->GetInt("x"), 1);

  Run(GameManager::ChangeScene("scene://A?k=1"));
  TakeJournal();
  Run(GameManager::ChangeScene("scene://A?k=2"));
  EXPECT_EQ(TakeJournal(), (Lines{"A:Prepare(0,scene://A?k=2)", "A:Unload", "A:Load"}));
  EXPECT_EQ(Screen("A")->lastData->GetInt("k"), 2);

  // Force turns the shortcut off, so the same address goes through the full change, with Release
  // and Initialize and the shell's loading hooks.
  Run(GameManager::ChangeScene("scene://A?k=3", nullptr, LoadingType::Fast, true));
  EXPECT_EQ(TakeJournal(), (Lines{"A:Prepare(0,scene://A?k=3)", "shell:OnFastLoadStart", "A:Unload", "A:Release",
                                  "A:Initialize", "A:Load", "shell:OnFastLoadEnd"}));
}

// A was opened without parameters, so a request with k=1 counts as already there and not even
// Prepare is called. With k=1 in the current bag, a request for k=2 does reload the screen.
TEST_F(NavigatorTest, EmptyCurrentBagSwallowsARequestForTheSameScreen) {
  Boot();
  Run(GameManager::ChangeScene("A"));
  TakeJournal();
  Run(GameManager::ChangeScene("scene://A?k=1"));
  EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(NavigatorTest, RefusedRequestsAreLogged) {
  Boot();
  Run(GameManager::ChangeScene("Missing"));
  Run(GameManager::ChangeScene("Home?a=1"));
  Run(GameManager::NextScene("Missing"));
  EXPECT_EQ(GameManager::SavedStateCount(), 0);  // a refused push leaves no entry
  EXPECT_EQ(LogEvents(), (Lines{"log_error:'Missing' scene is not included in the build settings.",
                                "log_error:'Home?a=1' scene is not included in the build settings.",
                                "log_error:'Missing' scene is not included in the build settings."}));

  engine::platform::AnalyticsSink::Clear();
  TaskCompletionSource<void> gate;
  Scripts()["A"].initialize = [&] { return gate.GetTask(); };
  Task<void> running = GameManager::ChangeScene("A");
  Run(GameManager::ChangeScene("A"));
  EXPECT_EQ(LogEvents(), (Lines{"log_error:ChangeScene中に再度ChangeSceneが呼ばれました。 遷移先：A"}));
  gate.SetResult();
  Run(running);
}

TEST_F(NavigatorTest, BackSceneMergesResultsOrGoesHome) {
  Boot();
  Run(GameManager::ChangeScene("scene://A?keep=1"));
  Run(GameManager::NextScene("B"));
  EXPECT_EQ(GameManager::PreviewState()->Name(), "A");
  // The result is merged into the bag saved with A: keep=1 becomes keep=2 and result=ok is added.
  // This pop empties the stack, so the next BackScene goes Home and its parameters are dropped.
  Run(GameManager::BackScene("result=ok&keep=2"));
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(Screen("A")->lastData->GetString("result"), "ok");
  EXPECT_EQ(Screen("A")->lastData->GetInt("keep"), 2);
  EXPECT_EQ(GameManager::SavedStateCount(), 0);

  Run(GameManager::BackScene("dropped=1"));
  EXPECT_EQ(Current(), "Home");
  EXPECT_FALSE(Screen("Home")->lastData->Exist("dropped"));
}

// Title is the one saved entry when the back request is refused. If it were popped before the
// refusal, it would be lost, and the later BackScene would end at Home instead of Title.
TEST_F(NavigatorTest, BackSceneDuringAChangeKeepsThePoppedScreen) {
  Boot();
  Run(GameManager::NextScene("A"));
  TaskCompletionSource<void> gate;
  Scripts()["B"].initialize = [&] { return gate.GetTask(); };
  Task<void> running = GameManager::ChangeScene("B");
  for (int i = 0; i < 5; ++i) Frame();
  Run(GameManager::BackScene());
  EXPECT_EQ(LogEvents().back(), "log_warning:Already Loading.");
  EXPECT_EQ(GameManager::SavedStateCount(), 1);
  gate.SetResult();
  Run(running);
  Run(GameManager::BackScene());
  EXPECT_EQ(Current(), "Title");
}

TEST_F(NavigatorTest, RequiredDownloadForcesTheFullLoadingScreen) {
  Boot();
  services.loadRequired = [](const SceneState& s) { return s.Name() == "A"; };
  Run(GameManager::ChangeScene("A", nullptr, LoadingType::Fast));
  Lines journal = TakeJournal();
  // Entry 0 is Title's Prepare line, so the shell's start hook is entry 1. Fast was requested, but
  // the required download brings the Normal hooks.
  EXPECT_EQ(journal[1], "shell:OnLoadStart");
  EXPECT_EQ(journal.back(), "shell:OnLoadEnd");
}

TEST_F(NavigatorTest, DeclinedDownloadUnloadsTheSceneItLoaded) {
  Boot();
  services.download = [](const SceneState& s) {
    // The request is made inside the running change, so it takes the queue slot and runs once A
    // has been declined. Waiting for it here would hold up the very change it is queued behind,
    // hence Forget.
    if (s.Name() == "A") engine::Forget(GameManager::ChangeScene("Title"));
    return engine::TaskFromResult(s.Name() != "A");
  };
  Run(GameManager::ChangeScene("A"));
  EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
  EXPECT_EQ(Current(), "Title");  // the queued change to Title ran
  EXPECT_EQ(GameManager::NextState(), nullptr);
  Lines journal = TakeJournal();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "A:Initialize"), 0);
}

TEST_F(NavigatorTest, FailureInsideAChangeRestoresTheFlagsAndGoesToTitle) {
  Boot();
  Scripts()["A"].load = [](SceneState&) -> Task<void> { throw std::runtime_error("load broke"); };
  Run(GameManager::ChangeScene("A"));
  EXPECT_EQ(Current(), "Title");
  EXPECT_FALSE(SceneManager::IsSceneLoaded("A"));
  EXPECT_FALSE(GameManager::IsLoading());
  EXPECT_FALSE(GameManager::ActionLocked());
  EXPECT_EQ(GameManager::NextState(), nullptr);
  EXPECT_EQ(GameManager::LoadingAddress(), "");
  // The recovery may resume more often than the change suspended; the rule is that no suspend is
  // left without its resume.
  EXPECT_LE(services.Count("suspend"), services.Count("resume"));
  EXPECT_EQ(LogEvents().front(), "log_exception:load broke");
  // The navigator works again.
  Scripts()["A"].load = nullptr;
  Run(GameManager::ChangeScene("A"));
  EXPECT_EQ(Current(), "A");
}

TEST_F(NavigatorTest, CombinedProgressMapsEachStageAboveTheBar) {
  SceneManager::RegisterScene("Two", [](engine::Scene&) {
    engine::Node::Create("first")->AddComponent<TestScreen>("first");
    engine::Node::Create("second")->AddComponent<TestScreen>("second");
  });
  Boot();
  // The screen is looked up when the lambda runs, because it does not exist until the scene "Two"
  // has been loaded.
  Scripts()["first"].initialize = [] { return ScreenByTag("first")->Process(100); };
  Shell()->reports.clear();
  Run(GameManager::ChangeScene("Two"));
  const auto& reports = Shell()->reports;
  ASSERT_GE(reports.size(), 3u);
  // Initialize: one of two reports 100 -> 50. Load starts at 50; each ends with 100.
  EXPECT_EQ(reports[0], (std::pair<float, float>{50, 50}));
  // The load stage fills what the bar has left: from 50, a stage value of 50 gives 50 + (100 - 50)
  // * 50 / 100 = 75, and a stage value of 100 gives 100.
  EXPECT_EQ(reports[1], (std::pair<float, float>{50, 75}));
  EXPECT_EQ(reports[2], (std::pair<float, float>{100, 100}));
}

TEST_F(NavigatorTest, ReloadRebuildsTheScreenInPlace) {
  Boot();
  auto data = std::make_shared<SceneData>("n=5");
  Run(GameManager::ReloadScene(data));
  // A reload asks no consent, and both shell hooks run between the release of the old content and
  // the new Initialize.
  EXPECT_EQ(TakeJournal(), (Lines{"Title:Unload", "Title:Release", "shell:OnReloadStart", "shell:OnReloadEnd",
                                  "Title:Initialize", "Title:Load"}));
  // This compares pointers: the screen receives the very object passed to ReloadScene, not an
  // equal copy.
  EXPECT_EQ(Screen("Title")->lastData, data);
  EXPECT_FALSE(GameManager::ActionLocked());
}

TEST_F(NavigatorTest, StoryOverlayIsClosedWithTheScreen) {
  Boot();
  int exits = 0;
  Run(GameManager::LoadADVScene("main01", "start", std::nullopt, [&]() -> Task<void> {
    ++exits;
    co_return;
  }));
  EXPECT_TRUE(SceneManager::IsSceneLoaded("ADVScene"));
  EXPECT_EQ(AdvStartFields::Get().StartScript, "main01");
  EXPECT_EQ(AdvStartFields::Get().BaseImageColor, (engine::Color{0, 0, 0, 0}));
  Run(GameManager::ChangeScene("A"));
  // The screen change itself runs the exit callback, once, and the start fields then drop it, so
  // it can't be called again for a story that is closed.
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(SceneManager::IsSceneLoaded("ADVScene"));
  EXPECT_EQ(AdvStartFields::Get().OnExit, nullptr);
}

}  // namespace
}  // namespace core::testing

namespace core::testing {
namespace {

TEST_F(NavigatorTest, AppQuitMutesThenAsksToQuitThirtyTimes) {
  Boot();
  engine::Task<void> quit = GameManager::AppQuit();
  // Mute is counted before a frame has passed, so AppQuit runs up to its first wait within the
  // call itself.
  EXPECT_EQ(services.Count("mute"), 1);
  Frame();
  EXPECT_EQ(services.Count("quit"), 0);  // two end-of-frame waits first
  Run(quit);
  EXPECT_EQ(services.Count("quit"), 30);
}

}  // namespace
}  // namespace core::testing

namespace core {
namespace {

TEST(ActionLockTest, TheScopeEndRestoresOnlyWhileTheLockIsStillSet) {
  GameManager::Reset();
  {
    ActionLock outer;
    {
      ActionLock inner;  // already held: its end keeps the outer lock
    }
    EXPECT_TRUE(GameManager::ActionLocked());
  }
  EXPECT_FALSE(GameManager::ActionLocked());

  {
    ActionLock outer;
    {
      ActionLock inner;
      ActionLock::ReleaseHeld();  // an error dialog released it: nobody takes it back
    }
    EXPECT_FALSE(GameManager::ActionLocked());
    // This guard finds input free, so its end frees it again. It is destroyed before outer, which
    // then finds the lock unset and leaves it so.
    ActionLock again;
  }
  EXPECT_FALSE(GameManager::ActionLocked());

  {
    ActionLock held;
    {
      ActionUnlock answering;  // a question to the player frees input, then the lock is back
      EXPECT_FALSE(GameManager::ActionLocked());
    }
    EXPECT_TRUE(GameManager::ActionLocked());
    held.Release();  // a failure path
    EXPECT_FALSE(GameManager::ActionLocked());
    // A new holder takes the lock after held was released. If Restore still acted, it would free
    // input under this guard; instead the lock stays until later itself ends.
    ActionLock later;
    held.Restore();  // a released guard changes nothing more
    EXPECT_TRUE(GameManager::ActionLocked());
  }
  EXPECT_FALSE(GameManager::ActionLocked());
  {
    // Nothing held the lock before this scope, yet its end sets it: ActionUnlock does not remember
    // the earlier state. The Reset below clears the lock for the tests that follow.
    ActionUnlock answering;  // the step that asked goes on under the lock
  }
  EXPECT_TRUE(GameManager::ActionLocked());
  GameManager::Reset();
}

}  // namespace
}  // namespace core
