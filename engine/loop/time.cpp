/*
 * Reads and adjusts the clock kept in the shared loop state; no function here advances it. Times
 * are stored as whole nanoseconds and become seconds only when read, so rounding does not add up
 * from frame to frame.
 */
#include "engine/loop/time.h"

#include <cmath>
#include <stdexcept>

#include "engine/loop/loop_state.h"

namespace engine {
namespace {

detail::ClockState& Clock() { return detail::State().clock; }

double Seconds(std::int64_t nanos) { return static_cast<double>(nanos) / 1e9; }

}  // namespace

float Time::deltaTime() { return static_cast<float>(Seconds(Clock().deltaNanos)); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
float Time::unscaledDeltaTime() { return static_cast<float>(Seconds(Clock().unscaledDeltaNanos)); }
float Time::unscaledTime() { return static_cast<float>(unscaledTimeAsDouble()); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::timeAsDouble() { return Seconds(Clock().gameNanos); }
double Time::unscaledTimeAsDouble() { return Seconds(Clock().unscaledNanos); }
double Time::realtimeSinceStartupAsDouble() { return Seconds(RealTimeNanos()); }
std::int64_t Time::frameCount() { return Clock().frameCount; }

float Time::timeScale() { return Clock().timeScale; }
void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN is refused as well. Zero is accepted and makes
  // scaled time stand still.
  if (!(scale >= 0) || !std::isfinite(scale)) throw std::invalid_argument("Time::SetTimeScale: bad scale");
  Clock().timeScale = scale;
}

int Time::targetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Clock().targetFrameRate = fps; }

bool Time::IsRealClock() { return Clock().real; }
void Time::UseRealClock(bool real) {
  auto& c = Clock();
  // Only a change from virtual to real sets the start point; repeating the call leaves a running
  // real clock alone.
  if (real && !c.real) {
    // Real time goes on from where the virtual clock stood.
    c.lastTick = std::chrono::steady_clock::now();
    // After 3 virtual seconds the start lies 3 seconds before now, so RealTimeNanos goes on from 3
    // and does not jump back to 0.
    c.start = c.lastTick - std::chrono::nanoseconds(c.virtualRealNanos);
  }
  c.real = real;
}

std::int64_t Time::GameTimeNanos() { return Clock().gameNanos; }
std::int64_t Time::RealTimeNanos() {
  auto& c = Clock();
  if (!c.real) return c.virtualRealNanos;
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - c.start)
      .count();
}

}  // namespace engine
