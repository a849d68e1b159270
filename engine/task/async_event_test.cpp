/*
 * Tests that completing an event resumes the tasks waiting at that moment, once and in order, and
 * that destroying it frees them unresumed. The tasks start running when called, so a waiter is
 * registered as soon as its function returns. A shared log records the order of resumption, and
 * the `live` counter, kept by Tracker objects inside the coroutines, shows whether their frames
 * are gone.
 */
#include "engine/task/async_event.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/loop/main_loop.h"
#include "engine/task/awaiters.h"
#include "engine/task/task_test_support.h"
#include "engine/task/when_all.h"

namespace engine {
namespace {

class AsyncEventTest : public ::testing::Test {
 protected:
};

using testing::Tracker;

Task<void> AwaitTwice(AsyncEvent& event, std::vector<int>& log, int tag) {
  co_await event;
  log.push_back(tag);
  // Reached while the first Complete is still resuming waiters. Complete swaps in a new source
  // beforehand, so this await belongs to the next call and can't be satisfied by the current one.
  co_await event;
  log.push_back(tag + 10);
}

TEST_F(AsyncEventTest, EachCompleteResumesTheWaitersRegisteredBefore) {
  AsyncEvent event;
  std::vector<int> log;
  auto a = AwaitTwice(event, log, 1);
  auto b = AwaitTwice(event, log, 2);
  event.Complete();
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  event.Complete();
  EXPECT_EQ(log, (std::vector<int>{1, 2, 11, 12}));
  EXPECT_TRUE(a.IsCompleted() && b.IsCompleted());
}

// A waiting task and the task that awaits it: when the waiter finishes it hands over to its
// parent, which is where a lost hand-over would show.
Task<int> Waiter(AsyncEvent& event, int& live, int tag) {
  Tracker t(live);
  co_await event;
  co_return tag;
}

Task<void> Parent(AsyncEvent& event, std::vector<int>& log, int& live, int tag) {
  Tracker t(live);
  log.push_back(co_await Waiter(event, live, tag));
}

Task<void> CompleteNextFrame(AsyncEvent& event) {
  co_await NextFrame();
  event.Complete();
}

enum class CompletedBy { LoopResumedCoroutine, OrdinaryCall, PostFromAnotherThread };

TEST_F(AsyncEventTest, EveryWaiterRunsOnceInOrderWhoeverCompletes) {
  for (int waiters : {2, 100}) {
    for (CompletedBy by : {CompletedBy::LoopResumedCoroutine, CompletedBy::OrdinaryCall,
                           CompletedBy::PostFromAnotherThread}) {
      SCOPED_TRACE(std::to_string(waiters) + " waiters, way " + std::to_string(static_cast<int>(by)));
      MainLoop::Reset();
      int live = 0;
      std::vector<int> log;
      {
        AsyncEvent event;
        std::vector<Task<void>> parents;
        for (int i = 0; i < waiters; ++i) parents.push_back(Parent(event, log, live, i));
        // Each parent and its nested waiter holds one Tracker, so 2 waiters give 4.
        EXPECT_EQ(live, 2 * waiters);
        switch (by) {
          case CompletedBy::LoopResumedCoroutine:
            Forget(CompleteNextFrame(event));
            MainLoop::Tick(0.0);
            break;
          case CompletedBy::OrdinaryCall:
            event.Complete();
            break;
          case CompletedBy::PostFromAnotherThread:
            // The join ensures the post is queued before Tick runs. Only the posting happens on
            // the other thread; Complete itself runs from the loop.
            std::thread([&] { MainLoop::Post([&] { event.Complete(); }); }).join();
            MainLoop::Tick(0.0);
            break;
        }
        for (const auto& p : parents) EXPECT_TRUE(p.IsCompletedSuccessfully());
      }
      std::vector<int> expected;
      for (int i = 0; i < waiters; ++i) expected.push_back(i);
      // Comparing the whole log catches a waiter that is skipped, resumed twice or out of order.
      EXPECT_EQ(log, expected);
      EXPECT_EQ(live, 0);
    }
  }
}

TEST_F(AsyncEventTest, WaitersOfADestroyedEventAreFreedNotResumed) {
  int live = 0;
  std::vector<int> log;
  // Declared outside the block so that the task handle outlives the event; the frames must go
  // although this handle still exists.
  Task<void> parent;
  {
    AsyncEvent event;
    parent = Parent(event, log, live, 1);
    EXPECT_EQ(live, 2);
  }
  // Gives a wrongly scheduled resumption the chance to run and show up in the log.
  MainLoop::Tick(0.0);
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(parent.IsCompleted());
}

}  // namespace
}  // namespace engine
