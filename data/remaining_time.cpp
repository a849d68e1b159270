/*
 * Builds the remaining-time line in two steps: the deadline overload works out the span on the
 * Japan clock, and the span overload picks the units and the colour.
 */
#include "data/remaining_time.h"

#include "data/data_context.h"
#include "data/master/master_time.h"

namespace kavro::data {

std::string RemainingTimeText(base::TimeSpan left) {
  if (left < base::TimeSpan::Zero()) left = base::TimeSpan::Zero();
  std::string text;
  if (left.Days() >= 1)
    text = "残り " + std::to_string(left.Days()) + " 日 " + std::to_string(left.Hours()) + " 時間 ";
  else if (left.Hours() >= 1)
    text = "残り " + std::to_string(left.Hours()) + " 時間";
  else
    text = "残り " + std::to_string(left.Minutes()) + " 分";
  // Tests the total, not the minutes part, so 1 hour 5 minutes stays uncoloured.
  if (left.TotalMinutes() < 30) text = "<color=#FF4443>" + text + "</color>";
  return text;
}

std::string RemainingTimeText(const std::shared_ptr<wkt::Timestamp>& endUtc) {
  auto end = Instant(endUtc);
  if (!end) return "残り 期限なし";
  // The UTC deadline is shifted because the server time subtracted from it is Japan time.
  return RemainingTimeText(base::TimeSpan::FromTicks(end->Ticks() + base::kJapanUtcOffset.Ticks() -
                                                    DataContext::JapanServerTime().Ticks()));
}

}  // namespace kavro::data
