/*
 * Drives the task type through its public calls and checks where a coroutine stops, what resumes
 * it and when its frame goes away. Most tests park coroutines on a completion source or on the
 * next frame, then end the source or tick the main loop and look at what ran. Setting a source on
 * the main thread resumes its awaiters inside that call; setting it from another thread leaves
 * them parked until a tick. Trackers held as coroutine locals count into a test's integer, which
 * falls to zero once the bodies have ended or their frames were destroyed.
 */
#include "engine/task/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/log.h"
#include "engine/loop/main_loop.h"
#include "engine/task/awaiters.h"
#include "engine/task/frame_pool.h"
#include "engine/task/progress.h"
#include "engine/task/task_test_support.h"
#include "engine/task/when_all.h"

namespace engine {
namespace {

// Holds no state. Tests keep their sources, counters and logs as locals and hand many of them to
// coroutines by reference, so such a local must outlive the coroutines that use it.
class TaskTest : public ::testing::Test {
 protected:
};

using testing::Tracker;

// Never suspends, so the returned task is already finished: 21 gives 42.
Task<int> Immediate(int v) { co_return v * 2; }

// The source is taken by value and lives in the coroutine frame, while the log is a reference that
// must stay valid until the coroutine ends.
Task<int> AwaitSource(TaskCompletionSource<int> source, std::vector<std::string>& log) {
  log.push_back("before");
  int v = co_await source.GetTask();
  log.push_back("after " + std::to_string(v));
  co_return v + 1;
}

TEST_F(TaskTest, StartsAtOnceAndRunsToItsFirstSuspension) {
  Task<int> done = Immediate(21);
  ASSERT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_EQ(done.Result(), 42);

  std::vector<std::string> log;
  TaskCompletionSource<int> source;
  Task<int> waiting = AwaitSource(source, log);
  EXPECT_EQ(log, (std::vector<std::string>{"before"}));
  EXPECT_FALSE(waiting.IsCompleted());
  // Asking for the result too early throws instead of blocking. Blocking here would hang, because
  // this same thread sets the source below.
  EXPECT_THROW(waiting.Result(), std::logic_error);

  source.SetResult(7);  // resumes the awaiter inline
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after 7"}));
  EXPECT_EQ(waiting.Result(), 8);
}

TEST_F(TaskTest, AwaitingAFinishedTaskGoesOnInline) {
  auto outer = []() -> Task<int> {
    Task<int> inner = Immediate(1);
    int a = co_await inner;
    int b = co_await inner;  // a finished task can be awaited again
    int c = co_await TaskFromResult(10);
    co_return a + b + c;
  };
  Task<int> t = outer();
  ASSERT_TRUE(t.IsCompleted());
  // Both awaits of the inner task give 2, and the ready-made task gives 10: 2 + 2 + 10 = 14.
  EXPECT_EQ(t.Result(), 14);
}

Task<void> Throws() {
  throw std::runtime_error("inner failure");
  // Never reached, but it makes the function a coroutine. Without it the throw would leave the
  // call itself instead of being stored in the returned task.
  co_return;
}

TEST_F(TaskTest, ExceptionsReachTheAwaiter) {
  TaskCompletionSource<int> source;
  auto outer = [](TaskCompletionSource<int> s) -> Task<std::string> {
    std::string first;
    try {
      co_await Throws();
    } catch (const std::runtime_error& e) {
      first = e.what();
    }
    int v = co_await s.GetTask();  // rethrows the source's exception
    co_return first + std::to_string(v);
  };
  Task<std::string> t = outer(source);
  EXPECT_FALSE(t.IsCompleted());
  source.SetException(std::make_exception_ptr(std::logic_error("late failure")));
  ASSERT_TRUE(t.IsFaulted());
  EXPECT_THROW(t.Result(), std::logic_error);
  // The call returns normally here; the exception stays inside the task until someone awaits it or
  // asks for its result.
  EXPECT_TRUE(Throws().IsFaulted());
}

TEST_F(TaskTest, CompletionSourceSetsOnceAndResumesEveryAwaiter) {
  TaskCompletionSource<int> source;
  std::vector<int> got;
  auto waiter = [](Task<int> t, std::vector<int>& out, int tag) -> Task<void> {
    int v = co_await t;
    out.push_back(tag * 100 + v);
  };
  Task<void> a = waiter(source.GetTask(), got, 1);
  Task<void> b = waiter(source.GetTask(), got, 2);
  Task<void> c = waiter(source.GetTask(), got, 3);
  EXPECT_TRUE(source.TrySetResult(5));
  EXPECT_FALSE(source.TrySetResult(6));
  EXPECT_FALSE(source.TrySetCanceled());
  EXPECT_THROW(source.SetResult(7), std::logic_error);
  // Waiters resume in the order they began to wait, and the tag shows which one ran: tag 2 with
  // value 5 gives 205. The refused 6 and 7 leave no trace.
  EXPECT_EQ(got, (std::vector<int>{105, 205, 305}));
  EXPECT_TRUE(a.IsCompleted() && b.IsCompleted() && c.IsCompleted());

  TaskCompletionSource<> canceled;
  // Awaits a finished task, so it appends 400 at once. That is harmless because the list was
  // compared above.
  Task<void> d = waiter(TaskFromResult(0), got, 4);
  canceled.SetCanceled();
  EXPECT_TRUE(canceled.GetTask().IsCanceled());
  EXPECT_THROW(canceled.GetTask().Result(), OperationCanceledException);
  // The null pointer is reported as a bad argument even though this source has already been
  // canceled.
  EXPECT_THROW(canceled.SetException(nullptr), std::invalid_argument);
}

TEST_F(TaskTest, ADroppedCompletionSourceFreesTheWholeWaitingChain) {
  int live = 0;
  bool resumed = false;
  auto leaf = [](Task<int> t, int& live, bool& resumed) -> Task<int> {
    Tracker tracker(live);
    int v = co_await t;
    resumed = true;
    co_return v;
  };
  // Captures by reference, and a coroutine lambda's captures live in the closure, not in the
  // frame. The closure must therefore outlive the coroutines started from it.
  auto middle = [&](Task<int> t) -> Task<int> {
    Tracker tracker(live);
    int v = co_await leaf(t, live, resumed);
    resumed = true;
    co_return v;
  };
  Task<int> top;
  Task<int> late;
  {
    TaskCompletionSource<int> source;
    top = middle(source.GetTask());
    Forget(middle(source.GetTask()));
    // Holding a task does not keep its source alive: the source still counts as dropped at the
    // closing brace, although this handle survives it.
    late = source.GetTask();
    // Two chains of two coroutines, a middle and a leaf each, give four trackers.
    EXPECT_EQ(live, 4);
  }
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(resumed);
  // The handle outlives the frames it stood for and reports an unfinished task, not a fault or a
  // cancellation.
  EXPECT_FALSE(top.IsCompleted());

  // Awaiting a task that can never complete parks the awaiter until the next cleanup pass.
  Task<int> parked = middle(late);
  EXPECT_EQ(live, 2);
  MainLoop::Tick(0);
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(parked.IsCompleted());
}

// A source that outlives the loop (a static, a test's member) never resumes into the next
// loop: its waiters are freed at the reset, and the source stays usable.
TEST_F(TaskTest, ALoopResetFreesTheWaitersOfALivingSource) {
  int live = 0;
  bool resumed = false;
  auto waiter = [](Task<int> t, int& live, bool& resumed) -> Task<int> {
    Tracker tracker(live);
    int v = co_await t;
    resumed = true;
    co_return v;
  };
  TaskCompletionSource<int> source;
  Task<int> first = waiter(source.GetTask(), live, resumed);
  Forget(waiter(source.GetTask(), live, resumed));
  EXPECT_EQ(live, 2);
  // Frees the kept and the forgotten waiter alike, so holding a handle does not protect a
  // suspended frame from a reset.
  MainLoop::Reset();
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(first.IsCompleted());

  Task<int> again = waiter(source.GetTask(), live, resumed);
  // Resumes just the waiter added after the reset. The flag was still false until now, since the
  // two earlier waiters were destroyed without running on.
  source.SetResult(5);
  EXPECT_TRUE(resumed);
  EXPECT_EQ(again.Result(), 5);
  EXPECT_EQ(live, 0);
}

TEST_F(TaskTest, ADroppedTaskKeepsRunningAndFreesItsFrameWhenDone) {
  int live = 0;
  bool finished = false;
  TaskCompletionSource<> source;
  {
    auto run = [](Task<void> t, int& live, bool& finished) -> Task<void> {
      Tracker tracker(live);
      co_await t;
      finished = true;
    };
    // The handle dies at the closing brace while the coroutine is still suspended. The source
    // outside the block is alive, so the frame must stay, unlike when the source itself is
    // dropped.
    Task<void> dropped = run(source.GetTask(), live, finished);
  }
  EXPECT_EQ(live, 1);
  source.SetResult();
  EXPECT_TRUE(finished);
  EXPECT_EQ(live, 0);
}

Task<int> AddOne(Task<int> previous) {
  int v = co_await previous;
  co_return v + 1;
}

// Each link awaits the one before; finishing or dropping the source at the far end must run
// through the whole chain without nesting on the stack.
TEST_F(TaskTest, LongChainsCompleteAndUnwindWithoutDeepRecursion) {
  constexpr int kLinks = 200000;
  TaskCompletionSource<int> source;
  Task<int> chain = source.GetTask();
  // Each new link takes the previous task as its parameter, so the frames hold the chain together
  // and the test keeps just the far end.
  for (int i = 0; i < kLinks; ++i) chain = AddOne(chain);
  source.SetResult(0);
  ASSERT_TRUE(chain.IsCompleted());
  // The first link turns 0 into 1 and each later one adds one more, so the end value equals the
  // number of links and shows that none was skipped.
  EXPECT_EQ(chain.Result(), kLinks);

  int live = 0;
  auto link = [](Task<int> previous, int& live) -> Task<int> {
    Tracker tracker(live);
    int v = co_await previous;
    co_return v;
  };
  Task<int> dropped;
  {
    TaskCompletionSource<int> lost;
    dropped = lost.GetTask();
    // The variable moves on to the newest link each round. When the source goes at the closing
    // brace, all 200,000 suspended frames must be released from there, which would exhaust the
    // stack if each release nested in the one before.
    for (int i = 0; i < kLinks; ++i) dropped = link(dropped, live);
  }
  EXPECT_EQ(live, 0);
  EXPECT_FALSE(dropped.IsCompleted());
}

// A completion made inside a resumed coroutine runs the awaiting chain before it returns, as a
// direct hand-over would.
TEST_F(TaskTest, CompletionInsideAResumedCoroutineRunsTheChainBeforeReturning) {
  TaskCompletionSource<int> source;
  auto chain = [](Task<int> t) -> Task<int> {
    int v = co_await AddOne(t);
    co_return v;
  };
  auto driver = [](TaskCompletionSource<int> s, Task<int> (*chain)(Task<int>)) -> Task<bool> {
    // Makes the loop resume the driver, so the completion below happens inside a resumed coroutine
    // and not inside a plain first call.
    co_await NextFrame();
    Task<int> c = chain(s.GetTask());
    // Must run both awaiting coroutines before it returns, because the next line reads the result
    // at once: 1 goes through AddOne and comes out as 2.
    s.SetResult(1);
    co_return c.IsCompleted() && c.Result() == 2;
  };
  // The plus sign turns the captureless lambda into the plain function pointer that the driver
  // takes.
  Task<bool> t = driver(source, +chain);
  MainLoop::Tick(0);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_TRUE(t.Result());
}

TEST_F(TaskTest, ForgetLogsFailuresButNotCancellations) {
  base::LogCapture capture;
  TaskCompletionSource<> later;
  auto failLater = [](Task<void> t) -> Task<void> {
    co_await t;
    throw std::runtime_error("late boom");
  };
  // This task has already failed when it is forgotten, so it is logged at once. The next one is
  // still waiting and is logged when its source is set.
  Forget(Throws());
  Forget(failLater(later.GetTask()));
  Forget(TaskFromCanceled());
  EXPECT_TRUE(capture.Contains(base::Level::kError, "inner failure"));
  EXPECT_FALSE(capture.Contains("late boom"));
  later.SetResult();
  EXPECT_TRUE(capture.Contains(base::Level::kError, "late boom"));
  // Two failures and one cancellation went in; a count of three would mean that the cancellation
  // was logged as an error.
  EXPECT_EQ(capture.Count(base::Level::kError), 2u);
}

TEST_F(TaskTest, ForgottenFailuresGoToTheHookWhenOneIsSet) {
  base::LogCapture capture;
  std::vector<std::string> reported;
  SetForgottenFailureHook([&](std::string_view m) { reported.emplace_back(m); });
  TaskCompletionSource<> later;
  auto failLater = [](Task<void> t) -> Task<void> {
    co_await t;
    throw std::runtime_error("late boom");
  };
  Forget(Throws());
  Forget(failLater(later.GetTask()));
  Forget(TaskFromCanceled());
  later.SetResult();
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_NE(reported[0].find("inner failure"), std::string::npos);
  EXPECT_NE(reported[1].find("late boom"), std::string::npos);
  // A hook that takes the message replaces the error log entry; it does not add to it.
  EXPECT_EQ(capture.Count(base::Level::kError), 0u);

  // A hook that fails itself leaves the message to the log.
  SetForgottenFailureHook([](std::string_view) { throw std::runtime_error("hook down"); });
  Forget(Throws());
  EXPECT_TRUE(capture.Contains(base::Level::kError, "inner failure"));
  // The hook is not tied to this test's scope, so it is cleared here to keep later tests from
  // reporting into it.
  SetForgottenFailureHook(nullptr);
}

// Records its value before each wait and ends during the n-th tick after the call. A negative
// value makes it fail at that point, with the value in the message.
Task<int> Frames(int n, int value, std::vector<int>& trace) {
  for (int i = 0; i < n; ++i) {
    trace.push_back(value);
    co_await NextFrame();
  }
  if (value < 0) throw std::runtime_error("failed " + std::to_string(value));
  co_return value;
}

TEST_F(TaskTest, WhenAllInterleavesMembersAndKeepsTheirOrder) {
  std::vector<int> trace;
  Task<std::vector<int>> all = WhenAll(std::vector<Task<int>>{Frames(2, 1, trace), Frames(1, 2, trace)});
  while (!all.IsCompleted()) MainLoop::Tick(0.016);
  // Both members record once when created, giving 1, 2. The first tick lets member 1 record again
  // while member 2 ends, and the second tick ends member 1.
  EXPECT_EQ(trace, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(all.Result(), (std::vector<int>{1, 2}));
  // An empty list has nothing to wait for and completes without a tick.
  EXPECT_TRUE(WhenAll(std::vector<Task<int>>{}).IsCompletedSuccessfully());
}

TEST_F(TaskTest, WhenAllFailsWithTheFirstFailureAfterAllHaveEnded) {
  std::vector<int> trace;
  Task<int> slow = Frames(3, 3, trace);
  Task<void> all = WhenAll(Frames(2, -2, trace), Frames(1, -1, trace), slow);
  MainLoop::Tick(0);
  MainLoop::Tick(0);
  EXPECT_FALSE(all.IsCompleted());  // both failures are in, the slow member still runs
  MainLoop::Tick(0);
  ASSERT_TRUE(all.IsFaulted());
  EXPECT_TRUE(slow.IsCompletedSuccessfully());
  try {
    all.Result();
  } catch (const std::runtime_error& e) {
    // The member with -1 failed a tick earlier, yet -2 is reported: first means first in argument
    // order, not first in time.
    EXPECT_STREQ(e.what(), "failed -2");
  }
}

TEST_F(TaskTest, WhenAnyGivesTheIndexOfTheFirstToEnd) {
  std::vector<int> trace;
  Task<std::size_t> any = WhenAny(std::vector<Task<int>>{Frames(3, 0, trace), Frames(1, -1, trace)});
  EXPECT_FALSE(any.IsCompleted());
  MainLoop::Tick(0);
  ASSERT_TRUE(any.IsCompleted());
  // The member at index 1 ended by failing. WhenAny still succeeds and gives its index, so a
  // caller has to look at that member to see the failure.
  EXPECT_EQ(any.Result(), 1u);
  // The second member is finished before the call, so the index is ready without a tick.
  EXPECT_EQ(WhenAny(std::vector<Task<int>>{Frames(1, 0, trace), Immediate(1)}).Result(), 1u);
  // Thrown by the call itself, not stored in the returned task, since an empty list has no index
  // to give.
  EXPECT_THROW((void)WhenAny(std::vector<Task<int>>{}), std::invalid_argument);
}

TEST_F(TaskTest, CompletionFromAnotherThreadResumesOnTheMainThread) {
  TaskCompletionSource<std::string> source;
  bool onMain = false;
  auto waiter = [](Task<std::string> t, bool& onMain) -> Task<std::string> {
    std::string s = co_await t;
    onMain = MainLoop::IsMainThread() && MainLoop::CurrentPhase() == Phase::Input;
    co_return s;
  };
  Task<std::string> t = waiter(source.GetTask(), onMain);
  bool first = false;
  // Starts at the opposite of the expected value, so finding it false shows that the second call
  // ran and was refused.
  bool second = true;
  std::thread worker([&] {
    first = source.TrySetResult(std::string("from worker"));
    second = source.TrySetResult(std::string("again"));
  });
  worker.join();
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  // The worker's value has been accepted, but the task does not count as completed until the main
  // thread takes it over in a tick.
  EXPECT_FALSE(t.IsCompleted());
  MainLoop::Tick(0);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), "from worker");
  EXPECT_TRUE(onMain);
}

TEST_F(TaskTest, MoveOnlyResultsCanBeSetFromAnotherThread) {
  TaskCompletionSource<std::unique_ptr<int>> source;
  // The pointer can't be copied, so the value has to be moved all the way from the worker to the
  // main thread.
  std::thread([&] { source.SetResult(std::make_unique<int>(5)); }).join();
  MainLoop::Tick(0);
  ASSERT_TRUE(source.GetTask().IsCompleted());
  EXPECT_EQ(*source.GetTask().Result(), 5);
}

TEST_F(TaskTest, ASourceDroppedOnAnotherThreadFreesItsWaitersOnTheMainThread) {
  int live = 0;
  auto waiter = [](Task<> t, int& live) -> Task<> {
    Tracker tracker(live);
    co_await t;
  };
  Task<> t;
  {
    auto source = std::make_unique<TaskCompletionSource<>>();
    t = waiter(source->GetTask(), live);
    // Moving the source into the thread makes its destructor run there. The lambda is mutable
    // because reset changes the captured pointer.
    std::thread([s = std::move(source)]() mutable { s.reset(); }).join();
  }
  // The waiter's locals must not be destroyed on the worker, so the tracker is still counted until
  // the main loop ticks.
  EXPECT_EQ(live, 1);
  MainLoop::Tick(0);
  EXPECT_EQ(live, 0);
}

TEST_F(TaskTest, ManyTasksThroughTheLoopAreFreed) {
  constexpr int kTasks = 100000;
  int live = 0;
  int done = 0;
  TaskCompletionSource<int> gate;
  auto child = [](Task<int> g, int& live) -> Task<int> {
    Tracker tracker(live);
    int v = co_await g;
    co_await NextFrame();
    co_return v;
  };
  auto parent = [&](Task<int> g) -> Task<void> {
    int v = co_await child(g, live);
    done += v;
  };
  std::vector<Task<void>> tasks;
  tasks.reserve(kTasks);
  for (int i = 0; i < kTasks; ++i) tasks.push_back(parent(gate.GetTask()));
  Task<void> all = WhenAll(std::move(tasks));
  gate.SetResult(1);
  // Setting the gate has already resumed every child inline, and each now waits for the next
  // frame, so all the trackers are still alive. One tick then finishes children, parents and the
  // combined task.
  EXPECT_EQ(live, kTasks);
  MainLoop::Tick(0);
  EXPECT_TRUE(all.IsCompletedSuccessfully());
  EXPECT_EQ(done, kTasks);
  EXPECT_EQ(live, 0);
}

TEST_F(TaskTest, CancellationTokensRunCallbacksOnceInOrder) {
  CancellationTokenSource cts;
  CancellationToken token = cts.Token();
  std::vector<int> calls;
  // Declared ahead of the first callback so that the callback can capture it; it is filled in
  // later, before the cancel.
  CancellationRegistration r3;
  CancellationRegistration r1 = token.Register([&] {
    calls.push_back(1);
    r3.Unregister();  // a callback may unregister a later one
  });
  CancellationRegistration r2 = token.Register([&] { calls.push_back(2); });
  r3 = token.Register([&] { calls.push_back(3); });
  CancellationRegistration r4 = token.Register([&] { calls.push_back(4); });
  r2.Unregister();
  EXPECT_FALSE(token.IsCancellationRequested());
  EXPECT_NO_THROW(token.ThrowIfCancellationRequested());
  cts.Cancel();
  cts.Cancel();
  // Callback 2 was unregistered beforehand and 3 is removed by callback 1 during the cancel, which
  // leaves 1 and 4. The second cancel runs nothing again.
  EXPECT_EQ(calls, (std::vector<int>{1, 4}));
  EXPECT_TRUE(token.IsCancellationRequested());
  EXPECT_THROW(token.ThrowIfCancellationRequested(), OperationCanceledException);
  (void)token.Register([&] { calls.push_back(5); });  // runs at once
  EXPECT_EQ(calls.back(), 5);
  EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
}

TEST_F(TaskTest, ProgressDeliversReportsInOrderOnTheMainThread) {
  std::vector<int> got;
  bool onMain = true;
  {
    Progress<int> progress([&](const int& v) {
      // Combined with the earlier value, so a single report delivered off the main thread leaves
      // the flag false for good.
      onMain = onMain && MainLoop::IsMainThread();
      got.push_back(v);
    });
    IProgress<int>& sink = progress;
    sink.Report(1);
    std::thread([&] {
      for (int i = 2; i <= 50; ++i) sink.Report(i);
    }).join();
    // Even the report made on the main thread is queued, which keeps it in order with the 49 that
    // come from the worker.
    EXPECT_TRUE(got.empty());
    MainLoop::Tick(0);
    ASSERT_EQ(got.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(got[i], i + 1);
    // Queued but not yet delivered when the closing brace destroys the progress object, so the
    // tick after it must not call the handler.
    progress.Report(99);
  }
  MainLoop::Tick(0);  // the report made before destruction is dropped
  EXPECT_EQ(got.size(), 50u);
  EXPECT_TRUE(onMain);
}

// Each thread counts its frames apart: a frame made on one thread and freed on another, or
// still alive after its thread ended, keeps the total right.
TEST_F(TaskTest, LiveFramesCountAcrossThreads) {
  // Compared against a starting count, since frames from elsewhere may still be alive.
  const std::int64_t before = detail::LiveFrames();
  TaskCompletionSource<int> source;
  std::vector<std::string> log;
  std::optional<Task<int>> waiting;
  // The frame is made on a thread that has ended by the next line, then resumed and released on
  // the main thread.
  std::thread([&] { waiting.emplace(AwaitSource(source, log)); }).join();
  EXPECT_EQ(detail::LiveFrames(), before + 1);
  source.SetResult(1);
  ASSERT_TRUE(waiting->IsCompletedSuccessfully());
  // Drops the last handle before the count is read again.
  waiting.reset();
  EXPECT_EQ(detail::LiveFrames(), before);
}

}  // namespace
}  // namespace engine
