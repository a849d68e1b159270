/*
 * Awaits already running tasks through their shared states and sends failures that nobody will
 * read to one shared hook, or to the loop's log when no hook is set. A forgotten state is awaited
 * by a detached coroutine that catches whatever the await throws, while the joining coroutine
 * keeps a failure and rethrows it after its last state.
 */
#include "engine/task/when_all.h"

#include "base/reset_registry.h"

namespace engine {
namespace {

ForgottenFailureHook& Hook() {
  static ForgottenFailureHook hook;
  return hook;
}

[[maybe_unused]] const bool kReset =
    base::RegisterReset(base::Layer::EngineLoop, "task::ForgottenFailureHook", [] { Hook() = nullptr; });

}  // namespace

ForgottenFailureHook SetForgottenFailureHook(ForgottenFailureHook hook) {
  ForgottenFailureHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

namespace detail {

void ReportForgottenFailure(std::string_view message) {
  // A hook that throws falls through to the log, so its exception never reaches the noexcept
  // handler of a detached coroutine.
  if (const ForgottenFailureHook& hook = Hook()) {
    try {
      hook(message);
      return;
    } catch (...) {
    }
  }
  LogLoopError(message);
}

void LogForgottenFailure(const std::exception_ptr& error) {
  if (!error || IsCancellation(error)) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    ReportForgottenFailure(std::string("forgotten task failed: ") + e.what());
  } catch (...) {
    ReportForgottenFailure("forgotten task failed: unknown exception");
  }
}

// The state is taken by value so that the coroutine frame owns it: the caller's task may be gone
// before this resumes.
Detached ForgetState(std::shared_ptr<TaskStateBase> state) {
  try {
    co_await StateAwaiter(state);
  } catch (...) {
    LogForgottenFailure(std::current_exception());
  }
}

Task<void> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states) {
  std::exception_ptr firstError;
  for (const auto& state : states) {
    try {
      co_await StateAwaiter(state);
    } catch (...) {
      // The loop goes on after a failure: if the second and third states fail, the second's error
      // is kept and the third's dropped.
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
}

Detached NotifyWhenDone(std::shared_ptr<TaskStateBase> state, TaskCompletionSource<std::size_t> done,
                        std::size_t index) {
  try {
    co_await StateAwaiter(state);
  } catch (...) {
  }
  done.TrySetResult(index);
}

}  // namespace detail
}  // namespace engine
