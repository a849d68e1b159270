/*
 * Runs one detached hold timer per press and raises the event if the delay runs out uncancelled.
 * Release and destruction both cancel the most recent press's token source.
 */
#include "framework/long_tap.h"

#include <chrono>
#include <cmath>

#include "engine/core/node.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"

namespace core::control {

void LongTap::OnPointerDown() {
  _pressingRoutine = std::make_shared<engine::CancellationTokenSource>();
  engine::Forget(Pressing(_pressingRoutine->Token()));
}

void LongTap::OnPointerUp() {
  // Null after a release or before the first press, so OnDestroy can call this in either state.
  if (!_pressingRoutine) return;
  _pressingRoutine->Cancel();
  _pressingRoutine.reset();
}

void LongTap::OnDestroy() { OnPointerUp(); }

engine::Task<void> LongTap::Pressing(engine::CancellationToken token) {
  // The timer belongs to the component: it stops when its object is deactivated or destroyed.
  engine::LivenessGuard guard(std::function<bool()>([this] { return IsActiveAndEnabled(); }));
  const auto ms = static_cast<std::int64_t>(std::llround(static_cast<double>(Time) * 1000.0));
  bool fired = true;
  try {
    co_await engine::Delay(std::chrono::milliseconds(ms), token, guard);
  } catch (const engine::OperationCanceledException&) {
    // Caught here so that a released press ends the detached task quietly, without the event.
    fired = false;
  }
  if (fired && Event) Event();
}

}  // namespace core::control
