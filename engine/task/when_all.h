#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/loop_log.h"
#include "engine/task/task.h"

namespace engine {

// Receives the failure of every forgotten task and detached coroutine (cancellations aside),
// in place of the engine's log; the game routes it to its own logger. An empty hook restores
// the log. Returns the previous hook.
using ForgottenFailureHook = std::function<void(std::string_view message)>;
ForgottenFailureHook SetForgottenFailureHook(ForgottenFailureHook hook);

namespace detail {

void ReportForgottenFailure(std::string_view message);

// A coroutine nobody awaits: it frees itself when it ends.
struct Detached {
  struct promise_type : PooledFrame {
    Detached get_return_object() noexcept { return {}; }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { ReportForgottenFailure("detached coroutine failed"); }
  };
};

// Awaits a task state without reading its result.
class StateAwaiter : public StateAwaiterBase {
 public:
  explicit StateAwaiter(std::shared_ptr<TaskStateBase> state)
      : StateAwaiterBase(state.get()), _state(std::move(state)) {}
  void await_resume() const { _state->RethrowIfFailed(); }

 private:
  std::shared_ptr<TaskStateBase> _state;
};

void LogForgottenFailure(const std::exception_ptr& error);

Detached ForgetState(std::shared_ptr<TaskStateBase> state);

Task<void> WhenAllStates(std::vector<std::shared_ptr<TaskStateBase>> states);

Detached NotifyWhenDone(std::shared_ptr<TaskStateBase> state, TaskCompletionSource<std::size_t> done,
                        std::size_t index);

}  // namespace detail

// Lets `task` run on its own; a failure (other than cancellation) is logged, never lost.
template <class T>
void Forget(const Task<T>& task) {
  if (!task.IsValid()) return;
  const auto& state = detail::StateOf(task);
  if (state->IsCompleted()) {
    detail::LogForgottenFailure(state->Error());
  } else {
    detail::ForgetState(state);
  }
}

// Completes when every task has ended, with their results in order. The members already run
// (tasks are eager) and interleave at their waits; when some failed, the awaiter gets the
// failure of the first failed task in list order, after all have ended.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::exception_ptr firstError;
  std::vector<T> results;
  results.reserve(tasks.size());
  for (const auto& task : tasks) {
    try {
      T value = co_await task;
      results.push_back(std::move(value));
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  co_return results;
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::vector<std::shared_ptr<detail::TaskStateBase>> states;
  states.reserve(tasks.size());
  for (const auto& t : tasks) states.push_back(detail::StateOf(t));
  return detail::WhenAllStates(std::move(states));
}

// Tasks of any result types; their results are dropped.
template <class... Ts>
  requires(sizeof...(Ts) >= 1)
Task<void> WhenAll(const Task<Ts>&... tasks) {
  return detail::WhenAllStates({detail::StateOf(tasks)...});
}

// Completes with the index of the first task to end (in any way); the first in list order when
// several already have. Throws std::invalid_argument for an empty list.
template <class T>
Task<std::size_t> WhenAny(const std::vector<Task<T>>& tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny: no tasks");
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].IsCompleted()) return TaskFromResult(i);
  }
  TaskCompletionSource<std::size_t> done;
  for (std::size_t i = 0; i < tasks.size(); ++i) detail::NotifyWhenDone(detail::StateOf(tasks[i]), done, i);
  return done.GetTask();
}

}  // namespace engine
