#pragma once

#include <coroutine>
#include <cstddef>
#include <vector>

namespace engine::detail {

// The one resumption path: every suspended coroutine is resumed through Resume, nothing else
// calls resume(). Compilers do not always turn a coroutine's hand-over to its awaiter
// (symmetric transfer) into a tail call (sanitizer builds, for one), so a finishing coroutine
// gives its awaiter to the innermost Resume on this thread, which resumes it as soon as the
// finishing coroutine has returned: the same order as a tail call, in constant stack. Hand-overs
// queue: when several coroutines finish before control returns to that Resume (one completes
// an event that several tasks wait on), each awaiter runs once, in the order they finished.
// One queue per thread; each Resume owns the part pushed after it began.
struct ResumeSlot {
  int depth = 0;
  std::vector<std::coroutine_handle<>> queue;
};
inline thread_local ResumeSlot t_resumeSlot;

inline void Resume(std::coroutine_handle<> h) {
  ResumeSlot& slot = t_resumeSlot;
  const std::size_t start = slot.queue.size();
  ++slot.depth;
  h.resume();
  for (std::size_t i = start; i < slot.queue.size(); ++i) {
    std::coroutine_handle<> next = slot.queue[i];
    next.resume();
  }
  slot.queue.resize(start);
  --slot.depth;
}

// For final_suspend: the handle to transfer to, or a no-op when a Resume takes `h` over.
inline std::coroutine_handle<> TransferTo(std::coroutine_handle<> h) {
  ResumeSlot& slot = t_resumeSlot;
  if (slot.depth == 0) return h;
  slot.queue.push_back(h);
  return std::noop_coroutine();
}

}  // namespace engine::detail
