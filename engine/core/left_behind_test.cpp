// The test environment's check after the resets: what outlives them is reported.
#include <gtest/gtest.h>

#include <coroutine>
#include <string>
#include <vector>

#include "base/reset_registry.h"
#include "engine/core/node.h"
#include "engine/loop/main_loop.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"

namespace engine {
namespace {

// An awaitable that keeps the handle where no reset can see it: a leaked wait.
struct Leak {
  std::coroutine_handle<>* slot;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept { *slot = h; }
  void await_resume() const noexcept {}
};

Task<void> WaitOnLeak(std::coroutine_handle<>* slot) { co_await Leak{slot}; }
Task<void> WaitNextFrame() { co_await NextFrame(); }

bool Mentions(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& l : lines) {
    if (l.find(what) != std::string::npos) return true;
  }
  return false;
}

TEST(LeftBehindTest, ALeakedWaitOutlivesTheResetsAndIsReportedOnce) {
  base::ResetAll();
  base::LeftBehind();
  std::coroutine_handle<> leaked;
  Task<void> task = WaitOnLeak(&leaked);
  EXPECT_FALSE(task.IsCompleted());
  base::ResetAll();
  EXPECT_TRUE(Mentions(base::LeftBehind(), "1 live coroutine frames"));
  EXPECT_TRUE(base::LeftBehind().empty());  // once
  leaked.destroy();
}

TEST(LeftBehindTest, WaitsTheLoopOwnsAndNodesAreFreedByTheResets) {
  Task<void> waiting = WaitNextFrame();
  Node::Create("n");
  base::ResetAll();
  EXPECT_TRUE(base::LeftBehind().empty()) << ::testing::PrintToString(base::LeftBehind());
}

// Run on its own by CTest, which expects it to fail: the environment must catch the leak.
TEST(LeftBehindTest, DISABLED_LeaksAWait) {
  static std::coroutine_handle<> leaked;
  Forget(WaitOnLeak(&leaked));
}

}  // namespace
}  // namespace engine
