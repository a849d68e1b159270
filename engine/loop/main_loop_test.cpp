/*
 * Checks the frame loop and its clock by subscribing or posting small callbacks, calling Tick and
 * comparing what the callbacks recorded. A Tick runs everything on the calling thread, so once it
 * returns the results can be read without waiting. Most cases pass a step of 0, since they concern
 * order and lifetime, not time. The threaded cases only post from other threads; subscribing,
 * ticking and resetting stay on the test's own thread.
 */
#include "engine/loop/main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/loop/time.h"

namespace engine {
namespace {

class MainLoopTest : public ::testing::Test {
 protected:
};

TEST_F(MainLoopTest, RunsPhasesInOrderAndSubscribersByOrderThenSubscriptionTime) {
  std::vector<std::string> log;
  auto add = [&](Phase phase, int order, std::string name) {
    // The name is captured by value because add's parameter is gone by the time a Tick runs the
    // callback.
    MainLoop::Subscribe(phase, order, [&log, name] { log.push_back(name); });
  };
  // Added in an order unlike the expected one, so the log can match only if phase and order number
  // decide. The two subscribers with order 5 show that a tie falls back to subscription time.
  add(Phase::Cleanup, 0, "cleanup");
  add(Phase::Update, 5, "update5");
  add(Phase::EndOfFrame, 0, "end");
  add(Phase::Update, -1, "update-1");
  add(Phase::LateUpdate, 0, "late");
  add(Phase::Update, 5, "update5b");
  add(Phase::Input, 0, "input");
  MainLoop::Post([&] { log.push_back("posted"); });

  MainLoop::Tick(0.1);
  EXPECT_EQ(log, (std::vector<std::string>{"posted", "input", "update-1", "update5", "update5b", "late", "end",
                                           "cleanup"}));
  log.clear();
  MainLoop::Tick(0.1);
  EXPECT_EQ(log.front(), "input");  // posted work ran once
}

TEST_F(MainLoopTest, ChangesDuringAPhaseTakeEffectFromTheNextPass) {
  std::vector<std::string> log;
  SubscriptionHandle second;
  // In the first tick this removes the second callback before its turn and adds another, and
  // neither runs in that pass. In the second tick Unsubscribe returns false, so "added" is
  // subscribed only once.
  MainLoop::Subscribe(Phase::Update, 0, [&] {
    log.push_back("first");
    if (MainLoop::Unsubscribe(second)) {
      MainLoop::Subscribe(Phase::Update, 1, [&] { log.push_back("added"); });
    }
  });
  second = MainLoop::Subscribe(Phase::Update, 1, [&] { log.push_back("second"); });

  MainLoop::Tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  MainLoop::Tick(0);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first", "added"}));
  EXPECT_FALSE(MainLoop::Unsubscribe(second));
  EXPECT_FALSE(MainLoop::Unsubscribe({}));
}

TEST_F(MainLoopTest, ScopedSubscriptionUnsubscribesWhenDestroyed) {
  int calls = 0;
  {
    ScopedSubscription outer;
    {
      ScopedSubscription sub(MainLoop::Subscribe(Phase::Update, 0, [&] { ++calls; }));
      MainLoop::Tick(0);
      // The move must leave sub empty, or its destructor at the end of this block would
      // unsubscribe and the next tick would not count.
      outer = std::move(sub);
    }
    MainLoop::Tick(0);
  }
  MainLoop::Tick(0);
  // One call came from the tick in the inner block and one from the tick while outer held the
  // subscription; the third tick found no subscriber.
  EXPECT_EQ(calls, 2);

  // A handle from before a reset does not touch later subscriptions.
  MainLoop::Reset();
  ScopedSubscription stale(MainLoop::Subscribe(Phase::Update, 0, [] {}));
  MainLoop::Reset();
  MainLoop::Subscribe(Phase::Update, 0, [&] { ++calls; });
  // The old handle must not match the new subscription. If ids started over with a reset, this
  // could remove it and calls would stay at 2.
  stale.Reset();
  MainLoop::Tick(0);
  EXPECT_EQ(calls, 3);
}

TEST_F(MainLoopTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  base::LogCapture capture;
  int after = 0;
  MainLoop::Subscribe(Phase::Update, 0, [] { throw std::runtime_error("boom"); });
  MainLoop::Subscribe(Phase::Update, 1, [&] { ++after; });
  // Posted work runs in Input, so this throws before the Update subscriber does, and the frame has
  // to survive both exceptions for after to reach 1.
  MainLoop::Post([] { throw std::runtime_error("posted boom"); });
  MainLoop::Tick(0);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(capture.Contains(base::Level::kError, "boom"));
  EXPECT_TRUE(capture.Contains(base::Level::kError, "posted boom"));
}

TEST_F(MainLoopTest, WorkPostedFromOtherThreadsRunsOnTheMainThreadInPostingOrder) {
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  std::vector<std::vector<int>> seen(kThreads);
  // Needs no lock, nor does seen: both are touched only by posted work, which runs on this thread
  // inside Tick.
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        MainLoop::Post([&, t, i] {
          allOnMain = allOnMain && MainLoop::IsMainThread() && MainLoop::CurrentPhase() == Phase::Input;
          seen[t].push_back(i);
        });
      }
    });
  }
  // Joining first means all 4 * 500 = 2000 items are queued, so a single Tick has to run them all.
  for (auto& th : threads) th.join();
  MainLoop::Tick(0);
  EXPECT_TRUE(allOnMain);
  for (int t = 0; t < kThreads; ++t) {
    // Order is checked within each thread only, as the threads may interleave freely. The ASSERT
    // stops the test before a short list is indexed past its end.
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seen[t][i], i);
  }
}

