/*
 * Prepares a present's dates, main reward and claim deadline for display and registers them by
 * name. Stored timestamps are moved from UTC to Japan time before they are shown or compared with
 * the server clock.
 */
#include <string>

#include "base/format.h"
#include "data/data_context.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

constexpr std::string_view kWarnOpen = "<color=#FF4443>";
constexpr std::string_view kWarnClose = "</color>";

// A missing timestamp gives a default DateTime, so callers that must tell the two apart test the
// timestamp itself.
base::DateTime Local(const std::shared_ptr<wkt::Timestamp>& ts) {
  auto utc = data::Instant(ts);
  return utc ? *utc + base::kJapanUtcOffset : base::DateTime();
}

}  // namespace

base::DateTime Present::EndDateLocal() const { return Local(EndDate()); }
base::DateTime Present::ReceivedDateLocal() const { return Local(ReceivedDate()); }
base::DateTime Present::ServerTime() const { return data::DataContext::JapanServerTime(); }

// Null both when the list is empty and when its first entry is null.
std::shared_ptr<::kavro::api::types::Reward> Present::MainReward() const {
  return Reward().empty() ? nullptr : Reward().front();
}

// The count appears only from 2 upwards; a single reward gives empty text.
std::string Present::MainRewardCount() const {
  auto reward = MainReward();
  if (!reward || reward->Count() < 2) return "";
  return std::to_string(reward->Count());
}

std::string Present::EndDateDisplay() const {
  // No deadline is shown as a year or more left, and never in the warning colour.
  if (!EndDate()) return "受け取り期限：1年以上";
  const base::DateTime end = EndDateLocal();
  // Month and day are not padded, giving 2025/1/5, unlike the received date below.
  std::string text = "受け取り期限：" + std::to_string(end.Year()) + "/" + std::to_string(end.Month()) + "/" +
                     std::to_string(end.Day());
  // Both times are in Japan time, so their difference is the true time left. Six days left is
  // coloured, exactly seven is not, and a passed deadline gives a negative number and is coloured
  // too.
  if ((end - ServerTime()).TotalDays() < 7) text = std::string(kWarnOpen) + text + std::string(kWarnClose);
  return text;
}

std::string Present::ReceivedDateDisplay() const { return ReceivedDateLocal().ToString("yyyy/MM/dd HH:mm:ss"); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterPresentMembers() {
  using Pr = user::Present;
  r::Register<Pr>("kavro.api.types.user.Present")
      .Property("EndDateLocal", &Pr::EndDateLocal)
      .Property("ReceivedDateLocal", &Pr::ReceivedDateLocal)
      .Property("ServerTime", &Pr::ServerTime)
      .Property("MainReward", &Pr::MainReward)
      .Property("MainRewardCount", &Pr::MainRewardCount)
      .Property("EndDateDisplay", &Pr::EndDateDisplay)
      .Property("ReceivedDateDisplay", &Pr::ReceivedDateDisplay);
}

}  // namespace kavro::data::member_registration
