/*
 * Checks the dock timers, texts, counts and master lookup against a clock held at kNow. Dock
 * builds a record whose start lies a given time before that moment, so the expected seconds and
 * percentages are exact. The fixture begins without master or user data, and only the lookup test
 * adds a master.
 */
#include "data/user/shipbuilding.h"

#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using testing::kNow;

// A dock started `agoSeconds` (with fractions in milliseconds) before now.
std::shared_ptr<ShipbuildingProgress> Dock(int32_t buildMinutes, int32_t fastMinutes, int64_t agoMilliseconds,
                                           int32_t shipNo = 1) {
  // The battleark id is always 5, the id of the row that the MasterBattleark test adds.
  auto d = std::make_shared<ShipbuildingProgress>();
  d->SetShipNo(shipNo);
  d->SetBattlearkId(5);
  d->SetBuildTime(buildMinutes);
  d->SetFastTime(fastMinutes);
  const int64_t ms = base::ToUnixMilliseconds(kNow) - agoMilliseconds;
  auto& ts = d->MutableStartBuilding();
  // Rounds down for times before 1970 too, so that the nanos below never come out negative: -500
  // ms become -1 second and 500,000,000 nanos.
  ts.SetSeconds(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
  ts.SetNanos(static_cast<int32_t>((ms - ts.Seconds() * 1000) * 1'000'000));
  return d;
}

// The context is a member, so each test gets its own, with the clock back at kNow.
class DockTest : public ::testing::Test {
 protected:
  data::ScopedDataContext _context{nullptr, nullptr, kNow};
};

// The start time is never set here, which is what makes a dock idle; the zeros come from the early
// returns, while the dock name needs no start.
TEST_F(DockTest, IdleDock) {
  ShipbuildingProgress d;
  d.SetShipNo(2);
  EXPECT_EQ(d.GetRemainingSecond(), 0);
  EXPECT_EQ(d.RemainingTime(), "00:00:00");
  EXPECT_EQ(d.HomeRemainingTime(), "00:00");
  EXPECT_FALSE(d.IsBuilding());
  EXPECT_FALSE(d.IsBuildingComplete());
  EXPECT_EQ(d.ProgressPercent(), 0);
  EXPECT_EQ(d.RapidTicketCount(), 0);
  EXPECT_EQ(d.DockName(), "DOCK-B");
}

// Each row holds one dock and everything derived from it, so that the different roundings are seen
// side by side. With half a second left the countdown shows 0, yet the progress is 5399.5 / 5400,
// one ticket is still due and the dock is incomplete. The two rows of zero length cover both sides
// of the guard against dividing by zero.
TEST_F(DockTest, TimersAtTheirBounds) {
  struct Case {
    const char* name;
    std::shared_ptr<ShipbuildingProgress> dock;
    int32_t remaining;
    const char* text;
    const char* home;
    float percent;
    int32_t tickets;
    bool complete;
  } cases[] = {
      {"a third done", Dock(90, 0, 30 * 60 * 1000), 3600, "01:00:00", "01:00", 33.333336f, 2, false},
      {"fast built", Dock(90, 60, 30 * 60 * 1000), 0, "00:00:00", "00:00", 100, 0, true},
      {"ended ten minutes ago", Dock(90, 0, 100 * 60 * 1000), -600, "00:00:00", "00:00", 100, 0, true},
      {"half a second left", Dock(90, 0, 90 * 60 * 1000 - 500), 0, "00:00:00", "00:00", 99.990738f, 1, false},
      {"25 hours left", Dock(1500, 0, 0), 90000, "25:00:00", "25:00", 0, 26, false},
      {"30 minutes left", Dock(60, 0, 30 * 60 * 1000), 1800, "00:30:00", "00:30", 50, 1, false},
      {"an hour and a half left", Dock(120, 0, 30 * 60 * 1000), 5400, "01:30:00", "01:30", 25, 2, false},
      {"3725 seconds left", Dock(120, 0, (7200 - 3725) * 1000), 3725, "01:02:05", "01:02", 48.26389f, 2, false},
      {"before the start", Dock(60, 0, -60 * 1000), 3660, "01:01:00", "01:01", -1.6666667f, 2, false},
      {"zero length, ended", Dock(0, 0, 1000), -1, "00:00:00", "00:00", 100, 0, true},
      {"zero length, not begun", Dock(0, 0, -1000), 1, "00:00:01", "00:00", 0, 1, false},
  };
  for (const auto& c : cases) {
    // Puts the row's name into a failure message, as the checks are the same lines for all rows.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.dock->GetRemainingSecond(), c.remaining);
    EXPECT_EQ(c.dock->RemainingTime(), c.text);
    EXPECT_EQ(c.dock->HomeRemainingTime(), c.home);
    EXPECT_FLOAT_EQ(c.dock->ProgressPercent(), c.percent);
    EXPECT_EQ(c.dock->RapidTicketCount(), c.tickets);
    EXPECT_EQ(c.dock->IsBuildingComplete(), c.complete);
  }
  auto third = Dock(90, 0, 30 * 60 * 1000);
  // Exact equality, unlike the tolerant float comparison in the loop.
  EXPECT_EQ(third->ProgressPercent(), 33.333336f);
  EXPECT_EQ(third->ProgressPercentDisplay(), "33.33");
  EXPECT_EQ(third->ProgressPercentInt(), 33);
}

TEST_F(DockTest, TextsAndCounts) {
  struct Case {
    int32_t minutes;
    const char* text;
  } times[] = {{90, "1:30:00"}, {5, "0:05:00"}, {1500, "25:00:00"}};
  for (const auto& t : times) EXPECT_EQ(Dock(t.minutes, 0, 0)->Time(), t.text);
  // The numbers just outside the named docks 1 to 3.
  for (int32_t no : {0, 4}) EXPECT_EQ(Dock(1, 0, 0, no)->DockName(), "");
  EXPECT_EQ(Dock(1, 0, 0, 3)->DockName(), "DOCK-C");

  ShipbuildingProgresses docks;
  EXPECT_EQ(docks.NotificationCountDisplay(), "00");
  // One dock at a third, one finished and one idle: two are building, and only the finished one is
  // notified.
  docks.Items() = {Dock(90, 0, 30 * 60 * 1000, 1), Dock(90, 0, 100 * 60 * 1000, 2), std::make_shared<ShipbuildingProgress>()};
  EXPECT_EQ(docks.IsBuildingCount(), 2);
  EXPECT_EQ(docks.NotificationCount(), 1);
  EXPECT_EQ(docks.NotificationCountDisplay(), "01");
}

TEST_F(DockTest, MasterBattleark) {
  auto master = std::make_shared<master::All>();
  auto row = std::make_shared<master::Battleark>();
  row->SetId(5);
  master->MutableBattlearks().Items().push_back(row);
  auto dock = Dock(1, 0, 0);
  EXPECT_EQ(MasterBattlearkOf(*dock), nullptr);
  _context.SetMaster(master);
  // Compares pointers: the lookup hands out the table's own row, not a copy.
  EXPECT_EQ(MasterBattlearkOf(*dock), row);
  dock->SetBattlearkId(0);
  EXPECT_EQ(MasterBattlearkOf(*dock), nullptr);
}

}  // namespace
}  // namespace kavro::api::types::user
