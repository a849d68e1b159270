#pragma once

#include <cstdint>

namespace engine {

// Frame clock, advanced by MainLoop::Tick. The virtual clock (default) advances by the dt given
// to Tick; the real clock measures the time between ticks. Values are those of the current
// frame, except realtimeSinceStartup, which on the real clock is read live.
class Time {
 public:
  static float deltaTime();          // scaled seconds of the current frame
  static float time();               // scaled seconds since start-up, at the current frame
  static float unscaledDeltaTime();  // seconds of the current frame, ignoring the time scale
  static float unscaledTime();
  static float realtimeSinceStartup();
  static double timeAsDouble();
  static double unscaledTimeAsDouble();
  static double realtimeSinceStartupAsDouble();
  // Frames started so far: during a Tick, the number of the current frame (1 for the first).
  static std::int64_t frameCount();

  static float timeScale();
  // Throws std::invalid_argument for a negative or non-finite scale.
  static void SetTimeScale(float scale);
  // Only recorded here; the client's run loop paces real-clock frames with it. <= 0: unpaced.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  static bool IsRealClock();
  static void UseRealClock(bool real);

  // Exact clock values, in nanoseconds, used by timed waits.
  static std::int64_t GameTimeNanos();
  static std::int64_t RealTimeNanos();
};

}  // namespace engine
