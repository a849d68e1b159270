/*
 * Compares DateTime, TimeSpan and the Japan, local and Unix conversions with expected values
 * written out as literals, mostly through tables of cases run in a loop. DateTime equality looks
 * at ticks alone, so a wrong kind passes EXPECT_EQ, and the tests that care compare Kind() as
 * well. LocalConversions changes the local UTC offset, which outlives the test, so it puts the old
 * one back at the end.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>

namespace base {
namespace {

// Tags the value as UTC. The tag has no effect on comparisons but matters where a conversion or
// format reads the kind, such as ToLocalTime or "o".
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::kUtc);
}

TEST(DateTimeTest, CalendarFields) {
  EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
  // The constructor stops at milliseconds, which are 10,000 ticks each, so 9,999 more ticks reach
  // the last tick of year 9999.
  EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999).Ticks(), DateTime::kMaxTicks);
  struct Case {
    int y, m, d;
    DayOfWeek dow;
    int dayOfYear;
  };
  // Leap rules show in the day numbers: 29 February 2024 is day 31 + 29 = 60, and 1 March 2100 is
  // 31 + 28 + 1 = 60 because 2100 is not a leap year. 2000 divides by 400 and has 366 days.
  const Case cases[] = {
      {1, 1, 1, DayOfWeek::kMonday, 1},          {2000, 1, 1, DayOfWeek::kSaturday, 1},
      {2000, 12, 31, DayOfWeek::kSunday, 366},   {2024, 2, 29, DayOfWeek::kThursday, 60},
      {2100, 3, 1, DayOfWeek::kMonday, 60},      {1900, 12, 31, DayOfWeek::kMonday, 365},
      {9999, 12, 31, DayOfWeek::kFriday, 365},
  };
  for (const auto& c : cases) {
    DateTime t(c.y, c.m, c.d, 13, 14, 15, 16);
    EXPECT_EQ(t.Year(), c.y);
    EXPECT_EQ(t.Month(), c.m);
    EXPECT_EQ(t.Day(), c.d);
    EXPECT_EQ(t.Hour(), 13);
    EXPECT_EQ(t.Minute(), 14);
    EXPECT_EQ(t.Second(), 15);
    EXPECT_EQ(t.Millisecond(), 16);
    EXPECT_EQ(t.DayOfWeek(), c.dow) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 13, 14, 15, 16));
  }
  EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
  EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
  EXPECT_THROW(DateTime(int64_t{-1}), std::out_of_range);
  EXPECT_EQ(DateTime::DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DateTime::DaysInMonth(2000, 2), 29);
}

TEST(DateTimeTest, Arithmetic) {
  DateTime t = Utc(2024, 1, 31, 12);
  // 31 February does not exist, so the day drops to 29, the last one in a leap year.
  EXPECT_EQ(t.AddMonths(1), Utc(2024, 2, 29, 12));
  EXPECT_EQ(t.AddMonths(-2), Utc(2023, 11, 30, 12));
  EXPECT_EQ(Utc(2024, 2, 29).AddYears(1), Utc(2025, 2, 28));
  // 36 hours after noon on 31 January is midnight at the start of 2 February.
  EXPECT_EQ(t.AddDays(1.5), Utc(2024, 2, 2, 0));
  EXPECT_EQ(t.AddHours(-13), Utc(2024, 1, 30, 23));
  // Real-valued adds round to whole milliseconds.
  EXPECT_EQ(t.AddSeconds(0.0004), t);
  // 0.5 ms rounds away from zero to 1 ms, while the 0.4 ms above rounds to nothing.
  EXPECT_EQ(t.AddSeconds(0.0005), t.AddMilliseconds(1));
  EXPECT_EQ(t.AddMilliseconds(-0.5), t.AddTicks(-10000));
  EXPECT_EQ(Utc(2024, 1, 2) - Utc(2024, 1, 1, 12), TimeSpan(12, 0, 0));
  EXPECT_EQ(t + TimeSpan(1, 0, 0) - TimeSpan(1, 0, 0), t);
  EXPECT_EQ(t.AddDays(1).Kind(), DateTimeKind::kUtc);
  // Comparison ignores the kind.
  EXPECT_EQ(DateTime(2024, 1, 1), DateTime(2024, 1, 1, DateTimeKind::kUtc));
  EXPECT_LT(DateTime(2024, 1, 1), DateTime(2024, 1, 2));
  EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
  EXPECT_THROW(DateTime::MinValue().AddDays(-1), std::out_of_range);
  // A count too large for a TimeSpan reports overflow_error; the two cases above have a valid span
  // and fail on the calendar range with out_of_range.
  EXPECT_THROW(t.AddDays(1e300), std::overflow_error);
}

TEST(TimeSpanTest, ComponentsTotalsAndText) {
  TimeSpan s(1, 2, 3, 4, 5);
  EXPECT_EQ(s.Days(), 1);
  EXPECT_EQ(s.Hours(), 2);
  EXPECT_EQ(s.Minutes(), 3);
  EXPECT_EQ(s.Seconds(), 4);
  EXPECT_EQ(s.Milliseconds(), 5);
  EXPECT_DOUBLE_EQ(TimeSpan(1, 30, 0).TotalHours(), 1.5);
  EXPECT_DOUBLE_EQ(TimeSpan::FromMilliseconds(1500).TotalSeconds(), 1.5);
  // -90 s splits into -1 minute and -30 seconds, because integer division and remainder truncate
  // toward zero and both parts take the sign.
  TimeSpan neg = TimeSpan::FromSeconds(-90);
  EXPECT_EQ(neg.Minutes(), -1);
  EXPECT_EQ(neg.Seconds(), -30);
  EXPECT_EQ(neg.Duration(), TimeSpan(0, 1, 30));
  EXPECT_EQ(TimeSpan::FromSeconds(0.0015), TimeSpan::FromMilliseconds(2));
  EXPECT_EQ(TimeSpan::FromDays(1), TimeSpan(24, 0, 0));
  EXPECT_EQ(neg.ToString(), "-00:01:30");
  // 5 ms is 50,000 ticks, printed as seven digits. A zero fraction and zero days are left out, as
  // the neighbouring cases show.
  EXPECT_EQ(s.ToString(), "1.02:03:04.0050000");
  EXPECT_EQ(TimeSpan().ToString(), "00:00:00");
  EXPECT_THROW(TimeSpan::FromSeconds(1e20), std::overflow_error);
  // About 1.9e21 ticks, past the int64_t limit of 9.2e18. The sum is made in 128 bits so that the
  // check sees the true total.
  EXPECT_THROW(TimeSpan(INT32_MAX, 0, 0, 0), std::out_of_range);
  EXPECT_EQ(TimeSpan(-1, 30, 0), TimeSpan(0, -30, 0));
  EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::overflow_error);
}

TEST(DateTimeTest, Formats) {
  // 123 ms plus 4,567 ticks makes the fraction digits 1234567, all different, so a dropped or
  // shifted digit is visible.
  DateTime t = DateTime(2024, 3, 5, 7, 8, 9, 123, DateTimeKind::kUtc).AddTicks(4567);
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"yyyy.MM.dd", "2024.03.05"},
      {"yyyy/MM/dd", "2024/03/05"},
      {"yyyy/MM/dd HH:mm:ss", "2024/03/05 07:08:09"},
      {"MM/dd/yyyy HH:mm:ss", "03/05/2024 07:08:09"},
      {"yyyy-MM-dd", "2024-03-05"},
      {"HH:mm", "07:08"},
      {"mm:ss", "08:09"},
      {"M/d", "3/5"},
      {"M\u6708d\u65e5", "3\u67085\u65e5"},
      {"yy", "24"},
      {"h:mm tt", "7:08 AM"},
      {"fff", "123"},
      {"fffffff", "1234567"},
      {"ss.FFF", "09.123"},
      {"ddd dddd MMM MMMM", "Tue Tuesday Mar March"},
      {"'at' HH\\h", "at 07h"},
      {"r", "Tue, 05 Mar 2024 07:08:09 GMT"},
      {"o", "2024-03-05T07:08:09.1234567Z"},
      {"s", "2024-03-05T07:08:09"},
      {"u", "2024-03-05 07:08:09Z"},
      {"", "03/05/2024 07:08:09"},
  };
  for (const auto& c : cases) EXPECT_EQ(t.ToString(c.pattern), c.expected) << c.pattern;
  EXPECT_EQ(DateTime(2024, 3, 5, 19, 0, 0).ToString("hh tt"), "07 PM");
  // F places drop trailing zeros, and when none remain the point before them goes too.
  EXPECT_EQ(DateTime(2024, 3, 5).ToString("ss.FFF"), "00");
  EXPECT_THROW(t.ToString("Q"), std::invalid_argument);
}

TEST(DateTimeTest, Parsing) {
  EXPECT_EQ(DateTime::ParseExact("2024/03/05 07:08:09", "yyyy/MM/dd HH:mm:ss"), DateTime(2024, 3, 5, 7, 8, 9));
  EXPECT_EQ(DateTime::ParseExact("2024.03.05", "yyyy.MM.dd"), DateTime(2024, 3, 5));
  EXPECT_EQ(DateTime::ParseExact("3/5/2024", "M/d/yyyy"), DateTime(2024, 3, 5));
  // In order: one digit where MM wants two, a trailing space, a day February lacks, and a missing
  // time.
  for (const char* bad : {"2024/3/05 07:08:09", "2024/03/05 07:08:09 ", "2024/02/30 00:00:00", "2024/03/05"}) {
    EXPECT_EQ(DateTime::ParseExact(bad, "yyyy/MM/dd HH:mm:ss"), std::nullopt) << bad;
  }

  auto http = DateTime::ParseRfc1123("Sun, 06 Nov 1994 08:49:37 GMT");
  ASSERT_TRUE(http.has_value());
  EXPECT_EQ(*http, Utc(1994, 11, 6, 8, 49, 37));
  EXPECT_EQ(http->Kind(), DateTimeKind::kUtc);
  EXPECT_EQ(DateTime::ParseRfc1123(http->ToString("r")), http);
  EXPECT_EQ(DateTime::ParseRfc1123("Sun, 06 Nov 1994 08:49:37"), std::nullopt);
  EXPECT_EQ(DateTime::ParseRfc1123("Sun, 06 Foo 1994 08:49:37 GMT"), std::nullopt);

  struct Iso {
    const char* text;
    std::optional<DateTime> expected;
    DateTimeKind kind;
  };
  // The offset is subtracted to reach UTC: 16:08:09+09:00 is 07:08:09, and 01:08:09.5-0600 is
  // 07:08:09.5. Nine fraction digits are cut to the seven that ticks can hold. The year 1 row is
  // well formed, but its UTC instant would fall an hour before the earliest DateTime, so it yields
  // nullopt.
  const Iso cases[] = {
      {"2024-03-05T07:08:09Z", Utc(2024, 3, 5, 7, 8, 9), DateTimeKind::kUtc},
      {"2024-03-05T16:08:09+09:00", Utc(2024, 3, 5, 7, 8, 9), DateTimeKind::kUtc},
      {"2024-03-05T01:08:09.5-0600", Utc(2024, 3, 5, 7, 8, 9, 500), DateTimeKind::kUtc},
      {"2024-03-05T07:08:09", DateTime(2024, 3, 5, 7, 8, 9), DateTimeKind::kUnspecified},
      {"2024-03-05 07:08", DateTime(2024, 3, 5, 7, 8, 0), DateTimeKind::kUnspecified},
      {"2024-03-05", DateTime(2024, 3, 5), DateTimeKind::kUnspecified},
      {"2024-03-05T07:08:09.123456789Z", Utc(2024, 3, 5, 7, 8, 9).AddTicks(1234567), DateTimeKind::kUtc},
      {"2024-13-05T07:08:09Z", std::nullopt, DateTimeKind::kUtc},
      {"2024-03-05T24:00:00Z", std::nullopt, DateTimeKind::kUtc},
      {"2024-03-05T07:08:09+9", std::nullopt, DateTimeKind::kUtc},
      {"0001-01-01T00:00:00+01:00", std::nullopt, DateTimeKind::kUtc},
      {"2024-3-5", std::nullopt, DateTimeKind::kUtc},
  };
  for (const auto& c : cases) {
    auto r = DateTime::ParseIso8601(c.text);
    EXPECT_EQ(r, c.expected) << c.text;
    if (r && c.expected) {
      EXPECT_EQ(r->Kind(), c.kind) << c.text;
    }
  }
}

TEST(DateTimeTest, JapanViewAndGameDay) {
  EXPECT_EQ(ToJapanTime(Utc(2024, 5, 31, 15)), DateTime(2024, 6, 1, 0, 0, 0));
  EXPECT_EQ(ToJapanTime(Utc(2024, 5, 31, 15)).Kind(), DateTimeKind::kUnspecified);
  EXPECT_EQ(JapanToUtc(DateTime(2024, 6, 1)), Utc(2024, 5, 31, 15));
  struct Case {
    DateTime utc;
    DateTime day;
    DateTime start;
  };
  // Adding 9 h and taking off 4 h moves UTC on by 5 h, so the date changes at 19:00 UTC: 31
  // December 19:00 becomes 1 January 00:00.
  const Case cases[] = {
      // 03:59:59 Japan still belongs to the previous game day.
      {Utc(2024, 5, 31, 18, 59, 59), DateTime(2024, 5, 31), Utc(2024, 5, 30, 19)},
      {Utc(2024, 5, 31, 19), DateTime(2024, 6, 1), Utc(2024, 5, 31, 19)},
      {Utc(2024, 6, 1, 12), DateTime(2024, 6, 1), Utc(2024, 5, 31, 19)},
      {Utc(2024, 12, 31, 19), DateTime(2025, 1, 1), Utc(2024, 12, 31, 19)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameDay(c.utc), c.day) << c.utc.ToString("o");
    EXPECT_EQ(GameDayStartUtc(c.utc), c.start) << c.utc.ToString("o");
  }
}

TEST(DateTimeTest, LocalConversions) {
  TimeSpan saved = LocalUtcOffset();
  EXPECT_EQ(saved, TimeSpan(9, 0, 0));
  DateTime utc = Utc(2024, 1, 1, 0);
  DateTime local = ToLocalTime(utc);
  EXPECT_EQ(local, DateTime(2024, 1, 1, 9, 0, 0));
  EXPECT_EQ(local.Kind(), DateTimeKind::kLocal);
  EXPECT_EQ(ToLocalTime(local), local);
  EXPECT_EQ(ToUniversalTime(local), utc);
  EXPECT_EQ(ToUniversalTime(utc), utc);
  EXPECT_EQ(local.ToString("zzz K"), "+09:00 +09:00");
  // Both parts are negative because they are summed; (-5, 30, 0) would mean -4:30.
  SetLocalUtcOffset(TimeSpan(-5, -30, 0));
  EXPECT_EQ(ToLocalTime(utc), DateTime(2023, 12, 31, 18, 30, 0));
  EXPECT_EQ(ToLocalTime(utc).ToString("zz"), "-05");
  // EXPECT_EQ carries on after a mismatch, so this still runs when a comparison above fails.
  SetLocalUtcOffset(saved);
}

TEST(DateTimeTest, UnixAndTimestamp) {
  EXPECT_EQ(FromUnixSeconds(0), Utc(1970, 1, 1));
  EXPECT_EQ(FromUnixSeconds(1700000000), Utc(2023, 11, 14, 22, 13, 20));
  EXPECT_EQ(ToUnixSeconds(Utc(2023, 11, 14, 22, 13, 20)), 1700000000);
  EXPECT_EQ(ToUnixSeconds(Utc(1969, 12, 31, 23, 59, 59, 500)), -1);  // floor, not truncation
  EXPECT_EQ(ToUnixMilliseconds(Utc(1970, 1, 1, 0, 0, 1, 5)), 1005);
  EXPECT_EQ(FromUnixMilliseconds(-1), Utc(1969, 12, 31, 23, 59, 59, 999));
  EXPECT_THROW(FromUnixSeconds(int64_t{1} << 40), std::out_of_range);

  struct Case {
    Timestamp ts;
    DateTime t;
  };
  // nanos count forward even before 1970, so half a second before the epoch is -1 s plus
  // 500,000,000 ns. 123,456,789 ns is 1,234,567 whole ticks, and the last 89 ns are lost.
  const Case cases[] = {
      {{0, 0}, Utc(1970, 1, 1)},
      {{-1, 500'000'000}, Utc(1969, 12, 31, 23, 59, 59, 500)},
      {{1700000000, 123'456'789}, FromUnixSeconds(1700000000).AddTicks(1'234'567)},
      {{-62135596800, 0}, DateTime::MinValue()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromTimestamp(c.ts), c.t);
    EXPECT_EQ(FromTimestamp(c.ts).Kind(), DateTimeKind::kUtc);
  }
  EXPECT_EQ(ToTimestamp(Utc(1969, 12, 31, 23, 59, 59, 500)), (Timestamp{-1, 500'000'000}));
  // The way back gives 1,234,567 * 100 = 123,456,700 ns, so a round trip holds only to whole
  // ticks.
  EXPECT_EQ(ToTimestamp(FromUnixSeconds(1700000000).AddTicks(1'234'567)), (Timestamp{1700000000, 123'456'700}));
  // Nanos outside [0, 1e9) are carried into the seconds.
  EXPECT_EQ(FromTimestamp({0, -100}), Utc(1970, 1, 1).AddTicks(-1));
  EXPECT_EQ(FromTimestamp({0, 2'000'000'000}), Utc(1970, 1, 1, 0, 0, 2));
  EXPECT_THROW(FromTimestamp({-62135596801, 0}), std::out_of_range);
  // These seconds times the ticks per second do not fit in 64 bits; a range error is expected
  // rather than a wrapped date.
  EXPECT_THROW(FromTimestamp({INT64_MAX, 0}), std::out_of_range);
}

}  // namespace
}  // namespace base
