/*
 * Checks the waits that run on the main loop, the conversion of an operation into a task, and the
 * show and hide steps of a UI component. The tests tick the loop by hand, so the number of frames
 * a wait takes is part of what they fix. The world is attached to the loop before each test, and a
 * wait is tied to a host component whose node can end it early.
 */
#include "framework/mono_behaviour_extensions.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "framework/async_operation_extensions.h"
#include "framework/ui_behaviour.h"
#include "engine/core/scene.h"
#include "engine/task/when_all.h"

namespace core {
namespace {

class Host : public engine::Component {};

// Records the order of the steps. Initialize and Release also run the base class's step; Load and
// Unload finish at once, so a whole SetActive can complete inside the call.
class Widget : public UIBehaviour {
 public:
  std::vector<std::string> steps;
  engine::Task<void> InitializeAsync() override {
    steps.push_back("Initialize");
    return UIBehaviour::InitializeAsync();
  }
  engine::Task<void> ReleaseAsync() override {
    steps.push_back("Release");
    return UIBehaviour::ReleaseAsync();
  }
  engine::Task<void> LoadAsync() override {
    steps.push_back("Load");
    return engine::CompletedTask();
  }
  engine::Task<void> UnloadAsync() override {
    steps.push_back("Unload");
    return engine::CompletedTask();
  }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::AttachToMainLoop();
  }
  // A tick is 1/60 s, which turns the animator durations below into frame counts.
  static void Frame() { engine::MainLoop::Tick(1.0 / 60); }
};

TEST_F(FrameTest, WaitWhileChecksNowThenAtEachEndOfFrame) {
  auto* host = engine::Node::Create("host")->AddComponent<Host>();
  int execs = 0;
  auto done = MonoBehaviourExtensions::WaitWhile(host, [] { return false; }, [&] { ++execs; });
  EXPECT_TRUE(done.IsCompleted());
  EXPECT_EQ(execs, 0);

  // The call takes left from 2 to 1, the first frame from 1 to 0, and the second frame finds the
  // condition false and ends the wait.
  int left = 2;
  auto wait = MonoBehaviourExtensions::WaitWhile(host, [&] { return left > 0; }, [&] { --left; });
  EXPECT_EQ(left, 1);  // exec ran inside the call
  Frame();
  EXPECT_FALSE(wait.IsCompleted());
  Frame();
  EXPECT_TRUE(wait.IsCompleted());

  // An inactive host ends the wait at the call, although the condition stays true.
  host->GetNode()->SetActive(false);
  auto inactive = MonoBehaviourExtensions::WaitWhile(host, [] { return true; });
  EXPECT_TRUE(inactive.IsCompleted());
}

TEST_F(FrameTest, WaitWhileEndsWhenItsHostGoesAway) {
  auto* deactivated = engine::Node::Create("a")->AddComponent<Host>();
  auto* destroyed = engine::Node::Create("b")->AddComponent<Host>();
  auto first = MonoBehaviourExtensions::WaitWhile(deactivated, [] { return true; });
  auto second = MonoBehaviourExtensions::WaitWhile(destroyed, [] { return true; });
  Frame();
  deactivated->GetNode()->SetActive(false);
  engine::Object::Destroy(destroyed->GetNode());
  Frame();
  Frame();
  // Losing the host counts as success, not as a failure, whether its node was deactivated or
  // destroyed.
  EXPECT_TRUE(first.IsCompletedSuccessfully());
  EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(FrameTest, WaitAnimatorEndsInTheStateOrWhenAnIdleWaitSeesTheStatePlayThrough) {
  auto* host = engine::Node::Create("host")->AddComponent<Host>();
  auto* animator = host->GetNode()->AddComponent<engine::media::Animator>();
  animator->AddState(0, {"Idle", 1});
  animator->AddState(0, {"Show", 0.05f});
  animator->AddState(0, {"TextClose", 1});
  using Mode = engine::media::Animator::Condition::Mode;
  animator->AddTransition(0, {"", "TextClose", {{Mode::IfNot, "Open", 0}}, false, 1, 0.1f});
  // Holds back the transition to TextClose, whose condition is that Open is not set.
  animator->SetBool("Open", true);
  EXPECT_TRUE(MonoBehaviourExtensions::WaitAnimator(host, animator).IsCompleted());  // already in Idle

  // The bool set just before takes effect at the call; the transition blends for 0.1 s.
  animator->SetBool("Open", false);
  auto closed = MonoBehaviourExtensions::WaitAnimator(host, animator, "TextClose");
  EXPECT_TRUE(animator->IsInTransition(0));
  Frame();
  EXPECT_FALSE(closed.IsCompleted());
  // The 0.1 s blend is 6 frames of 1/60 s; with the frame above this makes 7, enough to finish it.
  for (int i = 0; i < 6; ++i) Frame();
  EXPECT_TRUE(closed.IsCompleted());

  // Open goes back to true first, or the transition could take the animator out of Show.
  animator->SetBool("Open", true);
  animator->Play("Show");
  auto idle = MonoBehaviourExtensions::WaitAnimator(host, animator);
  EXPECT_FALSE(idle.IsCompleted());
  // Show lasts 0.05 s, or 3 frames, and the fourth goes past its end. No transition leads back to
  // Idle, so the wait has to end on the playthrough.
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_TRUE(idle.IsCompleted());  // "Show" played through
}

// The second wait starts when the first has ended, so their frames add up.
engine::Task<void> WaitFrameTwice(engine::Component* host) {
  co_await MonoBehaviourExtensions::WaitFrame(host);
  co_await MonoBehaviourExtensions::WaitFrame(host);
}

TEST_F(FrameTest, WaitFrameSpansTwoEndOfFramePoints) {
  auto* host = engine::Node::Create("host")->AddComponent<Host>();
  int ends = 0;
  auto counter = engine::MainLoop::Subscribe(engine::Phase::EndOfFrame, -1, [&] { ++ends; });
  auto twice = WaitFrameTwice(host);
  // Each wait takes two end-of-frame points, 2 * 2 = 4, so three frames are one short.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(twice.IsCompleted());
  Frame();
  EXPECT_TRUE(twice.IsCompleted());
  EXPECT_EQ(ends, 4);
  // The handler refers to a local variable, so it must be off the loop before the test returns.
  engine::MainLoop::Unsubscribe(counter);
}

TEST_F(FrameTest, OperationNotDoneFailsItsTask) {
  // The call itself does not throw: the failure stays in the task until Result() raises it.
  auto failed = AsyncOperationExtensions::GetTask(engine::SceneManager::UnloadSceneTask("missing"));
  Frame();
  ASSERT_TRUE(failed.IsCompleted());
  EXPECT_THROW(failed.Result(), AsyncOperationExtensions::Exception);
}

TEST_F(FrameTest, UIBehaviourSetActiveRunsOnlyTheNeededSteps) {
  auto* w = engine::Node::Create("w")->AddComponent<Widget>();
  auto run = [](engine::Task<void> t) { ASSERT_TRUE(t.IsCompleted()); };
  run(w->SetActive(true));  // already shown
  EXPECT_TRUE(w->steps.empty());
  run(w->SetActive(false));  // never initialised: Unload only
  EXPECT_EQ(w->steps, (std::vector<std::string>{"Unload"}));
  run(w->SetActive(true));
  run(w->SetActive(false));
  run(w->SetActive(true));
  // Showing runs Initialize then Load, hiding runs Unload then Release. The first hide had no
  // Release because nothing was initialised yet.
  EXPECT_EQ(w->steps, (std::vector<std::string>{"Unload", "Initialize", "Load", "Unload", "Release", "Initialize",
                                                "Load"}));
  w->steps.clear();
  engine::Object::DestroyImmediate(w->GetNode());
}

TEST_F(FrameTest, DestroyingAnInitialisedUIBehaviourReleasesIt) {
  auto* initialised = engine::Node::Create("a")->AddComponent<UIBehaviour>();
  Forget(initialised->InitializeAsync());
  std::vector<std::string> log;
  class Probe : public UIBehaviour {
   public:
    // Points outside the component because the record is read after the component is destroyed. It
    // must be set before then, since ReleaseAsync writes through it.
    std::vector<std::string>* log = nullptr;
    engine::Task<void> ReleaseAsync() override {
      log->push_back("Release");
      return UIBehaviour::ReleaseAsync();
    }
  };
  auto* plain = engine::Node::Create("b")->AddComponent<Probe>();
  plain->log = &log;
  auto* ready = engine::Node::Create("c")->AddComponent<Probe>();
  ready->log = &log;
  // The one difference between the two probes, so this flag decides whether destruction runs
  // Release.
  ready->IsInitialized = true;
  engine::Object::DestroyImmediate(plain->GetNode());
  EXPECT_TRUE(log.empty());
  engine::Object::DestroyImmediate(ready->GetNode());
  EXPECT_EQ(log, (std::vector<std::string>{"Release"}));
}

}  // namespace
}  // namespace core
