/*
 * Checks the clock's arithmetic with a hand-driven counter. Base() sets the counter and the server
 * time together, a test then moves "now", and the clock's reading follows without any waiting.
 */
#include "api/server_clock.h"

#include <gtest/gtest.h>

namespace kavro::api {
namespace {

class ServerClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The callback refers to this fixture, so it must not be called once the test is over.
    ServerClock::SetRealtimeSource([this] { return now; });
  }
  // The base set at counter `at` to the UTC instant given.
  void Base(float at, int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    // Comes first because SetBase reads the counter.
    now = at;
    base::DateTime t(y, mo, d, h, mi, s, ms, base::DateTimeKind::kUtc);
    int64_t ticks = t.Ticks() - base::DateTime::kUnixEpochTicks;
    // Splits 100 ns ticks into whole seconds and nanoseconds: a rest of 500 ms is 5,000,000 ticks,
    // times 100 gives 500,000,000 ns.
    ServerClock::SetBase({ticks / base::TimeSpan::kTicksPerSecond,
                          static_cast<int32_t>(ticks % base::TimeSpan::kTicksPerSecond * 100)});
  }
  float now = 0;
};

TEST_F(ServerClockTest, RunsOnTheCounterLessOneSecond) {
  Base(50.0f, 2020, 1, 1, 15, 30, 0);
  EXPECT_EQ(ServerClock::GetServerTime(), base::DateTime(2020, 1, 1, 15, 29, 59, 0, base::DateTimeKind::kUtc));
  EXPECT_EQ(ServerClock::GetServerTime().Kind(), base::DateTimeKind::kUtc);
  now = 60.0f;
  EXPECT_EQ(ServerClock::GetServerTime(), base::DateTime(2020, 1, 1, 15, 30, 9, 0, base::DateTimeKind::kUtc));
  // A later base replaces the earlier one.
  Base(70.0f, 2021, 6, 1, 0, 0, 0);
  EXPECT_EQ(ServerClock::GetServerTime(), base::DateTime(2021, 5, 31, 23, 59, 59, 0, base::DateTimeKind::kUtc));
}

TEST_F(ServerClockTest, ElapsedTimeRoundsToTheNearestMillisecond) {
  struct Case {
    float elapsed;
    // For 2.0006 s, less the one second, 1000.6 ms rounds to 1001.
    int ms;  // past the base, the one second already taken off
  } cases[] = {{2.0004f, 1000}, {2.0006f, 1001}, {1.0f, 0}, {0.9996f, 0}, {0.9994f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    // A base at counter 0 keeps the float subtraction from adding an error of its own.
    Base(0.0f, 2020, 1, 1, 0, 0, 0);
    now = c.elapsed;
    base::DateTime at(2020, 1, 1, 0, 0, 0, 0, base::DateTimeKind::kUtc);
    EXPECT_EQ((ServerClock::GetServerTime() - at).Ticks(), c.ms * base::TimeSpan::kTicksPerMillisecond);
  }
}

TEST_F(ServerClockTest, JapanTimeAndWeekday) {
  Base(0.0f, 2020, 1, 1, 15, 30, 0);  // a Wednesday
  EXPECT_EQ(ServerClock::JapanServerTime(), base::DateTime(2020, 1, 2, 0, 29, 59, 0, base::DateTimeKind::kUtc));
  EXPECT_EQ(ServerClock::ServerDayPart(), types::master::Week::Thu);

  Base(0.0f, 2020, 1, 4, 14, 59, 59, 500);  // a Saturday
  // 14:59:59.5 plus 0.5 s less 1 s is 14:59:59 UTC, the last second of Saturday in Japan. One
  // second more makes it Sunday.
  now = 0.5f;
  EXPECT_EQ(ServerClock::JapanServerTime(), base::DateTime(2020, 1, 4, 23, 59, 59, 0, base::DateTimeKind::kUtc));
  EXPECT_EQ(ServerClock::ServerDayPart(), types::master::Week::Sat);
  now = 1.5f;
  EXPECT_EQ(ServerClock::ServerDayPart(), types::master::Week::Sun);
}

TEST_F(ServerClockTest, BeforeAnyBatchReadsNoEarlierThanYearOne) {
  now = 0.25f;
  EXPECT_EQ(ServerClock::GetServerTime().Ticks(), 0);
  // Year 1 plus 3 s, less the one second, leaves 2 s.
  now = 3.0f;
  EXPECT_EQ(ServerClock::GetServerTime().Ticks(), 2 * base::TimeSpan::kTicksPerSecond);
}

}  // namespace
}  // namespace kavro::api
