// DateTime and TimeSpan with 100 ns ticks, the Japan time view, the game day and the text
// formats used by the client.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

// A signed duration in 100 ns ticks.
class TimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerMinute = 600'000'000;
  static constexpr int64_t kTicksPerHour = 36'000'000'000;
  static constexpr int64_t kTicksPerDay = 864'000'000'000;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
  // hours:minutes:seconds and days.hours:minutes:seconds[.milliseconds]. Throws
  // std::out_of_range when the total does not fit.
  constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}
  constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
      : _ticks(Checked(static_cast<__int128>(days) * kTicksPerDay + static_cast<__int128>(hours) * kTicksPerHour +
                       static_cast<__int128>(minutes) * kTicksPerMinute +
                       static_cast<__int128>(seconds) * kTicksPerSecond +
                       static_cast<__int128>(milliseconds) * kTicksPerMillisecond)) {}

  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  // From a real count of units, rounded to the nearest millisecond (halves away from zero).
  // Throws std::overflow_error when out of range or NaN.
  static TimeSpan FromDays(double days);
  static TimeSpan FromHours(double hours);
  static TimeSpan FromMinutes(double minutes);
  static TimeSpan FromSeconds(double seconds);
  static TimeSpan FromMilliseconds(double milliseconds);
  static constexpr TimeSpan Zero() { return TimeSpan(0); }

  constexpr int64_t Ticks() const { return _ticks; }
  // Components (sign of the whole span).
  constexpr int Days() const { return static_cast<int>(_ticks / kTicksPerDay); }
  constexpr int Hours() const { return static_cast<int>(_ticks / kTicksPerHour % 24); }
  constexpr int Minutes() const { return static_cast<int>(_ticks / kTicksPerMinute % 60); }
  constexpr int Seconds() const { return static_cast<int>(_ticks / kTicksPerSecond % 60); }
  constexpr int Milliseconds() const { return static_cast<int>(_ticks / kTicksPerMillisecond % 1000); }
  // Totals as fractional units.
  constexpr double TotalDays() const { return static_cast<double>(_ticks) / kTicksPerDay; }
  constexpr double TotalHours() const { return static_cast<double>(_ticks) / kTicksPerHour; }
  constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / kTicksPerMinute; }
  constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / kTicksPerSecond; }
  constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / kTicksPerMillisecond; }
  // Absolute value.
  constexpr TimeSpan Duration() const { return TimeSpan(_ticks < 0 ? -_ticks : _ticks); }

  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
  constexpr TimeSpan& operator+=(TimeSpan o) { _ticks += o._ticks; return *this; }
  constexpr TimeSpan& operator-=(TimeSpan o) { _ticks -= o._ticks; return *this; }
  constexpr auto operator<=>(const TimeSpan&) const = default;

  // "[-][d.]hh:mm:ss[.fffffff]".
  std::string ToString() const;

 private:
  static constexpr int64_t Checked(__int128 ticks) {
    if (ticks > INT64_MAX || ticks < INT64_MIN) throw std::out_of_range("TimeSpan too long");
    return static_cast<int64_t>(ticks);
  }
  int64_t _ticks = 0;
};

enum class DateTimeKind { kUnspecified, kUtc, kLocal };
enum class DayOfWeek { kSunday, kMonday, kTuesday, kWednesday, kThursday, kFriday, kSaturday };

