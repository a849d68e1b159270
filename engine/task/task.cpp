/*
 * The outermost call on a thread publishes its local queue; calls nested inside a frame's
 * destruction append to it and return.
 */
#include "engine/task/task.h"

#include <vector>

namespace engine::detail {

void DestroyAbandoned(std::coroutine_handle<> h) {
  thread_local std::vector<std::coroutine_handle<>>* t_queue = nullptr;
  if (t_queue != nullptr) {
    t_queue->push_back(h);
    return;
  }
  std::vector<std::coroutine_handle<>> queue{h};
  t_queue = &queue;
  while (!queue.empty()) {
    // Taken out before destroying, which may grow the queue.
    std::coroutine_handle<> next = queue.back();
    queue.pop_back();
    next.destroy();
  }
  t_queue = nullptr;
}

}  // namespace engine::detail
