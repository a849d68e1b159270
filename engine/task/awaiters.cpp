/*
 * Implements the awaiter behind frame, delay and condition waits, and the functions that create
 * it. On co_await, await_ready settles waits that are already over, canceled or no longer alive,
 * and turns a delay into a deadline. Otherwise await_suspend hands the node to the scheduler and
 * then listens for cancellation. Whichever way the wait ends, await_resume reports it by returning
 * or throwing.
 */
#include "engine/task/awaiters.h"

#include <limits>
#include <stdexcept>

#include "engine/loop/time.h"
#include "engine/task/resume.h"

namespace engine {

using detail::WaitKind;

FrameAwaiter::FrameAwaiter(WaitKind kind, std::int64_t amount, std::function<bool()> condition,
                           CancellationToken token, LivenessGuard guard)
    : _token(std::move(token)) {
  _node.kind = kind;
  _node.due = amount;
  // Condition and guard are allocated only when given, so a null pointer means there is none to
  // test.
  if (condition) _node.condition = std::make_unique<std::function<bool()>>(std::move(condition));
  if (guard.Predicate()) _node.alive = std::make_unique<std::function<bool()>>(guard.Predicate());
}

// Handle, links and registration are not carried over. Once awaited, the scheduler holds the
// node's address and the callback holds `this`, and a move would leave both pointing at the old
// object.
FrameAwaiter::FrameAwaiter(FrameAwaiter&& other) noexcept : _token(std::move(other._token)) {
  // Only ever moved before it is awaited.
  _node.kind = other._node.kind;
  _node.due = other._node.due;
  _node.condition = std::move(other._node.condition);
  _node.alive = std::move(other._node.alive);
}

namespace {

// Keeps a huge delay at the maximum: with `a` = 5 and `b` the int64 maximum, the sum would
// overflow, which is undefined for signed integers.
std::int64_t AddSaturated(std::int64_t a, std::int64_t b) {
  if (b > 0 && a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
  return a + b;
}

}  // namespace

bool FrameAwaiter::await_ready() {
  // Comes first, so a canceled token or dead guard wins even over a zero delay. Returning true
  // skips the suspension and lets await_resume throw.
  if (_token.IsCancellationRequested() || (_node.alive && !(*_node.alive)())) {
    _canceled = true;
    return true;
  }
  switch (_node.kind) {
    case WaitKind::GameTime:
    case WaitKind::RealTime: {
      if (_node.due <= 0) return true;
      std::int64_t now = _node.kind == WaitKind::GameTime ? Time::GameTimeNanos() : Time::RealTimeNanos();
      // `due` held a duration until now and is a point in time from here on; the delay therefore
      // counts from the await, not from the call to Delay.
      _node.due = AddSaturated(now, _node.due);
      return false;
    }
    case WaitKind::Condition:
      try {
        return (*_node.condition)();
      } catch (...) {
        // Kept so that await_resume rethrows it inside the awaiting coroutine.
        _node.error = std::current_exception();
        return true;
      }
    default:
      return false;
  }
}

bool FrameAwaiter::await_suspend(std::coroutine_handle<> h) {
  _node.handle = h;
  _node.resume = &detail::Resume;
  detail::ScheduleWait(_node);
  // Registered after scheduling, because OnCanceled ignores a node that isn't linked and an
  // earlier cancellation would be lost.
  if (_token.CanBeCanceled()) _registration = _token.Register([this] { OnCanceled(); });
  return true;
}

void FrameAwaiter::OnCanceled() {
  // An unlinked node is no longer waiting; resuming it here could run the coroutine a second time.
  if (!_node.IsLinked()) return;
  _node.Unlink();
  // Set before Resume, since await_resume reads it; the awaiter may be gone once the coroutine has
  // run on.
  _canceled = true;
  detail::Resume(_node.handle);
}

void FrameAwaiter::await_resume() {
  // Done before anything can throw, so that no callback holding `this` outlives the awaiter.
  _registration.Unregister();
  if (_canceled || _node.canceled) throw OperationCanceledException();
  if (_node.error) std::rethrow_exception(_node.error);
}

namespace {

std::int64_t MillisToNanos(std::int64_t ms) {
  // The limit is 9223372036854 ms; one more would overflow when multiplied, so it becomes the
  // int64 maximum, which AddSaturated then preserves.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() / 1'000'000;
  if (ms > kMax) return std::numeric_limits<std::int64_t>::max();
  return ms * 1'000'000;
}

}  // namespace

FrameAwaiter Yield(CancellationToken token, LivenessGuard guard) {
  return FrameAwaiter(WaitKind::Yield, 0, nullptr, std::move(token), std::move(guard));
}
FrameAwaiter NextFrame(CancellationToken token, LivenessGuard guard) {
  return FrameAwaiter(WaitKind::NextFrame, 0, nullptr, std::move(token), std::move(guard));
}
FrameAwaiter EndOfFrame(CancellationToken token, LivenessGuard guard) {
  return FrameAwaiter(WaitKind::EndOfFrame, 0, nullptr, std::move(token), std::move(guard));
}
FrameAwaiter Delay(std::chrono::milliseconds delay, CancellationToken token, LivenessGuard guard) {
  return Delay(static_cast<std::int64_t>(delay.count()), std::move(token), std::move(guard));
}
FrameAwaiter Delay(std::int64_t milliseconds, CancellationToken token, LivenessGuard guard) {
  return FrameAwaiter(WaitKind::GameTime, MillisToNanos(milliseconds), nullptr, std::move(token), std::move(guard));
}
FrameAwaiter DelayRealtime(std::chrono::milliseconds delay, CancellationToken token, LivenessGuard guard) {
  return DelayRealtime(static_cast<std::int64_t>(delay.count()), std::move(token), std::move(guard));
}
FrameAwaiter DelayRealtime(std::int64_t milliseconds, CancellationToken token, LivenessGuard guard) {
  return FrameAwaiter(WaitKind::RealTime, MillisToNanos(milliseconds), nullptr, std::move(token), std::move(guard));
}
FrameAwaiter WaitUntil(std::function<bool()> condition, CancellationToken token, LivenessGuard guard) {
  if (!condition) throw std::invalid_argument("WaitUntil: empty condition");
  return FrameAwaiter(WaitKind::Condition, 0, std::move(condition), std::move(token), std::move(guard));
}
FrameAwaiter WaitWhile(std::function<bool()> condition, CancellationToken token, LivenessGuard guard) {
  // Needed in addition to WaitUntil's own check: the lambda below is never empty, so an empty
  // condition inside it would pass unnoticed until called.
  if (!condition) throw std::invalid_argument("WaitWhile: empty condition");
  return WaitUntil([c = std::move(condition)] { return !c(); }, std::move(token), std::move(guard));
}

}  // namespace engine
