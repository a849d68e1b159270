/*
 * Computes what a mission row displays: its number, Japan-time dates, main reward and time left.
 * None of the results is stored; a call works from the row's current fields and, for the times,
 * the server clock. IsItem and MainRewardCount both go through MainReward, so the three agree on
 * which reward counts.
 */
#include "base/format.h"
#include "data/data_context.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"
#include "data/remaining_time.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types::master {

// Pads to at least three digits and never cuts: 7 gives "007", 1234 gives "1234", and -5 gives
// "-005" with the sign outside the padding.
std::string Mission::IdDisplay() const { return ::base::Format(No(), "000"); }

::base::DateTime Mission::EndDateLocal() const { return data::JapanView(EndDate()); }

::base::DateTime Mission::ServerTime() const { return data::DataContext::JapanServerTime(); }

bool Mission::IsItem() const {
  auto reward = MainReward();
  return reward && reward->Type() == RewardType::Item;
}

// Null when the mission has no rewards, so callers must test the result before using it.
std::shared_ptr<Reward> Mission::MainReward() const { return Reward().empty() ? nullptr : Reward().front(); }

std::string Mission::MainRewardCount() const {
  auto reward = MainReward();
  // A count of 1 or less yields an empty text, so only real multiples such as "2" are shown.
  if (!reward || reward->Count() <= 1) return {};
  return std::to_string(reward->Count());
}

std::string Mission::RemainingTimeDisplay() const { return data::RemainingTimeText(EndDate()); }

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

void RegisterMissionMembers() {
  using M = master::Mission;
  r::Register<M>("kavro.api.types.master.Mission")
      .Property("IdDisplay", &M::IdDisplay)
      .Property("EndDateLocal", &M::EndDateLocal)
      .Property("ServerTime", &M::ServerTime)
      .Property("IsItem", &M::IsItem)
      .Property("MainReward", &M::MainReward)
      .Property("MainRewardCount", &M::MainRewardCount)
      .Property("RemainingTimeDisplay", &M::RemainingTimeDisplay);
}

}  // namespace kavro::data::member_registration