// A thread keeps posting while the loop is reset: every post reaches a live loop, and work
// meant for the generation before a reset is dropped, never run by the next.
TEST_F(MainLoopTest, ResetWhileAnotherThreadPostsDropsWorkOfTheOldGeneration) {
  std::uint64_t before = MainLoop::Generation();
  std::atomic<bool> stop{false};
  std::atomic<int> ran{0};
  std::thread poster([&] {
    while (!stop) MainLoop::Post([&] { ran++; });
  });
  for (int i = 0; i < 50; ++i) {
    MainLoop::Reset();
    MainLoop::Tick(0);
  }
  stop = true;
  poster.join();
  EXPECT_GT(MainLoop::Generation(), before);

  std::uint64_t generation = MainLoop::Generation();
  bool stale = false, current = false;
  // Accepted, as the generation is current, but the Reset drops it from the queue. The second
  // PostTo with the same number is refused outright.
  EXPECT_TRUE(MainLoop::PostTo(generation, [&] { stale = true; }));
  MainLoop::Reset();
  EXPECT_FALSE(MainLoop::PostTo(generation, [&] { stale = true; }));
  EXPECT_TRUE(MainLoop::PostTo(MainLoop::Generation(), [&] { current = true; }));
  MainLoop::Tick(0);
  EXPECT_FALSE(stale);
  EXPECT_TRUE(current);
}

TEST_F(MainLoopTest, VirtualClockAdvancesByTheGivenStepAndTheTimeScale) {
  EXPECT_EQ(Time::frameCount(), 0);
  MainLoop::Tick(0.5);
  Time::SetTimeScale(2.0f);
  std::int64_t frameSeen = -1;
  MainLoop::Subscribe(Phase::Update, 0, [&] { frameSeen = Time::frameCount(); });
  MainLoop::Tick(0.25);

  EXPECT_EQ(frameSeen, 2);
  EXPECT_EQ(Time::frameCount(), 2);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  // Scaled time is 0.5 * 1 + 0.25 * 2 = 1.0, since the new scale applies only from the next tick;
  // unscaled time is 0.5 + 0.25 = 0.75.
  EXPECT_DOUBLE_EQ(Time::timeAsDouble(), 1.0);
  EXPECT_DOUBLE_EQ(Time::unscaledTimeAsDouble(), 0.75);
  EXPECT_DOUBLE_EQ(Time::realtimeSinceStartupAsDouble(), 0.75);

  Time::SetTimeScale(1e30f);  // saturates rather than overflowing
  // 1e12 seconds are 1e21 nanoseconds, beyond the roughly 9.2e18 a 64-bit count can hold, even
  // before scaling.
  MainLoop::Tick(1e12);
  EXPECT_GT(Time::timeAsDouble(), 1e9);
  Time::SetTimeScale(2.0f);

  EXPECT_THROW(Time::SetTimeScale(-1.0f), std::invalid_argument);
  EXPECT_THROW(MainLoop::Tick(-0.1), std::invalid_argument);
  EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
  // Three ticks were accepted; the refused one must not count as a frame.
  EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(MainLoopTest, RealClockIgnoresTheGivenStep) {
  Time::UseRealClock(true);
  MainLoop::Tick(1000.0);
  // A loose bound: far below the 1000 seconds passed in, yet wide enough for a slow machine.
  EXPECT_LT(Time::unscaledDeltaTime(), 100.0f);
  EXPECT_GE(Time::realtimeSinceStartupAsDouble(), Time::unscaledTimeAsDouble());
}

TEST_F(MainLoopTest, TickAndResetAreRefusedDuringATick) {
  MainLoop::Subscribe(Phase::Update, 0, [] {
    EXPECT_TRUE(MainLoop::InTick());
    // EXPECT_THROW catches the exception inside the callback, so the outer Tick carries on as
    // usual.
    EXPECT_THROW(MainLoop::Tick(0), std::logic_error);
    EXPECT_THROW(MainLoop::Reset(), std::logic_error);
  });
  MainLoop::Tick(0);
  EXPECT_FALSE(MainLoop::InTick());
}

}  // namespace
}  // namespace engine
