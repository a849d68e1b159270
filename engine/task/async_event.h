#pragma once

// An awaitable event: every await suspends until the next Complete. Main thread only.

#include <coroutine>
#include <utility>

#include "engine/task/task.h"

namespace engine {

class AsyncEvent {
 public:
  AsyncEvent() = default;
  AsyncEvent(const AsyncEvent&) = delete;
  AsyncEvent& operator=(const AsyncEvent&) = delete;
  // Waiters that were never completed are freed, not resumed (the source is abandoned).
  ~AsyncEvent() = default;

  // Never ready: every await waits for the next Complete.
  class Awaiter {
   public:
    explicit Awaiter(Task<void> task) : _task(std::move(task)), _inner(_task.operator co_await()) {}
    bool await_ready() const noexcept { return _inner.await_ready(); }
    void await_suspend(std::coroutine_handle<> h) { _inner.await_suspend(h); }
    void await_resume() { _inner.await_resume(); }

   private:
    Task<void> _task;  // keeps the state that _inner borrows
    detail::TaskAwaiter<void> _inner;
  };
  Awaiter operator co_await() const { return Awaiter(_current.GetTask()); }

  // Resumes the waiters registered so far, in order; waiters added meanwhile wait for the next.
  void Complete() { std::exchange(_current, TaskCompletionSource<void>()).TrySetResult(); }

 private:
  TaskCompletionSource<void> _current;
};

}  // namespace engine
