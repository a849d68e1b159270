// An awaitable event: every await suspends until the next Complete.
#pragma once

#include <coroutine>
#include <utility>
#include <vector>

namespace core {

class AsyncEvent {
 public:
  AsyncEvent() = default;
  AsyncEvent(const AsyncEvent&) = delete;
  AsyncEvent& operator=(const AsyncEvent&) = delete;
  // Waiters that were never completed are freed, not resumed.
  ~AsyncEvent() {
    for (auto h : _continuations) h.destroy();
  }

  // Never ready: every await registers its continuation.
  struct Awaiter {
    AsyncEvent* event;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> continuation) { event->_continuations.push_back(continuation); }
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() { return Awaiter{this}; }

  // Resumes the waiters registered so far, in order; waiters added meanwhile wait for the next.
  void Complete() {
    std::vector<std::coroutine_handle<>> taken = std::exchange(_continuations, {});
    for (auto h : taken) h.resume();
  }

 private:
  std::vector<std::coroutine_handle<>> _continuations;
};

}  // namespace core
