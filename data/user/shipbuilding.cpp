/*
 * Turns a dock's start time, build_time and fast_time into the countdown texts, progress and
 * ticket counts shown for it, and registers them under string names. The timers start from
 * RemainingSeconds, which reads the server clock on each call, so two calls on one dock can
 * differ. Each caller subtracts the fast_time minutes itself, because RemainingSeconds leaves them
 * out. The list counts at the end go over the docks and skip null entries.
 */
#include "data/user/shipbuilding.h"

#include <cmath>

#include "base/format.h"
#include "base/int32.h"
#include "base/round.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/master_time.h"
#include "data/member_registration.h"

namespace kavro::api::types::user {
namespace {

// Seconds from the Japan server time to the end of the build (start plus build_time minutes,
// shifted to Japan time as well, so the shift cancels), with fractions; negative once passed.
// Only for a building dock.
double RemainingSeconds(const ShipbuildingProgress& dock) {
  auto start = data::Instant(dock.StartBuilding());
  if (!start) return 0;
  const int64_t end = start->Ticks() + base::kJapanUtcOffset.Ticks() +
                      int64_t{dock.BuildTime()} * base::TimeSpan::kTicksPerMinute;
  // The subtraction stays in whole ticks and only the division is in double, so fractions of a
  // second survive for the progress and the ticket count.
  return static_cast<double>(end - data::DataContext::JapanServerTime().Ticks()) / base::TimeSpan::kTicksPerSecond;
}

std::string TwoDigits(int64_t v) { return base::Format(v, "00"); }

}  // namespace

std::shared_ptr<master::Battleark> MasterBattlearkOf(const ShipbuildingProgress& dock) {
  return data::master_lookup::FirstInTable([](const master::All& a) { return a.Battlearks(); }, dock.BattlearkId());
}

// The full build length, whatever has passed or been shortened. Hours are neither padded nor
// wrapped into days: 90 minutes give "1:30:00", 1500 give "25:00:00".
std::string ShipbuildingProgress::Time() const {
  const int64_t minutes = BuildTime();
  return std::to_string(minutes / 60) + ":" + TwoDigits(minutes % 60) + ":00";
}

// Cuts the fraction toward zero before taking off fast_time, so half a second left already reads
// 0. The result goes negative after the end, -600 ten minutes later, and the text methods rely on
// that sign.
int32_t ShipbuildingProgress::GetRemainingSecond() const {
  if (!StartBuilding()) return 0;
  return base::WrapSub(base::SaturatingToInt32(std::trunc(RemainingSeconds(*this))), base::WrapMul(FastTime(), 60));
}

std::string ShipbuildingProgress::RemainingTime() const {
  const int64_t s = GetRemainingSecond();
  if (s < 0) return "00:00:00";
  return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60);
}

std::string ShipbuildingProgress::HomeRemainingTime() const {
  const int64_t s = GetRemainingSecond();
  if (s < 0) return "00:00";
  return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60);
}

// With 90 minutes built for 30, total is 5400, left 3600 and elapsed 1800, which gives 33.33.
// Before the start time the result is negative, as nothing clamps it from below.
float ShipbuildingProgress::ProgressPercent() const {
  if (!StartBuilding()) return 0;
  const float total = static_cast<float>(base::WrapMul(BuildTime(), 60));
  const float fast = static_cast<float>(FastTime()) * -60.0f;
  const float left = static_cast<float>(RemainingSeconds(*this) + static_cast<double>(fast));
  const float elapsed = total - left;
  // Must come before the zero test: a dock of zero length that has ended counts as 100, and one
  // not yet begun falls through to 0 instead of a division by zero.
  if (elapsed >= total) return 100;
  if (total == 0) return 0;
  return elapsed / total * 100;
}

int32_t ShipbuildingProgress::ProgressPercentInt() const { return base::SaturatingToInt32(ProgressPercent()); }

std::string ShipbuildingProgress::ProgressPercentDisplay() const { return base::Format(ProgressPercent(), "F2"); }

// Needs the full 100: at 99.99 percent the dock is still incomplete although GetRemainingSecond
// already answers 0.
bool ShipbuildingProgress::IsBuildingComplete() const { return StartBuilding() && ProgressPercentInt() == 100; }

std::string ShipbuildingProgress::DockName() const {
  switch (ShipNo()) {
    case 1: return "DOCK-A";
    case 2: return "DOCK-B";
    case 3: return "DOCK-C";
    default: return "";
  }
}

// One ticket for each hour begun, and a full hour counts as begun: 1800 seconds take 1, 3600 take
// 2, half a second takes 1, none left takes 0.
int32_t ShipbuildingProgress::RapidTicketCount() const {
  if (!StartBuilding()) return 0;
  const double hours = (RemainingSeconds(*this) - static_cast<double>(FastTime()) * 60) / 60 / 60;
  return hours > 0 ? base::SaturatingToInt32(std::trunc(hours + 1)) : 0;
}

// Counts finished docks; above 99 means exactly 100 here, since ProgressPercent never exceeds it.
int32_t ShipbuildingProgresses::NotificationCount() const {
  int32_t n = 0;
  for (const auto& dock : Items())
    if (dock && dock->IsBuilding() && dock->ProgressPercentInt() > 99) ++n;
  return n;
}

int32_t ShipbuildingProgresses::IsBuildingCount() const {
  int32_t n = 0;
  for (const auto& dock : Items())
    if (dock && dock->IsBuilding()) ++n;
  return n;
}

std::string ShipbuildingProgresses::NotificationCountDisplay() const { return base::Format(NotificationCount(), "00"); }

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterShipbuildingProgressMembers() {
  using D = user::ShipbuildingProgress;
  r::Register<D>("kavro.api.types.user.ShipbuildingProgress")
      .Property("MasterBattleark", [](const D& d) { return user::MasterBattlearkOf(d); })
      .Property("Time", &D::Time)
      .Method("GetRemainingSecond", &D::GetRemainingSecond)
      .Method("RemainingTime", &D::RemainingTime)
      .Method("HomeRemainingTime", &D::HomeRemainingTime)
      .Property("ProgressPercent", &D::ProgressPercent)
      .Property("ProgressPercentInt", &D::ProgressPercentInt)
      .Property("ProgressPercentDisplay", &D::ProgressPercentDisplay)
      .Property("IsBuilding", &D::IsBuilding)
      .Property("IsBuildingComplete", &D::IsBuildingComplete)
      .Property("DockName", &D::DockName)
      .Property("RapidTicketCount", &D::RapidTicketCount);
  r::Register<user::ShipbuildingProgresses>("kavro.api.types.user.ShipbuildingProgresses")
      .Property("NotificationCount", &user::ShipbuildingProgresses::NotificationCount)
      .Property("IsBuildingCount", &user::ShipbuildingProgresses::IsBuildingCount)
      .Property("NotificationCountDisplay", &user::ShipbuildingProgresses::NotificationCountDisplay);
}

}  // namespace kavro::data::member_registration
