/*
 * Computes what the mission screens show: sorted lists, clear targets, deadlines and badges for
 * rewards waiting to be claimed. Targets and sort numbers come from the master row found by
 * mission id, and each calculation has a fallback for a mission without one. Badges count the
 * message's own lists directly, so they don't depend on the sorting. The registration at the end
 * exposes the results by name.
 */
#include "data/user/mission.h"

#include <algorithm>

#include "base/format.h"
#include "base/int32.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"
#include "data/remaining_time.h"

namespace kavro::api::types::user {
namespace {

using DetailList = Mission::DetailList;

// Puts unclaimed missions before claimed ones, then complete before incomplete, then lower master
// numbers first. Null entries are dropped, and the message's own list is left unchanged.
DetailList Ordered(const DetailList& details) {
  // The sort keys are worked out once per mission, because the master lookup would otherwise be
  // repeated in every comparison.
  struct Keyed {
    std::shared_ptr<MissionDetail> detail;
    bool received, complete;
    int32_t no;
  };
  std::vector<Keyed> keyed;
  for (const auto& d : details) {
    if (!d) continue;
    auto row = MasterOf(*d);
    // A mission without a master row sorts as number 0, ahead of positive numbers within its
    // group.
    keyed.push_back({d, d->IsReceive(), d->IsComplete(), row ? row->No() : 0});
  }
  // The sort has to be stable: missions equal on all three keys keep the order of the message.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // The flags differ at this point, so a comes first exactly when it is the unclaimed one.
    if (a.received != b.received) return !a.received;
    if (a.complete != b.complete) return a.complete;
    return a.no < b.no;
  });
  DetailList out;
  for (auto& k : keyed) out.push_back(std::move(k.detail));
  return out;
}

// Counts complete missions whose reward is still unclaimed, skipping null entries.
int32_t Waiting(const DetailList& details) {
  int32_t n = 0;
  for (const auto& d : details)
    if (d && d->IsWaitingForReceive()) ++n;
  return n;
}

// Zero gives empty text instead of "00", so nothing is shown when no reward waits; 2 gives "02".
std::string Badge(int32_t count) { return count < 1 ? "" : base::Format(count, "00"); }

}  // namespace

std::shared_ptr<master::Mission> MasterOf(const MissionDetail& mission) {
  return data::master_lookup::FirstInTable([](const master::All& a) { return a.Missions(); }, mission.Id());
}

// The target rises with each clear: a count of 3 with an add count of 2 is 5 after one clear.
// Without a master row the target is 0, which any count of 0 or more already meets. The wrap
// helpers stand in for plain signed arithmetic, whose overflow would be undefined.
int32_t MissionDetail::MasterCount() const {
  auto row = MasterOf(*this);
  return row ? base::WrapAdd(row->Count(), base::WrapMul(row->AddCount(), ClearCount())) : 0;
}

// Progress never shows beyond the target: 7 against a target of 5 shows 5, while 4 shows 4.
int32_t MissionDetail::CountDisplay() const { return std::min(Count(), MasterCount()); }

// Moves the UTC deadline to Japan time; a missing deadline gives a default DateTime, without the
// offset.
base::DateTime MissionDetail::EndDateLocal() const {
  auto end = data::Instant(EndDate());
  return end ? *end + base::kJapanUtcOffset : base::DateTime();
}

// The mission's own deadline wins, and the master row's is used only when it has none. With
// neither, null is passed on and the text says there is no deadline.
std::string MissionDetail::RemainingTimeDisplay() const {
  if (EndDate()) return data::RemainingTimeText(EndDate());
  auto row = MasterOf(*this);
  return data::RemainingTimeText(row ? row->EndDate() : nullptr);
}

DetailList Mission::DailyList() const { return Ordered(DailyMission()); }
DetailList Mission::WeeklyList() const { return Ordered(WeeklyMission()); }
DetailList Mission::MainList() const { return Ordered(MainMission()); }
DetailList Mission::LoungeList() const { return Ordered(LoungeMission()); }
int32_t Mission::NotReceivedDailyMission() const { return Waiting(DailyMission()); }
int32_t Mission::NotReceivedEventMission() const { return Waiting(EventMission()); }
int32_t Mission::NotReceivedMainMission() const { return Waiting(MainMission()); }
int32_t Mission::NotReceivedWeeklyMission() const { return Waiting(WeeklyMission()); }
int32_t Mission::NotReceivedLoungeMission() const { return Waiting(LoungeMission()); }
std::string Mission::NotReceivedDailyMissionDisplay() const { return Badge(NotReceivedDailyMission()); }
std::string Mission::NotReceivedEventMissionDisplay() const { return Badge(NotReceivedEventMission()); }
std::string Mission::NotReceivedMainMissionDisplay() const { return Badge(NotReceivedMainMission()); }
std::string Mission::NotReceivedWeeklyMissionDisplay() const { return Badge(NotReceivedWeeklyMission()); }
std::string Mission::NotReceivedLoungeMissionDisplay() const { return Badge(NotReceivedLoungeMission()); }

// Adds up the five lists that have their own badge. Stage missions are not among them, so a reward
// waiting there leaves the total unchanged.
int32_t Mission::NotificationCount() const {
  return NotReceivedDailyMission() + NotReceivedEventMission() + NotReceivedMainMission() +
         NotReceivedWeeklyMission() + NotReceivedLoungeMission();
}

std::string Mission::NotificationCountDisplay() const { return Badge(NotificationCount()); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

// Master is registered through a lambda because MasterOf is a free function, not a member of the
// message.
void RegisterUserMissionMembers() {
  using MD = user::MissionDetail;
  r::Register<MD>("kavro.api.types.user.MissionDetail")
      .Property("Master", [](const MD& d) { return user::MasterOf(d); })
      .Property("MasterCount", &MD::MasterCount)
      .Property("IsReceive", &MD::IsReceive)
      .Property("IsComplete", &MD::IsComplete)
      .Property("IsWaitingForReceive", &MD::IsWaitingForReceive)
      .Property("CountDisplay", &MD::CountDisplay)
      .Property("EndDateLocal", &MD::EndDateLocal)
      .Property("RemainingTimeDisplay", &MD::RemainingTimeDisplay);
  using M = user::Mission;
  r::Register<M>("kavro.api.types.user.Mission")
      .Property("DailyList", &M::DailyList)
      .Property("WeeklyList", &M::WeeklyList)
      .Property("MainList", &M::MainList)
      .Property("LoungeList", &M::LoungeList)
      .Property("NotReceivedDailyMission", &M::NotReceivedDailyMission)
      .Property("NotReceivedEventMission", &M::NotReceivedEventMission)
      .Property("NotReceivedMainMission", &M::NotReceivedMainMission)
      .Property("NotReceivedWeeklyMission", &M::NotReceivedWeeklyMission)
      .Property("NotReceivedLoungeMission", &M::NotReceivedLoungeMission)
      .Property("NotReceivedDailyMissionDisplay", &M::NotReceivedDailyMissionDisplay)
      .Property("NotReceivedEventMissionDisplay", &M::NotReceivedEventMissionDisplay)
      .Property("NotReceivedMainMissionDisplay", &M::NotReceivedMainMissionDisplay)
      .Property("NotReceivedWeeklyMissionDisplay", &M::NotReceivedWeeklyMissionDisplay)
      .Property("NotReceivedLoungeMissionDisplay", &M::NotReceivedLoungeMissionDisplay)
      .Property("NotificationCount", &M::NotificationCount)
      .Property("NotificationCountDisplay", &M::NotificationCountDisplay);
}

}  // namespace kavro::data::member_registration