// A point in time in 100 ns ticks since 0001-01-01 00:00:00, with a kind tag. Comparison
// and subtraction use the ticks only (the kind is ignored).
// Arithmetic that leaves 0001-01-01 .. 9999-12-31 throws std::out_of_range.
class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  // Throws std::out_of_range for ticks outside [0, kMaxTicks].
  explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::kUnspecified);
  // Throws std::out_of_range for an invalid date or time.
  DateTime(int year, int month, int day, DateTimeKind kind = DateTimeKind::kUnspecified);
  DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
           DateTimeKind kind = DateTimeKind::kUnspecified);

  static DateTime MinValue() { return DateTime(); }
  static DateTime MaxValue() { return DateTime(kMaxTicks); }
  static bool IsLeapYear(int year);
  // Throws std::out_of_range for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return _ticks; }
  constexpr DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  base::DayOfWeek DayOfWeek() const;
  int DayOfYear() const;
  // Midnight of the same day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;
  // Same ticks, other kind.
  DateTime WithKind(DateTimeKind kind) const;

  DateTime Add(TimeSpan span) const;
  DateTime AddTicks(int64_t ticks) const;
  // Real-valued adds round to the nearest millisecond.
  DateTime AddDays(double days) const;
  DateTime AddHours(double hours) const;
  DateTime AddMinutes(double minutes) const;
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(double milliseconds) const;
  // Calendar adds; the day is clamped to the length of the resulting month.
  DateTime AddMonths(int months) const;
  DateTime AddYears(int years) const;

  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
  bool operator==(const DateTime& o) const { return _ticks == o._ticks; }
  std::strong_ordering operator<=>(const DateTime& o) const { return _ticks <=> o._ticks; }

  // Custom patterns: yyyy yy y MMMM MMM MM M dddd ddd dd d HH H hh h mm m ss s f..fffffff
  // F..FFFFFFF tt t K z zz zzz, '/' ':' as themselves, quoted literals and '\' escapes.
  // Standard: "d" (MM/dd/yyyy), "D", "t", "T", "g", "G", "s", "u", "o"/"O", "r"/"R".
  // An empty pattern is "G" (MM/dd/yyyy HH:mm:ss).
  // Throws std::invalid_argument for an unknown single-letter pattern.
  std::string ToString(std::string_view pattern) const;
  std::string ToString() const { return ToString(""); }

  // Parses `s` exactly with a custom pattern (same letters as ToString, numeric fields only,
  // plus "ddd"/"MMM" English names). The result kind is Unspecified unless the pattern has
  // 'Z'/'K'/'zzz' offsets, in which case it is converted to UTC.
  static std::optional<DateTime> ParseExact(std::string_view s, std::string_view pattern);
  // "Sun, 06 Nov 1994 08:49:37 GMT" (RFC 1123), as UTC.
  static std::optional<DateTime> ParseRfc1123(std::string_view s);
  // "yyyy-MM-ddTHH:mm:ss[.fraction][Z|+hh:mm|-hh:mm]" (also ' ' in place of 'T'). With an
  // offset the result is UTC; without it is Unspecified.
  static std::optional<DateTime> ParseIso8601(std::string_view s);

 private:
  int64_t _ticks = 0;
  DateTimeKind _kind = DateTimeKind::kUnspecified;
};

// Offset of Japan standard time (no daylight saving).
inline constexpr TimeSpan kJapanUtcOffset = TimeSpan(9, 0, 0);
// The hour (Japan time) at which a game day begins.
inline constexpr int kGameDayStartHourJapan = 4;

// The Japan wall-clock view of a UTC instant (kind Unspecified; `utc + kJapanUtcOffset` keeps
// the kind instead).
DateTime ToJapanTime(DateTime utc);
// The UTC instant of a Japan wall-clock time.
DateTime JapanToUtc(DateTime japan);
// The calendar date (midnight, Unspecified) of the game day containing `utc`: the Japan date
// of (utc + 9 h - 4 h).
DateTime GameDay(DateTime utc);
// The UTC instant at which the game day containing `utc` began (04:00 Japan time).
DateTime GameDayStartUtc(DateTime utc);

// The offset used for kLocal conversions. Defaults to Japan time; tests may change it.
TimeSpan LocalUtcOffset();
void SetLocalUtcOffset(TimeSpan offset);
// Kind-aware conversions: a Utc value is returned unchanged by ToUniversalTime, a Local one by
// ToLocalTime; Unspecified is taken as the other kind.
DateTime ToLocalTime(DateTime t);
DateTime ToUniversalTime(DateTime t);

// Unix time conversions (UTC).
DateTime FromUnixSeconds(int64_t seconds);
DateTime FromUnixMilliseconds(int64_t milliseconds);
// Floor division for instants before 1970.
int64_t ToUnixSeconds(DateTime utc);
int64_t ToUnixMilliseconds(DateTime utc);

// Seconds and nanoseconds since the Unix epoch (the wire timestamp). nanos in [0, 1e9).
struct Timestamp {
  int64_t seconds = 0;
  int32_t nanos = 0;
  bool operator==(const Timestamp&) const = default;
};
// UTC DateTime of a timestamp (nanos truncated to ticks). Throws std::out_of_range when the
// instant is outside the DateTime range.
DateTime FromTimestamp(Timestamp ts);
// Timestamp of an instant; the kind is ignored (ticks are taken as UTC).
Timestamp ToTimestamp(DateTime utc);

}  // namespace base
