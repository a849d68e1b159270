/*
 * Estimates the server's time from the last answer's timestamp and a real-time counter. SetBase
 * stores the two as a pair, GetServerTime adds the counter's advance to the stored time, and Japan
 * time and weekday derive from that. Everything rests on one unlocked static object.
 */
#include "api/server_clock.h"

#include <cmath>

#include "engine/loop/time.h"
#include "base/reset_registry.h"

namespace kavro::api {
namespace {

struct ClockState {
  base::DateTime lastServerTime{0, base::DateTimeKind::kUtc};
  float lastClientTime = 0;
  std::function<float()> realtime;
};

ClockState& S() {
  static ClockState state;
  return state;
}

float Realtime() { return S().realtime ? S().realtime() : engine::Time::realtimeSinceStartup(); }

}  // namespace

base::DateTime ServerClock::GetServerTime() {
  float r = Realtime();
  float e = (r - S().lastClientTime) + -1.0f;  // single precision, as the counter
  double seconds = static_cast<double>(e);
  // Adds half a millisecond away from zero, then truncates. A counter 0.9994 s past the base gives
  // -0.6 ms, then -1.1, so -1 ms.
  auto ms = static_cast<int64_t>(std::trunc(seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5)));
  int64_t ticks = S().lastServerTime.Ticks() + ms * base::TimeSpan::kTicksPerMillisecond;
  // Before the first base the sum can be negative: a counter of 0.25 s gives -750 ms, which reads
  // as 0.
  if (ticks < 0) ticks = 0;
  if (ticks > base::DateTime::kMaxTicks) ticks = base::DateTime::kMaxTicks;
  return base::DateTime(ticks, base::DateTimeKind::kUtc);
}

base::DateTime ServerClock::JapanServerTime() { return GetServerTime() + base::TimeSpan(9, 0, 0); }

types::master::Week ServerClock::ServerDayPart() {
  return static_cast<types::master::Week>(static_cast<int32_t>(JapanServerTime().DayOfWeek()) + 1);
}

void ServerClock::SetBase(const base::Timestamp& serverTime) {
  S().lastServerTime = base::FromTimestamp(serverTime).WithKind(base::DateTimeKind::kUtc);
  // Must come from the same counter as later reads, so a source has to be set before the base.
  S().lastClientTime = Realtime();
}

void ServerClock::SetRealtimeSource(std::function<float()> source) { S().realtime = std::move(source); }

// Also drops an injected counter, whose callback may point into a finished test.
void ServerClock::ResetForTests() { S() = ClockState{}; }

}  // namespace kavro::api

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::Api, "ServerClock", [] { ::kavro::api::ServerClock::ResetForTests(); });
}  // namespace
