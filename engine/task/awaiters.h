#pragma once

// Waits on the frame loop. Where each resumes (see MainLoop::Tick):
//   Yield          the update-phase task pass of this frame when it has not run yet, else the
//                  next frame's
//   NextFrame      the update-phase task pass of the next frame (never the current one)
//   Delay          the first update-phase task pass at which scaled game time has advanced by
//                  the delay (time scale 0 stops it); <= 0 ms completes at once
//   DelayRealtime  the same with real time since start-up
//   WaitUntil      tests the condition at once, then once per update-phase task pass
//   EndOfFrame     the end-of-frame pass of this frame when it has not run yet, else the next
// Each takes an optional cancellation token (cancelling resumes the waiter at once with
// OperationCanceledException) and a liveness guard, tested when the wait starts and at every
// pass: once it is dead, the waiter gets OperationCanceledException instead of resuming
// normally. Main thread only.

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/loop/frame_wait.h"
#include "engine/task/cancellation.h"
#include "engine/task/resume.h"

namespace engine {

// Says whether the owner of a wait still exists. Empty: always alive.
class LivenessGuard {
 public:
  LivenessGuard() = default;
  template <class T>
  LivenessGuard(std::weak_ptr<T> owner) : _alive([owner = std::move(owner)] { return !owner.expired(); }) {}
  template <class T>
  LivenessGuard(const std::shared_ptr<T>& owner) : LivenessGuard(std::weak_ptr<T>(owner)) {}
  explicit LivenessGuard(std::function<bool()> alive) : _alive(std::move(alive)) {}

  const std::function<bool()>& Predicate() const { return _alive; }

 private:
  std::function<bool()> _alive;
};

class FrameAwaiter {
 public:
  FrameAwaiter(detail::WaitKind kind, std::int64_t amount, std::function<bool()> condition,
               CancellationToken token, LivenessGuard guard);
  FrameAwaiter(FrameAwaiter&& other) noexcept;
  FrameAwaiter& operator=(FrameAwaiter&&) = delete;

  bool await_ready();
  bool await_suspend(std::coroutine_handle<> h);
  void await_resume();

 private:
  void OnCanceled();

  detail::WaitNode _node;
  CancellationToken _token;
  CancellationRegistration _registration;
  bool _canceled = false;
};

FrameAwaiter Yield(CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter NextFrame(CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter EndOfFrame(CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter Delay(std::chrono::milliseconds delay, CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter Delay(std::int64_t milliseconds, CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter DelayRealtime(std::chrono::milliseconds delay, CancellationToken token = {},
                           LivenessGuard guard = {});
FrameAwaiter DelayRealtime(std::int64_t milliseconds, CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token = {}, LivenessGuard guard = {});
FrameAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token = {}, LivenessGuard guard = {});

}  // namespace engine
