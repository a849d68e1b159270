#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// The phases of one frame, run in this order by MainLoop::Tick.
//   Input      work posted from any thread (completions of worker-thread jobs), then
//              Input subscribers
//   Update     subscribers by order, then task continuations due this frame
//              (yields, next-frame waits, delays, conditions), in the order they began waiting
//   LateUpdate subscribers by order
//   EndOfFrame subscribers by order, then end-of-frame waits
//   Cleanup    subscribers by order (deferred destroys, releases), then frees coroutines
//              left waiting on tasks that can never complete
// Completion sources set on the main thread resume their awaiters at once, in any phase.
enum class Phase { Input, Update, LateUpdate, EndOfFrame, Cleanup };

// Identifies one subscription; a default-constructed handle is empty.
struct SubscriptionHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(SubscriptionHandle, SubscriptionHandle) = default;
};

// Unsubscribes on destruction; movable, not copyable.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  explicit ScopedSubscription(SubscriptionHandle handle) : _handle(handle) {}
  ScopedSubscription(ScopedSubscription&& other) noexcept : _handle(other.Release()) {}
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept;
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ~ScopedSubscription() { Reset(); }

  void Reset();
  SubscriptionHandle Release() {
    SubscriptionHandle h = _handle;
    _handle = {};
    return h;
  }
  SubscriptionHandle Get() const { return _handle; }

 private:
  SubscriptionHandle _handle;
};

// The frame driver. Static facade over one resettable state object; everything except Post
// must be called on the main thread (the thread that calls Tick).
class MainLoop {
 public:
  // Calls `callback` once per frame in `phase`. Lower `order` runs first; equal orders run in
  // subscription order. Subscribing or unsubscribing during a phase is allowed: a new
  // subscriber first runs in the next pass of its phase, a removed one never runs again.
  static SubscriptionHandle Subscribe(Phase phase, int order, std::function<void()> callback);
  // Returns false when the handle is empty or already removed.
  static bool Unsubscribe(SubscriptionHandle handle);

  // Thread-safe: queues `work` to run on the main thread at the start of the next Input phase.
  static void Post(std::function<void()> work);
  // Thread-safe: the loop's current generation, which each Reset advances, and Post for work
  // that belongs to one generation: dropped (false) once the loop was reset since, so that a
  // completion meant for a reset loop never reaches the next one.
  static std::uint64_t Generation();
  static bool PostTo(std::uint64_t generation, std::function<void()> work);

  // Advances the clock by `dt` seconds (virtual clock) or by the measured real time (real
  // clock; `dt` is then ignored) and runs one frame.
  static void Tick(double dt);

  // Frames started so far (the current frame's number during a Tick), whether a Tick is in
  // progress and which phase it runs.
  static std::int64_t FrameCount();
  static bool InTick();
  static Phase CurrentPhase();

  // True on the thread that runs the loop (the last to call Tick, or the first to use the
  // loop before any Tick).
  static bool IsMainThread();

  // Drops every subscriber, posted work and clock value; pending waits (and the waiters of
  // completion sources) are destroyed, not resumed. Clears the one loop state in place, under
  // the post lock, so that posts from other threads meanwhile are safe. Not allowed during a
  // Tick. For tests.
  static void Reset();
};

}  // namespace engine
