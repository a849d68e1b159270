/*
 * Decides which notices are active, new or counted, and serves them as lists per kind. The list
 * getters share KindList, which filters and sorts the rows once and keeps a non-empty result in
 * the cache member it is given; the short lists are cut from those cached lists. NotificationCount
 * stands apart: it reads the rows and the clock on every call and applies stricter limits than
 * IsActive.
 */
#include <algorithm>

#include "data/data_context.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

// Copies at most n leading rows; the min keeps the end iterator inside lists shorter than n.
Notifications::NotificationList FirstN(const Notifications::NotificationList& list, size_t n) {
  return Notifications::NotificationList(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size())));
}

}  // namespace

::base::DateTime Notification::StartDateTime() const { return data::JapanView(StartDate()); }
::base::DateTime Notification::EndDateTime() const { return data::JapanView(EndDate()); }

// Uses the Japan calendar day: a start at 15:00 UTC on 31 March shows as 1 April.
std::string Notification::StartDateDisplay() const { return StartDateTime().ToString("yyyy.MM.dd"); }

// Both limits are inclusive, and a status other than Unpublish passes, not just Publish. A notice
// that ends exactly now is still active.
bool Notification::IsActive() const {
  // The dates must be tested before the views are compared, because JapanView turns a missing date
  // into the first instant of year 1, and a missing start would then pass as long begun.
  if (Active() == ActiveStatus::Unpublish || !StartDate() || !EndDate()) return false;
  if (!(StartDateTime() <= data::DataContext::JapanServerTime())) return false;
  return data::DataContext::JapanServerTime() <= EndDateTime();
}

// True on the Japan calendar day of the start, even before its hour has come. The end date must be
// present, but its value plays no part.
bool Notification::IsNewInformation() const {
  if (!StartDate() || !EndDate()) return false;
  return StartDateTime().Date() == data::DataContext::JapanServerTime().Date();
}

// Counts across all kinds, published rows only, with the end exclusive: a row ending exactly now
// is left out here although IsActive accepts it.
int32_t Notifications::NotificationCount() const {
  int32_t n = 0;
  for (const auto& row : Items()) {
    if (!row || row->Active() != ActiveStatus::Publish) continue;
    // Instant also gives nothing for a timestamp out of range, so such rows are skipped along with
    // undated ones.
    auto start = data::Instant(row->StartDate());
    auto end = data::Instant(row->EndDate());
    if (!start || !end) continue;
    if (*start <= data::DataContext::ServerTime() && *end > data::DataContext::ServerTime()) ++n;
  }
  return n;
}

// Returns a reference to the cache member itself. Once it holds a row, neither the clock nor
// Items() is consulted again, so a notice that has since ended stays listed. An empty result does
// not count as cached, and the next call searches anew.
const Notifications::NotificationList& Notifications::KindList(NotificationList& cache, NotificationType type) const {
  if (!cache.empty()) return cache;
  NotificationList list;
  for (const auto& row : Items())
    if (row && row->IsActive() && row->Type() == type) list.push_back(row);
  // Newest start first. The stable sort keeps rows with equal starts in their stored order.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return a->StartDateTime() > b->StartDateTime(); });
  cache = std::move(list);
  return cache;
}

const Notifications::NotificationList& Notifications::NormalNotificationList() const {
  return KindList(_normalNotificationList, NotificationType::Info);
}
const Notifications::NotificationList& Notifications::BugNotificationList() const {
  return KindList(_bugNotificationList, NotificationType::Bug);
}
const Notifications::NotificationList& Notifications::MemberNotificationList() const {
  return KindList(_memberNotificationList, NotificationType::Member);
}
// Goes through the full list and so fills its cache too: calling the short list first also fixes
// what the full list will return.
Notifications::NotificationList Notifications::SimplicityNormalNotificationList() const {
  return FirstN(NormalNotificationList(), 3);
}
Notifications::NotificationList Notifications::SimplicityBugNotificationList() const {
  return FirstN(BugNotificationList(), 2);
}
Notifications::NotificationList Notifications::SimplicityMemberNotificationList() const {
  return FirstN(MemberNotificationList(), 2);
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// The registered names are plain strings with no tie to the method names, so renaming a method
// does not change them.
void RegisterNotificationMembers() {
  using N = master::Notification;
  r::Register<N>("kavro.api.types.master.Notification")
      .Property("StartDateTime", &N::StartDateTime)
      .Property("EndDateTime", &N::EndDateTime)
      .Property("StartDateDisplay", &N::StartDateDisplay)
      .Property("IsActive", &N::IsActive)
      .Property("IsNewInformation", &N::IsNewInformation)
      .Property("HasImage", &N::HasImage);
  using NS = master::Notifications;
  r::Register<NS>("kavro.api.types.master.Notifications")
      .Property("NotificationCount", &NS::NotificationCount)
      .Property("NormalNotificationList", &NS::NormalNotificationList)
      .Property("SimplicityNormalNotificationList", &NS::SimplicityNormalNotificationList)
      .Property("HasNormalNotification", &NS::HasNormalNotification)
      .Property("BugNotificationList", &NS::BugNotificationList)
      .Property("SimplicityBugNotificationList", &NS::SimplicityBugNotificationList)
      .Property("HasBugNotification", &NS::HasBugNotification)
      .Property("MemberNotificationList", &NS::MemberNotificationList)
      .Property("SimplicityMemberNotificationList", &NS::SimplicityMemberNotificationList)
      .Property("HasMemberNotification", &NS::HasMemberNotification);
  // Date-times of the views above: their calendar fields and their text.
  using D = ::base::DateTime;
  // The views return DateTime values, so the type's own fields and text are registered along with
  // them.
  r::Register<D>("System.DateTime")
      .Property("Year", &D::Year)
      .Property("Month", &D::Month)
      .Property("Day", &D::Day)
      .Property("Hour", &D::Hour)
      .Property("Minute", &D::Minute)
      .Property("Second", &D::Second)
      .Text([](const D& d) { return d.ToString(); });
}

}  // namespace kavro::data::member_registration
