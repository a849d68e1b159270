// The remaining-time line of deadlines ("残り 2 日 5 時間 ", "残り 5 時間", "残り 45 分"), red below
// 30 minutes. Shared by the master and the player's mission rows.
#pragma once

#include <memory>
#include <string>

#include "base/date_time.h"
#include "google/protobuf/timestamp.msg.h"

namespace kavro::data {

// The text of a span left; a span already past reads as 0 minutes, never a negative span.
std::string RemainingTimeText(base::TimeSpan left);
// "残り 期限なし" without a deadline (or one out of range); else the text of the span from the
// Japan server time to the deadline (UTC) plus 9 hours.
std::string RemainingTimeText(const std::shared_ptr<wkt::Timestamp>& endUtc);

}  // namespace kavro::data
