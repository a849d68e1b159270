#include "engine/task/frame_pool.h"

#include <atomic>
#include <string>

#include "base/reset_registry.h"

namespace engine::detail {
namespace {

// Each thread counts the frames it allocates and frees on a counter of its own, written
// without a locked instruction; the count of live frames is the sum of every counter. A
// counter outlives its thread: frames made there may be freed elsewhere.
struct Counter {
  std::atomic<std::int64_t> live{0};
  Counter* next = nullptr;
};
std::atomic<Counter*> g_counters{nullptr};
thread_local Counter* t_counter = nullptr;

Counter& ThisThread() {
  if (t_counter == nullptr) {
    auto* counter = new Counter;
    counter->next = g_counters.load(std::memory_order_relaxed);
    while (!g_counters.compare_exchange_weak(counter->next, counter, std::memory_order_release,
                                             std::memory_order_relaxed)) {
    }
    t_counter = counter;
  }
  return *t_counter;
}

std::int64_t Live() {
  std::int64_t live = 0;
  for (Counter* c = g_counters.load(std::memory_order_acquire); c != nullptr; c = c->next) {
    live += c->live.load(std::memory_order_relaxed);
  }
  return live;
}

// Frames that outlive a reset of everything are waits nobody will ever resume or free.
std::string FramesLeftBehind() {
  static std::int64_t reported = 0;
  const std::int64_t live = Live();
  std::string left = live > reported ? std::to_string(live - reported) + " live coroutine frames" : "";
  reported = live;
  return left;
}

[[maybe_unused]] const bool kRegistered =
    base::RegisterReset(base::Layer::EngineLoop, "Coroutines", nullptr, [] { return FramesLeftBehind(); });
}  // namespace

std::int64_t LiveFrames() { return Live(); }

void CountFrame(int delta) noexcept {
  std::atomic<std::int64_t>& live = ThisThread().live;
  live.store(live.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

}  // namespace engine::detail
