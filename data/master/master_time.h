// Instants of master rows' timestamps, for the period tests of the hand-written members.
#pragma once

#include <memory>
#include <optional>

#include "base/date_time.h"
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

}  // namespace kavro::data
