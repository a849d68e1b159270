#include <algorithm>

#include "data/data_context.h"
#include "data/master/master_time.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

Notifications::NotificationList FirstN(const Notifications::NotificationList& list, size_t n) {
  return Notifications::NotificationList(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, list.size())));
}

}  // namespace

::base::DateTime Notification::StartDateTime() const { return data::JapanView(StartDate()); }
::base::DateTime Notification::EndDateTime() const { return data::JapanView(EndDate()); }

std::string Notification::StartDateDisplay() const { return StartDateTime().ToString("yyyy.MM.dd"); }

bool Notification::IsActive() const {
  if (Active() == ActiveStatus::Unpublish || !StartDate() || !EndDate()) return false;
  if (!(StartDateTime() <= data::DataContext::JapanServerTime())) return false;
  return data::DataContext::JapanServerTime() <= EndDateTime();
}

bool Notification::IsNewInformation() const {
  if (!StartDate() || !EndDate()) return false;
  return StartDateTime().Date() == data::DataContext::JapanServerTime().Date();
}

int32_t Notifications::NotificationCount() const {
  int32_t n = 0;
  for (const auto& row : Items()) {
    if (!row || row->Active() != ActiveStatus::Publish) continue;
    auto start = data::Instant(row->StartDate());
    auto end = data::Instant(row->EndDate());
    if (!start || !end) continue;
    if (*start <= data::DataContext::ServerTime() && *end > data::DataContext::ServerTime()) ++n;
  }
  return n;
}

const Notifications::NotificationList& Notifications::KindList(NotificationList& cache, NotificationType type) const {
  if (!cache.empty()) return cache;
  NotificationList list;
  for (const auto& row : Items())
    if (row && row->IsActive() && row->Type() == type) list.push_back(row);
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
