#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine::detail {

// What a suspended coroutine waits for in the loop.
enum class WaitKind : std::uint8_t {
  Yield,       // the next task pass (this frame's when it has not run yet)
  NextFrame,   // the task pass of a later frame than the one it was scheduled in
  EndOfFrame,  // the next end-of-frame pass
  GameTime,    // scaled game time reaching `due` (nanoseconds)
  RealTime,    // real time since start-up reaching `due` (nanoseconds)
  Condition,   // `condition` answering true, tested once per task pass
};

// One waiting coroutine, linked into the loop's intrusive wait lists. The node lives in the
// awaiter inside the coroutine frame, so it stays put while the coroutine is suspended. While
// linked, the loop owns the suspended coroutine: it resumes it, or destroys it when the loop is
// reset.
struct WaitNode {
  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  ~WaitNode() { Unlink(); }

  bool IsLinked() const { return next != nullptr; }
  void Unlink() {
    if (next != nullptr) {
      prev->next = next;
      next->prev = prev;
      prev = next = nullptr;
    }
  }

  WaitNode* prev = nullptr;
  WaitNode* next = nullptr;
  std::coroutine_handle<> handle;
  // How the loop resumes `handle`: the task runtime's one resumption path.
  void (*resume)(std::coroutine_handle<>) = nullptr;
  WaitKind kind = WaitKind::Yield;
  std::int64_t due = 0;
  bool canceled = false;  // set when the guard was found dead
  // Condition of a Condition wait.
  std::unique_ptr<std::function<bool()>> condition;
  // Liveness guard: when set and answering false, the waiter is cancelled instead of resumed.
  // Held apart, since few waits have one and short frames keep many tasks cheap.
  std::unique_ptr<std::function<bool()>> alive;
  // Set before resumption when the wait failed (cancelled, dead guard, throwing condition).
  std::exception_ptr error;
};

// Links `node` (with handle, resume, kind and due/condition set) into the loop. `due` of NextFrame is
// filled in here. Main thread only.
void ScheduleWait(WaitNode& node);

// Lets the loop drop what waits on `owner` when it is reset: `onReset` runs with the owner
// if it is still alive then and answers whether it freed anything. For completion sources,
// whose waiters the loop does not hold otherwise. Main thread only.
void BindToLoop(std::weak_ptr<void> owner, bool (*onReset)(void* owner));

// Destroys `handle` at the next cleanup pass (or loop reset): for coroutines that wait on
// something that can never complete.
void DestroyLater(std::coroutine_handle<> handle);

}  // namespace engine::detail
