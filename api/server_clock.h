// The server clock: the time of the last merged answer plus the real time passed since.
#pragma once

#include <functional>

#include "base/date_time.h"
#include "kavro/types/master.msg_fwd.h"

namespace kavro::api {

// Static; main thread only.
class ServerClock {
 public:
  // The estimated server time (UTC): the base time plus the real time since the base was
  // set, less one second, to the nearest millisecond. Never earlier than the first instant of
  // year 1 (which is what it reads before the first batch, within a second of start-up).
  static base::DateTime GetServerTime();
  // GetServerTime() plus exactly 9 hours; the kind stays UTC, its fields read as Japan time.
  static base::DateTime JapanServerTime();
  // Weekday of JapanServerTime: Sunday Sun (1) to Saturday Sat (7).
  static types::master::Week ServerDayPart();

  // Sets the base: the last answer's time, and the real-time counter now. Written by the batch
  // call after it merged a batch with at least one answer.
  static void SetBase(const base::Timestamp& serverTime);

  // The real-time counter in seconds (default: engine::Time::realtimeSinceStartup).
  static void SetRealtimeSource(std::function<float()> source);
  // Base back to year 1 and counter 0, default counter. For tests.
  static void ResetForTests();
};

}  // namespace kavro::api
