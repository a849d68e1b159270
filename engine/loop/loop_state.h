#pragma once

// Internal to engine/loop and engine/task: the state behind the MainLoop and Time facades.

#include <array>
#include <atomic>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/loop/frame_loop.h"
#include "engine/loop/frame_wait.h"
#include "engine/loop/main_loop.h"

namespace engine::detail {

struct ClockState {
  bool real = false;
  float timeScale = 1.0f;
  int targetFrameRate = -1;
  std::int64_t frameCount = 0;
  std::int64_t deltaNanos = 0;
  std::int64_t unscaledDeltaNanos = 0;
  std::int64_t gameNanos = 0;
  std::int64_t unscaledNanos = 0;
  std::int64_t virtualRealNanos = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastTick = start;
};

class LoopState {
 public:
  LoopState();
  ~LoopState();
  LoopState(const LoopState&) = delete;
  LoopState& operator=(const LoopState&) = delete;

  // Back to the state of a fresh loop: posted work dropped, waits destroyed, subscribers gone.
  void Clear();

  struct Subscriber {
    std::uint64_t id;
    Phase phase;
    int order;
    std::function<void()> callback;
    bool removed = false;
  };

  std::array<std::vector<std::shared_ptr<Subscriber>>, 5> phases;
  std::unordered_map<std::uint64_t, std::shared_ptr<Subscriber>> byId;

  std::mutex postMutex;
  std::vector<std::function<void()>> posted;
  std::uint64_t generation = 1;  // counts resets; guarded by postMutex

  WaitNode updateWaits;  // sentinels of circular lists
  WaitNode endWaits;
  std::vector<std::coroutine_handle<>> graveyard;

  struct Bound {
    std::weak_ptr<void> owner;
    bool (*onReset)(void*);
  };
  std::vector<Bound> bound;

  ClockState clock;
  // The installed frame tree (empty: the engine's own, built on first use), the work modules
  // give to engine sub-phases, and the fixed steps per frame.
  std::vector<LoopSystem> loop;
  std::vector<LoopSystem> pendingLoop;  // installed during a tick: taken at the next one
  bool hasPendingLoop = false;
  std::array<std::function<void()>, kLoopKeyCount> work;
  int fixedSteps = 0;
  bool inTick = false;
  Phase phase = Phase::Input;
  std::atomic<std::thread::id> mainThread;
};

LoopState& State();

}  // namespace engine::detail
