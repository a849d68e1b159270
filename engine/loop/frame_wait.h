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

// Resumption without stack growth. Compilers do not always turn a coroutine's hand-over to its
// awaiter (symmetric transfer) into a tail call (sanitizer builds, for one), so a finishing
// coroutine gives its awaiter to the innermost Resume on this thread, which resumes it as soon
// as the finishing coroutine has returned: the same order as a tail call, in constant stack.
struct ResumeSlot {
  bool active = false;
  std::coroutine_handle<> next;
};
inline thread_local ResumeSlot t_resumeSlot;

inline void Resume(std::coroutine_handle<> h) {
  ResumeSlot& slot = t_resumeSlot;
  ResumeSlot saved = slot;
  slot.active = true;
  slot.next = nullptr;
  h.resume();
  while (slot.next) {
    std::coroutine_handle<> next = slot.next;
    slot.next = nullptr;
    next.resume();
  }
  slot = saved;
}

// For final_suspend: the handle to transfer to, or a no-op when a Resume takes `h` over.
inline std::coroutine_handle<> TransferTo(std::coroutine_handle<> h) {
  ResumeSlot& slot = t_resumeSlot;
  if (!slot.active) return h;
  slot.next = h;
  return std::noop_coroutine();
}

// Links `node` (with handle, kind and due/condition set) into the loop. `due` of NextFrame is
// filled in here. Main thread only.
void ScheduleWait(WaitNode& node);

// Destroys `handle` at the next cleanup pass (or loop reset): for coroutines that wait on
// something that can never complete.
void DestroyLater(std::coroutine_handle<> handle);

}  // namespace engine::detail
