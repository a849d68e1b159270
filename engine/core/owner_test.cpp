// The owner rule of member coroutines (engine/task/owner.h) against the scene graph.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/core_test_support.h"
#include "engine/loop/main_loop.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"

namespace engine {
namespace {

// A component with member coroutines that log what they see after each wait.
class Worker : public Component {
 public:
  explicit Worker(std::vector<std::string>& log, int& alive) : log(log), alive(alive) { ++alive; }
  ~Worker() override { --alive; }

  std::vector<std::string>& log;
  int& alive;
  int steps = 0;
  TaskCompletionSource<int> gate;

  // Goes on after its object is destroyed, as a release step does.
  Task<int> ReleaseAfterFrame() {
    co_await NextFrame();
    ++steps;
    log.push_back(std::string("release destroyed=") + (IsDestroyed() ? "1" : "0") +
                  " node=" + (GetNode() ? "1" : "0"));
    co_return steps;
  }

  // Stops once its object is gone, as a step that checks it does.
  Task<void> StopWhenGone() {
    co_await NextFrame();
    if (IsDestroyed()) {
      log.push_back("stopped");
      co_return;
    }
    log.push_back("went on");
  }

  // A scope cleanup that touches the object: runs when the frame is freed without resuming.
  Task<void> WaitForever() {
    struct Cleanup {
      Worker* w;
      ~Cleanup() { w->log.push_back("cleanup steps=" + std::to_string(w->steps)); }
    } cleanup{this};
    co_await gate.GetTask();
    log.push_back("never");
  }

  // Catches the cancellation of a guarded wait and still writes to its object.
  Task<void> CatchInDeadObject() {
    try {
      co_await NextFrame({}, LivenessGuard([this] { return !IsDestroyed(); }));
      log.push_back("resumed");
    } catch (const OperationCanceledException&) {
      ++steps;
      log.push_back("caught");
    }
  }
};

Task<int> AwaitOther(Task<int> task, std::vector<std::string>& log) {
  int v = co_await task;
  log.push_back("awaiter got " + std::to_string(v));
  co_return v;
}

class OwnerRuleTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    testing::WorldTest::SetUp();
    MainLoop::Reset();
  }
  void TearDown() override {
    MainLoop::Reset();
    testing::WorldTest::TearDown();
  }
  Worker* Make(Node* parent = nullptr) { return Node::Create("w", parent)->AddComponent<Worker>(log, alive); }

  std::vector<std::string> log;
  int alive = 0;
};

TEST_F(OwnerRuleTest, ADestroyedComponentsCoroutinesGoOnOrStopAsWrittenAndItsStorageGoesLast) {
  Worker* w = Make();
  Ref<Worker> ref(w);
  Task<int> release = w->ReleaseAfterFrame();
  Task<void> stop = w->StopWhenGone();
  Task<int> awaiter = AwaitOther(release, log);
  Object::DestroyImmediate(w->GetNode());
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(alive, 1);  // kept for its coroutines
  MainLoop::Tick(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"release destroyed=1 node=0", "awaiter got 1", "stopped"}));
  EXPECT_EQ(awaiter.Result(), 1);
  EXPECT_TRUE(stop.IsCompletedSuccessfully());
  EXPECT_EQ(alive, 0);
}

TEST_F(OwnerRuleTest, ALivingComponentIsUntouchedAndFreedAtOnceWhenNothingRuns) {
  Worker* w = Make();
  Task<void> stop = w->StopWhenGone();
  MainLoop::Tick(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"went on"}));
  Object::DestroyImmediate(w);
  EXPECT_EQ(alive, 0);
}

TEST_F(OwnerRuleTest, CatchBlocksAndScopeCleanupsRunAgainstLiveStorage) {
  Worker* w = Make();
  Task<void> caught = w->CatchInDeadObject();
  Task<void> forever = w->WaitForever();
  Object::Destroy(w);
  World::FlushDestroys();
  MainLoop::Tick(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"caught"}));
  EXPECT_EQ(alive, 1);  // still waiting on its gate
  MainLoop::Reset();    // the wait is freed: its cleanup runs, then the storage goes
  EXPECT_EQ(log, (std::vector<std::string>{"caught", "cleanup steps=1"}));
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(forever.IsCompleted());
}

TEST_F(OwnerRuleTest, ComponentsBelowADestroyedNodeAndAWorldResetKeepTheirStorageToo) {
  Node* root = Node::Create("root");
  Worker* child = Make(Node::Create("mid", root));
  Task<int> release = child->ReleaseAfterFrame();
  Object::DestroyImmediate(root);
  EXPECT_EQ(alive, 1);
  MainLoop::Tick(0.0);
  EXPECT_EQ(release.Result(), 1);
  EXPECT_EQ(alive, 0);

  Worker* w = Make();
  Task<int> again = w->ReleaseAfterFrame();
  World::Reset();
  EXPECT_EQ(alive, 1);
  MainLoop::Tick(0.0);
  EXPECT_EQ(again.Result(), 1);
  EXPECT_EQ(alive, 0);
}

// A wait on another object's task completes for the living awaiter even when that object's
// host is destroyed meanwhile.
TEST_F(OwnerRuleTest, AWaitOnATaskOfADestroyedHostCompletesForItsAwaiter) {
  Worker* host = Make();
  Worker* waiter = Make();
  auto waitOn = [](Worker& self, Task<int> t) -> Task<int> {
    int v = co_await t;
    self.log.push_back("living awaiter got " + std::to_string(v));
    co_return v;
  };
  Task<int> got = waitOn(*waiter, host->ReleaseAfterFrame());
  Object::DestroyImmediate(host->GetNode());
  MainLoop::Tick(0.0);
  EXPECT_EQ(got.Result(), 1);
  EXPECT_EQ(log.back(), "living awaiter got 1");
  EXPECT_EQ(alive, 1);  // the waiter lives on
  Object::DestroyImmediate(waiter->GetNode());
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine
