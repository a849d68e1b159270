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

// A result type without a default value.
struct Handle {
  explicit Handle(int v) : value(v) {}
  int value;
};

// A component with member coroutines that log what they see after each wait.
class Worker : public Component {
 public:
  explicit Worker(std::vector<std::string>& log, int& alive) : log(log), alive(alive) { ++alive; }
  ~Worker() override { --alive; }

  std::vector<std::string>& log;
  int& alive;
  int steps = 0;
  TaskCompletionSource<int> gate;

  // A step after the wait, and a scope cleanup that touches the object.
  Task<int> StepAfterFrame() {
    struct Cleanup {
      Worker* w;
      ~Cleanup() { w->log.push_back("cleanup destroyed=" + std::string(w->IsDestroyed() ? "1" : "0")); }
    } cleanup{this};
    co_await NextFrame();
    log.push_back("went on");
    co_return 7;
  }

  // Goes on after its object is destroyed, as a release step does, then waits again.
  Task<int> ReleaseAfterFrame() {
    co_await EvenIfOwnerGone(NextFrame());
    ++steps;
    log.push_back(std::string("release destroyed=") + (IsDestroyed() ? "1" : "0") +
                  " node=" + (GetNode() ? "1" : "0"));
    co_await gate.GetTask();  // the owner is gone already: ends here, without waiting
    log.push_back("never");
    co_return steps;
  }

  Task<Handle> MakeHandle() {
    co_await NextFrame();
    co_return Handle(1);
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

  // Catches the cancellation of a guarded wait marked to go on and still writes to its object;
  // the next wait ends it.
  Task<void> CatchInDeadObject() {
    try {
      co_await EvenIfOwnerGone(NextFrame({}, LivenessGuard([this] { return !IsDestroyed(); })));
      log.push_back("resumed");
    } catch (const OperationCanceledException&) {
      ++steps;
      log.push_back("caught");
    }
    co_await Yield();
    log.push_back("never");
  }

  // A plain wait that fails once the object is gone ends the coroutine all the same.
  Task<void> CatchPlainWait() {
    try {
      co_await NextFrame({}, LivenessGuard([this] { return !IsDestroyed(); }));
    } catch (const OperationCanceledException&) {
      log.push_back("caught plain");
    }
  }
};

Task<int> AwaitOther(Task<int> task, std::vector<std::string>& log) {
  int v = co_await task;
  log.push_back("awaiter got " + std::to_string(v));
  co_return v;
}

Task<int> WaitOn(Worker& self, Task<int> t) {
  int v = co_await t;
  self.log.push_back("living awaiter got " + std::to_string(v));
  co_return v;
}

Task<void> Owned(Worker& self) {
  co_await NextFrame();
  self.log.push_back("owned went on");
}

class OwnerRuleTest : public testing::WorldTest {
 protected:
  void TearDown() override {
    MainLoop::Reset();
    testing::WorldTest::TearDown();
  }
  Worker* Make(Node* parent = nullptr) { return Node::Create("w", parent)->AddComponent<Worker>(log, alive); }

  std::vector<std::string> log;
  int alive = 0;
};

TEST_F(OwnerRuleTest, ADestroyedComponentsCoroutineEndsAtItsNextWaitAndItsTaskCompletes) {
  Worker* w = Make();
  Ref<Worker> ref(w);
  Task<int> step = w->StepAfterFrame();
  Task<int> awaiter = AwaitOther(step, log);
  Task<Handle> handle = w->MakeHandle();
  Object::DestroyImmediate(w->GetNode());
  EXPECT_FALSE(ref.IsAlive());
  EXPECT_EQ(alive, 1);  // kept for its coroutines
  MainLoop::Tick(0.0);
  // The wait does not return: its scope cleanups run against live storage, the task completes
  // with a default value (canceled without one) and whoever awaits it goes on.
  EXPECT_EQ(log, (std::vector<std::string>{"cleanup destroyed=1", "awaiter got 0"}));
  EXPECT_EQ(step.Result(), 0);
  EXPECT_TRUE(handle.IsCanceled());
  EXPECT_EQ(alive, 0);
}

TEST_F(OwnerRuleTest, ALivingComponentIsUntouchedAndFreedAtOnceWhenNothingRuns) {
  Worker* w = Make();
  Task<int> step = w->StepAfterFrame();
  MainLoop::Tick(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"went on", "cleanup destroyed=0"}));
  EXPECT_EQ(step.Result(), 7);
  Object::DestroyImmediate(w);
  EXPECT_EQ(alive, 0);
}

TEST_F(OwnerRuleTest, AWaitMarkedToGoOnReturnsAfterTheOwnerIsGoneAndTheNextWaitEndsAtOnce) {
  Worker* w = Make();
  Task<int> release = w->ReleaseAfterFrame();
  Object::DestroyImmediate(w->GetNode());
  MainLoop::Tick(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"release destroyed=1 node=0"}));
  EXPECT_EQ(release.Result(), 0);
  EXPECT_EQ(alive, 0);
}

TEST_F(OwnerRuleTest, CatchBlocksAndScopeCleanupsRunAgainstLiveStorage) {
  Worker* w = Make();
  Task<void> caught = w->CatchInDeadObject();
  Task<void> plain = w->CatchPlainWait();
  Task<void> forever = w->WaitForever();
  Object::Destroy(w);
  World::FlushDestroys();
  MainLoop::Tick(0.0);
  EXPECT_EQ(log, (std::vector<std::string>{"caught"}));
  EXPECT_TRUE(caught.IsCompletedSuccessfully());
  EXPECT_TRUE(plain.IsCompletedSuccessfully());
  EXPECT_EQ(alive, 1);  // still waiting on its gate
  MainLoop::Reset();    // the wait is freed: its cleanup runs, then the storage goes
  EXPECT_EQ(log, (std::vector<std::string>{"caught", "cleanup steps=1"}));
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(forever.IsCompleted());
}

TEST_F(OwnerRuleTest, ComponentsBelowADestroyedNodeAndAWorldResetEndTheirCoroutinesToo) {
  Node* root = Node::Create("root");
  Worker* child = Make(Node::Create("mid", root));
  Task<int> step = child->StepAfterFrame();
  Object::DestroyImmediate(root);
  EXPECT_EQ(alive, 1);
  MainLoop::Tick(0.0);
  EXPECT_EQ(step.Result(), 0);
  EXPECT_EQ(alive, 0);

  Worker* w = Make();
  Task<int> again = w->StepAfterFrame();
  World::Reset();
  EXPECT_EQ(alive, 1);
  MainLoop::Tick(0.0);
  EXPECT_EQ(again.Result(), 0);
  EXPECT_EQ(alive, 0);
}

// A free coroutine whose first parameter is the object belongs to it, a lambda goes on; a wait on
// a task of a destroyed host completes for its living awaiter.
TEST_F(OwnerRuleTest, FreeCoroutinesBelongToTheObjectTheyTakeFirst) {
  Worker* host = Make();
  Worker* waiter = Make();
  auto other = [](std::vector<std::string>& log) -> Task<void> {
    co_await NextFrame();
    log.push_back("other went on");
  };
  Task<int> got = WaitOn(*waiter, host->StepAfterFrame());
  Task<void> a = Owned(*host);
  Task<void> b = other(log);
  Object::DestroyImmediate(host->GetNode());
  MainLoop::Tick(0.0);
  EXPECT_EQ(got.Result(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"cleanup destroyed=1", "living awaiter got 0",
                                           "other went on"}));
  EXPECT_EQ(alive, 1);  // the waiter lives on
  Object::DestroyImmediate(waiter->GetNode());
  EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace engine
