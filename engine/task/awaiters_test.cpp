/*
 * Coroutines are started by hand, the main loop is ticked in fixed steps, and what they recorded
 * is compared with the expected outcome. Tasks start eagerly, so everything up to the first real
 * suspension has run before the first tick. WaitAndStamp serves the timing tests and
 * CancellableDelay the cancellation and guard tests; both write through references to locals of
 * the test. The last test checks that a loop reset destroys waiting frames.
 */
#include "engine/task/awaiters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "engine/task/task.h"

namespace engine {
namespace {

class AwaitersTest : public ::testing::Test {
 protected:
};

struct Stamp {
  std::int64_t frame;
  Phase phase;
  bool operator==(const Stamp&) const = default;
};

using MakeWait = std::function<FrameAwaiter()>;

// The callable is taken by value so that it lives in the coroutine frame and can be called again
// after a suspension; the output vector is only referenced and must outlive the coroutine.
Task<void> WaitAndStamp(MakeWait make, std::vector<Stamp>& out, int times) {
  for (int i = 0; i < times; ++i) {
    co_await make();
    out.push_back({Time::frameCount(), MainLoop::CurrentPhase()});
  }
}

TEST_F(AwaitersTest, EachWaitResumesWhereItIsDocumented) {
  struct Case {
    const char* name;
    MakeWait make;
    std::optional<Phase> startIn;  // empty: started before the first tick
    int times;
    std::vector<Stamp> expected;
  };
  // Ticks are 100 ms, so Delay(250) started before the first one is still short at 200 ms and ends
  // in frame 3. A second Yield starts inside the pass that resumed the first, so it lands one
  // frame later.
  const std::vector<Case> cases = {
      {"yield before the task pass", [] { return Yield(); }, Phase::Update, 2,
       {{1, Phase::Update}, {2, Phase::Update}}},
      {"yield after the task pass", [] { return Yield(); }, Phase::LateUpdate, 1, {{2, Phase::Update}}},
      {"next frame", [] { return NextFrame(); }, Phase::Update, 2, {{2, Phase::Update}, {3, Phase::Update}}},
      {"next frame between ticks", [] { return NextFrame(); }, std::nullopt, 1, {{1, Phase::Update}}},
      {"end of frame", [] { return EndOfFrame(); }, Phase::EndOfFrame, 2,
       {{1, Phase::EndOfFrame}, {2, Phase::EndOfFrame}}},
      {"end of frame from cleanup", [] { return EndOfFrame(); }, Phase::Cleanup, 1, {{2, Phase::EndOfFrame}}},
      {"delay", [] { return Delay(250); }, std::nullopt, 1, {{3, Phase::Update}}},
      {"real-time delay", [] { return DelayRealtime(std::chrono::milliseconds(200)); }, Phase::Input, 1,
       {{3, Phase::Update}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainLoop::Reset();
    std::vector<Stamp> got;
    Task<void> task;
    if (c.startIn) {
      MainLoop::Subscribe(*c.startIn, 0, [&] {
        // The handler runs on each tick; the validity test keeps it from starting a second
        // coroutine.
        if (!task.IsValid()) task = WaitAndStamp(c.make, got, c.times);
      });
    } else {
      task = WaitAndStamp(c.make, got, c.times);
    }
    for (int i = 0; i < 4; ++i) MainLoop::Tick(0.1);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
  }
}

TEST_F(AwaitersTest, DelaysFollowGameOrRealTime) {
  // At scale 0.5 a 100 ms tick adds 50 ms of game time, so 250 ms take five ticks; in real time
  // the third tick, at 300 ms, is enough.
  Time::SetTimeScale(0.5f);
  std::vector<Stamp> game;
  std::vector<Stamp> real;
  Task<void> g = WaitAndStamp([] { return Delay(250); }, game, 1);
  Task<void> r = WaitAndStamp([] { return DelayRealtime(250); }, real, 1);
  Task<void> now = WaitAndStamp([] { return Delay(0); }, game, 1);
  EXPECT_TRUE(now.IsCompleted());  // no wait at all
  for (int i = 0; i < 5; ++i) MainLoop::Tick(0.1);
  EXPECT_EQ(real, (std::vector<Stamp>{{3, Phase::Update}}));
  // The first stamp comes from Delay(0), which went on inline before any tick.
  EXPECT_EQ(game, (std::vector<Stamp>{{0, Phase::Input}, {5, Phase::Update}}));

  Time::SetTimeScale(0.0f);
  std::vector<Stamp> stopped;
  Task<void> s = WaitAndStamp([] { return Delay(1); }, stopped, 1);
  for (int i = 0; i < 3; ++i) MainLoop::Tick(0.1);
  EXPECT_FALSE(s.IsCompleted());
}

TEST_F(AwaitersTest, ConditionsAreTestedAtOnceThenOncePerFrame) {
  int tests = 0;
  int value = 0;
  auto wait = [](std::function<bool()> cond) -> Task<void> { co_await WaitUntil(std::move(cond)); };
  Task<void> t = wait([&] {
    ++tests;
    return value >= 2;
  });
  EXPECT_EQ(tests, 1);
  // Input runs before the task pass, so value is 1 at the second test and 2 at the third, which
  // ends the wait.
  MainLoop::Subscribe(Phase::Input, 0, [&] { ++value; });
  MainLoop::Tick(0);
  EXPECT_FALSE(t.IsCompleted());
  MainLoop::Tick(0);
  EXPECT_TRUE(t.IsCompleted());
  EXPECT_EQ(tests, 3);

  auto waitWhile = [](std::function<bool()> cond) -> Task<void> { co_await WaitWhile(std::move(cond)); };
  EXPECT_TRUE(waitWhile([] { return false; }).IsCompletedSuccessfully());
  int calls = 0;
  // The first call, made when the wait starts, keeps it waiting; the second, in the next tick,
  // throws into the task.
  Task<void> failing = waitWhile([&]() -> bool {
    if (++calls == 2) throw std::runtime_error("condition failed");
    return true;
  });
  MainLoop::Tick(0);
  ASSERT_TRUE(failing.IsFaulted());
  EXPECT_THROW(failing.Result(), std::runtime_error);
}

Task<void> CancellableDelay(CancellationToken token, LivenessGuard guard, bool& resumedNormally) {
  co_await Delay(1000, token, guard);
  resumedNormally = true;
}

TEST_F(AwaitersTest, CancellingATokenResumesTheWaiterAtOnceWithCancellation) {
  CancellationTokenSource cts;
  bool resumed = false;
  Task<void> t = CancellableDelay(cts.Token(), {}, resumed);
  MainLoop::Tick(0.1);
  EXPECT_FALSE(t.IsCompleted());
  cts.Cancel();
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_FALSE(resumed);
  // Two seconds exceed the 1000 ms delay, so a wait still registered would come due here.
  MainLoop::Tick(2.0);  // nothing left in the loop for it

  Task<void> already = CancellableDelay(cts.Token(), {}, resumed);
  EXPECT_TRUE(already.IsCanceled());
}

TEST_F(AwaitersTest, ADeadGuardCancelsTheWaitInsteadOfResumingIt) {
  bool resumed = false;
  auto owner = std::make_shared<int>(1);
  Task<void> t = CancellableDelay({}, owner, resumed);
  MainLoop::Tick(0.1);
  EXPECT_FALSE(t.IsCompleted());
  // Only 100 of the 1000 ms have passed, so the completion below must come from the guard, which
  // holds the owner weakly.
  owner.reset();
  MainLoop::Tick(0.1);
  EXPECT_TRUE(t.IsCanceled());
  EXPECT_FALSE(resumed);

  bool alive = false;
  Task<void> dead = CancellableDelay({}, LivenessGuard([&] { return alive; }), resumed);
  EXPECT_TRUE(dead.IsCanceled());
}

TEST_F(AwaitersTest, ResettingTheLoopFreesPendingWaitersWithoutResumingThem) {
  auto frameData = std::make_shared<int>(0);
  std::weak_ptr<int> seen = frameData;
  bool resumed = false;
  auto waiter = [](std::shared_ptr<int> held, bool& resumed) -> Task<void> {
    co_await NextFrame();
    resumed = held != nullptr;
  };
  // The moved pointer now lives only in the coroutine frame, so seen expires when that frame is
  // destroyed.
  Task<void> t = waiter(std::move(frameData), resumed);
  Task<void> e = waiter(std::make_shared<int>(0), resumed);
  EXPECT_FALSE(seen.expired());
  MainLoop::Reset();
  EXPECT_TRUE(seen.expired());
  EXPECT_FALSE(resumed);
  EXPECT_FALSE(t.IsCompleted());
}

}  // namespace
}  // namespace engine
