// Instants of master rows' timestamps, for the period tests of the hand-written members.
#pragma once

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "data/data_context.h"
#include "google/protobuf/timestamp.msg.h"

namespace kavro::data {

// The UTC instant of a timestamp; absent when the timestamp is missing or out of range.
inline std::optional<::base::DateTime> Instant(const std::shared_ptr<wkt::Timestamp>& ts) {
  if (!ts) return std::nullopt;
  try {
    return ::base::FromTimestamp({ts->Seconds(), ts->Nanos()});
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The Japan-time view of a timestamp: its UTC instant plus exactly 9 hours, no zone rule. The
// first instant of year 1 when the timestamp is missing or the view would leave the range.
inline ::base::DateTime JapanView(const std::shared_ptr<wkt::Timestamp>& ts) {
  constexpr int64_t kNineHours = 9 * ::base::TimeSpan::kTicksPerHour;
  auto utc = Instant(ts);
  if (!utc || utc->Ticks() > ::base::DateTime::MaxValue().Ticks() - kNineHours) return ::base::DateTime();
  return utc->AddTicks(kNineHours);
}

// start ≤ server time ≤ end, the clock read afresh for each comparison (the second only when
// the first holds); false without both dates.
inline bool WithinPeriod(const std::shared_ptr<wkt::Timestamp>& start, const std::shared_ptr<wkt::Timestamp>& end) {
  auto s = Instant(start);
  auto e = Instant(end);
  if (!s || !e) return false;
  if (!(*s <= DataContext::ServerTime())) return false;
  return *e >= DataContext::ServerTime();
}

}  // namespace kavro::data
