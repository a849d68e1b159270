#include "engine/task/frame_pool.h"

#include <atomic>
#include <string>

#include "base/reset_registry.h"

namespace engine::detail {
namespace {
std::atomic<std::int64_t> g_liveFrames{0};

// Frames that outlive a reset of everything are waits nobody will ever resume or free.
std::string FramesLeftBehind() {
  static std::int64_t reported = 0;
  const std::int64_t live = g_liveFrames.load();
  std::string left = live > reported ? std::to_string(live - reported) + " live coroutine frames" : "";
  reported = live;
  return left;
}

[[maybe_unused]] const bool kRegistered =
    base::RegisterReset(base::Layer::EngineLoop, "Coroutines", nullptr, [] { return FramesLeftBehind(); });
}  // namespace

std::int64_t LiveFrames() { return g_liveFrames.load(); }
void CountFrame(int delta) noexcept { g_liveFrames.fetch_add(delta, std::memory_order_relaxed); }

}  // namespace engine::detail
