/*
 * Implements calendar dates and durations on a single count of 100 ns ticks, which for a DateTime
 * starts at 0001-01-01 00:00. Calendar fields are not stored: they are worked out from the day
 * number on demand, and the constructors turn fields back into ticks after a range check.
 * Formatting and ParseExact walk the same pattern letters, one appending text, the other filling a
 * Fields record that Build validates and converts. Arithmetic and constructors throw when out of
 * range, while the parsers return an empty optional. The one piece of mutable shared state is the
 * local UTC offset, held in an atomic.
 */
#include "base/date_time.h"

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace base {
namespace {

// Days of the year before each month, indexed by month - 1. The thirteenth entry is the length of
// the year, so December needs no special case in the month search or in DaysInMonth.
constexpr int kDaysToMonth365[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
// 400 * 365 + 97 leap days; the century and four-year blocks below hold 24 and 1 leap days.
constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
// Sunday comes first because DayOfWeek() is used as the index.
constexpr const char* kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

bool Leap(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// Day number counted from 0001-01-01 as 0. The full years before y give 365 days each plus their
// leap days, so 1970-01-01 is 718685 + 492 - 19 + 4 = 719162. The month must already be within 1
// to 12, as it indexes the table.
int64_t DaysFromCivil(int y, int m, int d) {
  const int* table = Leap(y) ? kDaysToMonth366 : kDaysToMonth365;
  int64_t py = y - 1;
  return py * 365 + py / 4 - py / 100 + py / 400 + table[m - 1] + d - 1;
}

struct Civil {
  int year, month, day, dayOfYear;
};

// Inverse of DaysFromCivil for day numbers from 0 up: peels off 400-, 100-, 4- and 1-year blocks,
// then looks up the month in the rest.
Civil CivilFromDays(int64_t days) {
  int64_t n = days;
  int64_t y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int64_t y100 = n / kDaysPer100Years;
  // The last day of a 400-year block would otherwise count as a fifth century. Day 146096 gives
  // 146096 / 36524 = 4; held at 3, it goes on to become 31 December 400 instead of a day in year
  // 401.
  if (y100 == 4) y100 = 3;
  n -= y100 * kDaysPer100Years;
  int64_t y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int64_t y1 = n / 365;
  // Same case for the 366th day of a leap year: 1460 / 365 = 4, though the block has years 0 to 3.
  if (y1 == 4) y1 = 3;
  n -= y1 * 365;
  int year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
  const int* table = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  int m = 1;
  while (n >= table[m]) ++m;
  // n is zero-based within the year, so both the day of the month and the day of the year add 1.
  return {year, m, static_cast<int>(n - table[m - 1] + 1), static_cast<int>(n + 1)};
}

// Returns its argument so that a constructor can check it inside the initialiser list. kMaxTicks
// itself is allowed.
int64_t CheckedTicks(int64_t ticks) {
  if (ticks < 0 || ticks > DateTime::kMaxTicks) throw std::out_of_range("DateTime ticks out of range");
  return ticks;
}

int64_t TimeTicks(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    throw std::out_of_range("DateTime time out of range");
  }
  return hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
         millisecond * TimeSpan::kTicksPerMillisecond;
}

// The month is tested before DaysInMonth is called, as the || chain stops at the first failure.
// This keeps the date message for a bad month, where DaysInMonth would throw its own.
int64_t DateTicks(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DateTime::DaysInMonth(year, month)) {
    throw std::out_of_range("DateTime date out of range");
  }
  return DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay;
}

// Rounds value * scale (milliseconds) half away from zero and returns ticks.
int64_t MillisecondTicks(double value, double millisPerUnit) {
  // The cast below cuts toward zero, so the half is added away from zero: 1.5 ms becomes 2.0 and
  // gives 2, -1.5 becomes -2.0 and gives -2. Anything finer than a millisecond is lost, so 0.0004
  // seconds yields 0 ticks.
  double millis = value * millisPerUnit + (value >= 0 ? 0.5 : -0.5);
  // Beyond about 2.9e5 years either way nothing fits a DateTime or TimeSpan.
  if (!(millis > -922337203685477.0 && millis < 922337203685477.0)) {
    // The test is written as a negated "inside the range", so NaN, which fails both comparisons,
    // also ends here and does not reach the cast.
    throw std::overflow_error("time value out of range");
  }
  return static_cast<int64_t>(millis) * TimeSpan::kTicksPerMillisecond;
}

// Process-wide offset behind LocalUtcOffset, nine hours until SetLocalUtcOffset replaces it. Being
// atomic, it can be read and set from different threads.
std::atomic<int64_t> gLocalOffsetTicks{9 * TimeSpan::kTicksPerHour};

// The width is a minimum: 7 at width 2 gives "07", while 2024 at width 2 stays "2024". A minus
// sign would count toward the width, so callers pass values that are not negative.
void AppendPadded(std::string& out, int64_t value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width) out.append(width - s.size(), '0');
  out += s;
}

// Count is the number of pattern letters: for nine hours, 1 gives "+9", 2 gives "+09" and 3 or
// more "+09:00". The shorter forms leave the minutes out.
void AppendOffset(std::string& out, TimeSpan offset, int count) {
  int64_t t = offset.Ticks();
  out.push_back(t < 0 ? '-' : '+');
  // The sign is already written, so hours and minutes are split from the magnitude; otherwise both
  // would come out negative.
  if (t < 0) t = -t;
  int64_t h = t / TimeSpan::kTicksPerHour;
  int64_t m = t / TimeSpan::kTicksPerMinute % 60;
  if (count == 1) {
    out += std::to_string(h);
  } else {
    AppendPadded(out, h, 2);
    if (count >= 3) {
      out.push_back(':');
      AppendPadded(out, m, 2);
    }
  }
}

size_t RepeatCount(std::string_view p, size_t i) {
  size_t n = 1;
  while (i + n < p.size() && p[i + n] == p[i]) ++n;
  return n;
}

// A one-character pattern is a shorthand, a longer one is taken as custom and returned as a view
// of the caller's text, which has to stay alive while the result is used. An unknown shorthand
// throws, which ParseExact turns into an empty result.
std::string_view ExpandStandard(std::string_view pattern) {
  if (pattern.empty()) return "MM/dd/yyyy HH:mm:ss";
  if (pattern.size() != 1) return pattern;
  switch (pattern[0]) {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'M': case 'm': return "MMMM dd";
    case 'Y': case 'y': return "yyyy MMMM";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'o': case 'O': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r': case 'R': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default: throw std::invalid_argument("unknown date format: " + std::string(pattern));
  }
}

// ---- parsing ----

struct Cursor {
  std::string_view s;
  // Stays at or below s.size(), which Name relies on when it subtracts the two.
  size_t pos = 0;
  bool Done() const { return pos >= s.size(); }
  // Reads between min and max digits.
  bool Number(int minDigits, int maxDigits, int& out) {
    int n = 0;
    int v = 0;
    while (n < maxDigits && pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      v = v * 10 + (s[pos++] - '0');
      ++n;
    }
    // The value is stored and the digits stay consumed even when there were too few, so callers
    // give up after a failure instead of trying something else at this position.
    out = v;
    return n >= minDigits;
  }
  bool Literal(char c) {
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  // Matches one of `names` (case-insensitive), the first `len` letters or all when len == 0.
  bool Name(const char* const* names, int count, size_t len, int& index) {
    for (int i = 0; i < count; ++i) {
      std::string_view name(names[i]);
      // With len 1 or 3 the abbreviated name is compared; the list order decides if two names
      // share a prefix.
      if (len) name = name.substr(0, len);
      if (s.size() - pos < name.size()) continue;
      bool match = true;
      for (size_t k = 0; k < name.size() && match; ++k) {
        char a = s[pos + k], b = name[k];
        // Adding 32 lowers an ASCII letter; other bytes have to match exactly.
        if (a >= 'A' && a <= 'Z') a += 32;
        if (b >= 'A' && b <= 'Z') b += 32;
        match = a == b;
      }
      if (match) {
        // The position moves on a full match alone, so a failed lookup leaves the cursor where it
        // was.
        pos += name.size();
        index = i;
        return true;
      }
    }
    return false;
  }
  // "+hh:mm", "+hhmm", "+hh" or "Z".
  bool Offset(int64_t& ticks, bool allowZ) {
    if (allowZ && (Literal('Z') || Literal('z'))) {
      ticks = 0;
      return true;
    }
    if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return false;
    bool neg = s[pos++] == '-';
    int h = 0, m = 0;
    if (!Number(2, 2, h)) return false;
    // The colon is optional, hence the ignored result.
    Literal(':');
    // Minutes are read when a digit follows, and then need two digits. "+0530" gives 5 and 30,
    // "+09" leaves the minutes at 0.
    if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9' && !Number(2, 2, m)) return false;
    if (h > 14 || m > 59) return false;
    // The sign covers hours and minutes together: "-03:30" is minus 210 minutes.
    ticks = (h * TimeSpan::kTicksPerHour + m * TimeSpan::kTicksPerMinute) * (neg ? -1 : 1);
    return true;
  }
};

// Collects what a parser has read. Parts that the pattern does not mention keep these defaults, so
// a time alone lands on 0001-01-01.
struct Fields {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int64_t fraction = 0;  // ticks
  int pm = -1;           // -1 none, 0 AM, 1 PM
  bool hasOffset = false;
  int64_t offset = 0;
};

// Turns parsed fields into a DateTime. Bad values give an empty optional, so the ranges are tested
// before the calls that would throw, DaysInMonth and the DateTime constructor among them.
std::optional<DateTime> Build(const Fields& f) {
  if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 ||
      f.day > DateTime::DaysInMonth(f.year, f.month)) {
    return std::nullopt;
  }
  int hour = f.hour;
  if (f.pm >= 0) {
    if (hour < 1 || hour > 12) return std::nullopt;
    // The 12-hour clock counts 12 as zero: 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
    hour = hour % 12 + (f.pm ? 12 : 0);
  }
  // Upper bounds suffice, because Number reads digits and no sign.
  if (hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
  int64_t ticks = DaysFromCivil(f.year, f.month, f.day) * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                  f.minute * TimeSpan::kTicksPerMinute + f.second * TimeSpan::kTicksPerSecond + f.fraction;
  if (f.hasOffset) {
    // The text holds the clock at that offset, so taking the offset away gives UTC: 09:00 at
    // +09:00 is 00:00. Near either end of the range this can leave it, hence the second check.
    ticks -= f.offset;
    if (ticks < 0 || ticks > DateTime::kMaxTicks) return std::nullopt;
    return DateTime(ticks, DateTimeKind::kUtc);
  }
  return DateTime(ticks);
}

// Scales a fraction to seven digits, that is to ticks. The digit count is needed because the value
// has lost its leading zeros: "5" is 5000000 ticks, "05" is 500000, and no digits at all give 0.
int64_t FractionTicks(int value, int digits) {
  int64_t t = value;
  for (int i = digits; i < 7; ++i) t *= 10;
  return t;
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromDays(double days) { return TimeSpan(MillisecondTicks(days, 86'400'000.0)); }
TimeSpan TimeSpan::FromHours(double hours) { return TimeSpan(MillisecondTicks(hours, 3'600'000.0)); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return TimeSpan(MillisecondTicks(minutes, 60'000.0)); }
TimeSpan TimeSpan::FromSeconds(double seconds) { return TimeSpan(MillisecondTicks(seconds, 1000.0)); }
TimeSpan TimeSpan::FromMilliseconds(double ms) { return TimeSpan(MillisecondTicks(ms, 1.0)); }

std::string TimeSpan::ToString() const {
  std::string out;
  // Negates in unsigned arithmetic, because the smallest int64_t has no positive counterpart.
  uint64_t t = _ticks < 0 ? 0ull - static_cast<uint64_t>(_ticks) : static_cast<uint64_t>(_ticks);
  if (_ticks < 0) out.push_back('-');
  uint64_t days = t / kTicksPerDay;
  // Days appear when there are some, and the fraction below when it is not zero, then with seven
  // digits: minus one day, 2:03:04.5 prints as "-1.02:03:04.5000000".
  if (days) out += std::to_string(days) + ".";
  AppendPadded(out, static_cast<int64_t>(t / kTicksPerHour % 24), 2);
  out.push_back(':');
  AppendPadded(out, static_cast<int64_t>(t / kTicksPerMinute % 60), 2);
  out.push_back(':');
  AppendPadded(out, static_cast<int64_t>(t / kTicksPerSecond % 60), 2);
  if (uint64_t frac = t % kTicksPerSecond) {
    out.push_back('.');
    AppendPadded(out, static_cast<int64_t>(frac), 7);
  }
  return out;
}

// ---- DateTime ----

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : _ticks(CheckedTicks(ticks)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day)), _kind(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : _ticks(DateTicks(year, month, day) + TimeTicks(hour, minute, second, millisecond)), _kind(kind) {}

bool DateTime::IsLeapYear(int year) { return Leap(year); }

int DateTime::DaysInMonth(int year, int month) {
  if (month < 1 || month > 12) throw std::out_of_range("month out of range");
  const int* table = Leap(year) ? kDaysToMonth366 : kDaysToMonth365;
  // Difference of two running totals; February of a leap year is 60 - 31 = 29.
  return table[month] - table[month - 1];
}

// Year, Month, Day and DayOfYear each repeat the whole conversion; code that needs several of them
// can call CivilFromDays once, as AddMonths and ToString do.
int DateTime::Year() const { return CivilFromDays(_ticks / TimeSpan::kTicksPerDay).year; }
int DateTime::Month() const { return CivilFromDays(_ticks / TimeSpan::kTicksPerDay).month; }
int DateTime::Day() const { return CivilFromDays(_ticks / TimeSpan::kTicksPerDay).day; }
int DateTime::DayOfYear() const { return CivilFromDays(_ticks / TimeSpan::kTicksPerDay).dayOfYear; }
int DateTime::Hour() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerHour % 24); }
int DateTime::Minute() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerMinute % 60); }
int DateTime::Second() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(_ticks / TimeSpan::kTicksPerMillisecond % 1000); }
// 0001-01-01 was a Monday.
base::DayOfWeek DateTime::DayOfWeek() const {
  // The 1 shifts day 0 to Monday in a week that begins with Sunday as 0. 1970-01-01 is day 719162,
  // and 719163 % 7 = 4, a Thursday.
  return static_cast<base::DayOfWeek>((_ticks / TimeSpan::kTicksPerDay + 1) % 7);
}
DateTime DateTime::Date() const { return DateTime(_ticks - _ticks % TimeSpan::kTicksPerDay, _kind); }
TimeSpan DateTime::TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::kTicksPerDay); }
// Changes the label and leaves the clock reading alone; ToLocalTime and ToUniversalTime are the
// ones that shift it.
DateTime DateTime::WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }

DateTime DateTime::Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
DateTime DateTime::AddTicks(int64_t ticks) const {
  // Compares with the room left on either side instead of adding first, as the sum itself could
  // overflow.
  if (ticks > kMaxTicks - _ticks || ticks < -_ticks) throw std::out_of_range("DateTime arithmetic out of range");
  return DateTime(_ticks + ticks, _kind);
}
// This and the fractional adders below round the amount to whole milliseconds; Add and AddTicks
// are exact.
DateTime DateTime::AddDays(double days) const { return AddTicks(MillisecondTicks(days, 86'400'000.0)); }
DateTime DateTime::AddHours(double hours) const { return AddTicks(MillisecondTicks(hours, 3'600'000.0)); }
DateTime DateTime::AddMinutes(double minutes) const { return AddTicks(MillisecondTicks(minutes, 60'000.0)); }
DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(MillisecondTicks(seconds, 1000.0)); }
DateTime DateTime::AddMilliseconds(double ms) const { return AddTicks(MillisecondTicks(ms, 1.0)); }

DateTime DateTime::AddMonths(int months) const {
  // Keeps the int sum below far from overflow while still spanning the full range of years.
  if (months < -120000 || months > 120000) throw std::out_of_range("months out of range");
  Civil c = CivilFromDays(_ticks / TimeSpan::kTicksPerDay);
  // Months counted from year 0 with January as 0. 31 January 2024 plus one month is 24288 + 0 + 1
  // = 24289, which splits into year 2024 and month 2.
  int total = c.year * 12 + (c.month - 1) + months;
  int year = total / 12;
  int month = total % 12 + 1;
  // A negative total also gives a year of 0 or less, so it is turned away here before its month is
  // used.
  if (year < 1 || year > 9999) throw std::out_of_range("DateTime arithmetic out of range");
  // A day that the target month lacks becomes its last day, so 31 January goes to 29 or 28
  // February.
  int day = c.day < DaysInMonth(year, month) ? c.day : DaysInMonth(year, month);
  return DateTime(DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay + _ticks % TimeSpan::kTicksPerDay, _kind);
}

DateTime DateTime::AddYears(int years) const {
  // The limit times 12 is just what AddMonths accepts. 29 February moves to the 28th when the
  // target year is not a leap year.
  if (years < -10000 || years > 10000) throw std::out_of_range("years out of range");
  return AddMonths(years * 12);
}

// Walks the pattern run by run: n starts as the number of equal letters at i and selects the form,
// and a case that consumes another amount of pattern resets n before the loop advances by it.
std::string DateTime::ToString(std::string_view pattern) const {
  std::string_view p = ExpandStandard(pattern);
  // "%x" formats a single custom letter.
  if (p.size() == 2 && p[0] == '%') p.remove_prefix(1);
  Civil c = CivilFromDays(_ticks / TimeSpan::kTicksPerDay);
  std::string out;
  for (size_t i = 0; i < p.size();) {
    char ch = p[i];
    size_t n = RepeatCount(p, i);
    switch (ch) {
      case 'y':
        if (n <= 2) {
          // For 2005, "y" writes "5" and "yy" writes "05".
          AppendPadded(out, c.year % 100, static_cast<int>(n));
        } else {
          AppendPadded(out, c.year, static_cast<int>(n));
        }
        break;
      case 'M':
        if (n <= 2) {
          AppendPadded(out, c.month, static_cast<int>(n));
        } else {
          std::string_view name = kMonthNames[c.month - 1];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'd':
        if (n <= 2) {
          AppendPadded(out, c.day, static_cast<int>(n));
        } else {
          std::string_view name = kDayNames[static_cast<int>(DayOfWeek())];
          out += n == 3 ? name.substr(0, 3) : name;
        }
        break;
      case 'H':
        AppendPadded(out, Hour(), n >= 2 ? 2 : 1);
        break;
      case 'h': {
        int h = Hour() % 12;
        // Midnight and noon both show as 12.
        AppendPadded(out, h == 0 ? 12 : h, n >= 2 ? 2 : 1);
        break;
      }
      case 'm':
        AppendPadded(out, Minute(), n >= 2 ? 2 : 1);
        break;
      case 's':
        AppendPadded(out, Second(), n >= 2 ? 2 : 1);
        break;
      case 'f':
      case 'F': {
        if (n > 7) throw std::invalid_argument("too many fraction digits");
        int64_t frac = _ticks % TimeSpan::kTicksPerSecond;
        // Cuts digits off without rounding: 1299999 ticks with "ff" gives "12".
        for (size_t k = n; k < 7; ++k) frac /= 10;
        std::string digits;
        AppendPadded(digits, frac, static_cast<int>(n));
        if (ch == 'F') {
          while (!digits.empty() && digits.back() == '0') digits.pop_back();
          // With no digits left the point before them goes too, so "ss.FFF" on a whole second ends
          // after the seconds.
          if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
        }
        out += digits;
        break;
      }
      case 't': {
        std::string_view ampm = Hour() < 12 ? "AM" : "PM";
        out += n == 1 ? ampm.substr(0, 1) : ampm;
        break;
      }
      case 'K':
        if (_kind == DateTimeKind::kUtc) {
          out.push_back('Z');
        } else if (_kind == DateTimeKind::kLocal) {
          AppendOffset(out, LocalUtcOffset(), 3);
        }
        // Repeated K letters are handled one at a time, unlike the other letters, whose run length
        // selects a form.
        n = 1;
        break;
      case 'z':
        AppendOffset(out, _kind == DateTimeKind::kUtc ? TimeSpan() : LocalUtcOffset(), n > 3 ? 3 : static_cast<int>(n));
        break;
      case '\'':
      case '"': {
        size_t end = p.find(ch, i + 1);
        if (end == std::string_view::npos) throw std::invalid_argument("unterminated quote in date format");
        out.append(p.substr(i + 1, end - i - 1));
        // Skips the text and both quotes. For an empty pair the closing quote is at i + 1, so
        // nothing is written and n is 2.
        n = end - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= p.size()) throw std::invalid_argument("trailing escape in date format");
        out.push_back(p[i + 1]);
        n = 2;
        break;
      case '%':
        n = 1;
        break;
      default:
        out.append(n, ch);
        break;
    }
    i += n;
  }
  return out;
}

// Reads s by the same letters that ToString writes. Any mismatch, a malformed pattern or an
// impossible date gives an empty optional.
std::optional<DateTime> DateTime::ParseExact(std::string_view s, std::string_view pattern) {
  std::string_view p;
  try {
    p = ExpandStandard(pattern);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
  // In these shorthands the zone is quoted text, "GMT" or "Z", which is matched as a literal and
  // sets no offset. The flag lets the end of the function mark the result as UTC.
  bool utcPattern = pattern == "r" || pattern == "R" || pattern == "u";
  Cursor cur{s};
  Fields f;
  for (size_t i = 0; i < p.size();) {
    char ch = p[i];
    size_t n = RepeatCount(p, i);
    int v = 0;
    int index = 0;
    switch (ch) {
      case 'y':
        if (n <= 2) {
          if (!cur.Number(n, 2, v)) return std::nullopt;
          // Two-digit years split at 50: 49 becomes 2049, 50 becomes 1950.
          f.year = v + 2000 - (v >= 50 ? 100 : 0);
        } else {
          // "yyy" takes three or four digits, "yyyy" exactly four, and longer runs exactly their
          // own length.
          if (!cur.Number(static_cast<int>(n), n > 4 ? static_cast<int>(n) : 4, v)) return std::nullopt;
          f.year = v;
        }
        break;
      case 'M':
        if (n <= 2) {
          if (!cur.Number(static_cast<int>(n), 2, v)) return std::nullopt;
          f.month = v;
        } else {
          if (!cur.Name(kMonthNames, 12, n == 3 ? 3 : 0, index)) return std::nullopt;
          f.month = index + 1;
        }
        break;
      case 'd':
        // Up to two letters read the day number. Longer runs consume a weekday name, which is not
        // compared with the date.
        if (n <= 2) {
          if (!cur.Number(static_cast<int>(n), 2, v)) return std::nullopt;
          f.day = v;
        } else if (!cur.Name(kDayNames, 7, n == 3 ? 3 : 0, index)) {
          return std::nullopt;
        }
        break;
      case 'H':
      case 'h':
        if (!cur.Number(n >= 2 ? 2 : 1, 2, v)) return std::nullopt;
        f.hour = v;
        // A 12-hour value without a marker counts as AM. A marker read earlier is kept, and one
        // read later overwrites this.
        if (ch == 'h' && f.pm < 0) f.pm = 0;
        break;
      case 'm':
        if (!cur.Number(n >= 2 ? 2 : 1, 2, v)) return std::nullopt;
        f.minute = v;
        break;
      case 's':
        if (!cur.Number(n >= 2 ? 2 : 1, 2, v)) return std::nullopt;
        f.second = v;
        break;
      case 'f':
      case 'F': {
        if (n > 7) return std::nullopt;
        size_t start = cur.pos;
        // Lower-case f demands exactly n digits, F accepts anything from none to n.
        if (!cur.Number(ch == 'f' ? static_cast<int>(n) : 0, static_cast<int>(n), v)) return std::nullopt;
        f.fraction = FractionTicks(v, static_cast<int>(cur.pos - start));
        break;
      }
      case 't': {
        const char* const names[] = {"AM", "PM"};
        if (!cur.Name(names, 2, n == 1 ? 1 : 0, index)) return std::nullopt;
        f.pm = index;
        break;
      }
      case 'K':
        n = 1;
        // The zone is optional for K; when it is absent, no offset is recorded and the result is
        // not converted to UTC.
        if (!cur.Done() && (s[cur.pos] == 'Z' || s[cur.pos] == '+' || s[cur.pos] == '-')) {
          if (!cur.Offset(f.offset, true)) return std::nullopt;
          f.hasOffset = true;
        }
        break;
      case 'z':
        // Here an offset is required and "Z" is refused; the number of z letters makes no
        // difference.
        if (!cur.Offset(f.offset, false)) return std::nullopt;
        f.hasOffset = true;
        break;
      case '\'':
      case '"': {
        size_t end = p.find(ch, i + 1);
        if (end == std::string_view::npos) return std::nullopt;
        for (char lit : p.substr(i + 1, end - i - 1)) {
          if (!cur.Literal(lit)) return std::nullopt;
        }
        n = end - i + 1;
        break;
      }
      case '\\':
        if (i + 1 >= p.size() || !cur.Literal(p[i + 1])) return std::nullopt;
        n = 2;
        break;
      default:
        for (size_t k = 0; k < n; ++k) {
          if (!cur.Literal(ch)) return std::nullopt;
        }
        break;
    }
    i += n;
  }
  // Text left after the pattern is a failure, not ignored.
  if (!cur.Done()) return std::nullopt;
  if (utcPattern) f.hasOffset = true;
  return Build(f);
}

// The day may have one or two digits. The zone sits in quotes and sets no offset, so the kind is
// stamped on afterwards.
std::optional<DateTime> DateTime::ParseRfc1123(std::string_view s) {
  auto r = ParseExact(s, "ddd, d MMM yyyy HH':'mm':'ss 'GMT'");
  if (!r) r = ParseExact(s, "ddd, d MMM yyyy HH':'mm':'ss 'UTC'");
  return r ? std::optional<DateTime>(r->WithKind(DateTimeKind::kUtc)) : std::nullopt;
}

// Accepts a date alone, or a date with hours and minutes; seconds, fraction and zone are optional.
// With a zone the result is UTC: "2024-01-01T09:00+09:00" gives midnight of that day.
std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
  Cursor cur{s};
  Fields f;
  if (!cur.Number(4, 4, f.year) || !cur.Literal('-') || !cur.Number(2, 2, f.month) || !cur.Literal('-') ||
      !cur.Number(2, 2, f.day)) {
    return std::nullopt;
  }
  if (!cur.Done()) {
    if (!cur.Literal('T') && !cur.Literal('t') && !cur.Literal(' ')) return std::nullopt;
    if (!cur.Number(2, 2, f.hour) || !cur.Literal(':') || !cur.Number(2, 2, f.minute)) return std::nullopt;
    if (cur.Literal(':')) {
      if (!cur.Number(2, 2, f.second)) return std::nullopt;
      if (cur.Literal('.') || cur.Literal(',')) {
        size_t start = cur.pos;
        int v = 0;
        if (!cur.Number(1, 7, v)) return std::nullopt;
        // At most seven digits reach the value, which is what one tick can resolve.
        f.fraction = FractionTicks(v, static_cast<int>(cur.pos - start));
        // Digits beyond 100 ns are dropped.
        while (!cur.Done() && s[cur.pos] >= '0' && s[cur.pos] <= '9') ++cur.pos;
      }
    }
    if (!cur.Done()) {
      if (!cur.Offset(f.offset, true)) return std::nullopt;
      f.hasOffset = true;
    }
  }
  if (!cur.Done()) return std::nullopt;
  return Build(f);
}

// ---- Japan time and the game day ----

DateTime ToJapanTime(DateTime utc) { return DateTime(utc.Ticks()).Add(kJapanUtcOffset); }
DateTime JapanToUtc(DateTime japan) { return DateTime(japan.Ticks(), DateTimeKind::kUtc).Add(-kJapanUtcOffset); }

// Moving the clock back by the start hour before cutting off the time puts the hours between
// midnight and the start into the previous day. The result is a date on the Japan calendar, not a
// UTC instant.
DateTime GameDay(DateTime utc) {
  return ToJapanTime(utc).Add(-TimeSpan(kGameDayStartHourJapan, 0, 0)).Date();
}

// Undoes both shifts of GameDay, so the result is the UTC instant at which the game day containing
// utc began.
DateTime GameDayStartUtc(DateTime utc) {
  return JapanToUtc(GameDay(utc).Add(TimeSpan(kGameDayStartHourJapan, 0, 0)));
}

TimeSpan LocalUtcOffset() { return TimeSpan(gLocalOffsetTicks.load()); }
void SetLocalUtcOffset(TimeSpan offset) { gLocalOffsetTicks.store(offset.Ticks()); }

// A value that is not marked local is taken as UTC, while ToUniversalTime takes one that is not
// marked UTC as local. An unmarked time is therefore shifted by both, and the kind has to be right
// before the call.
DateTime ToLocalTime(DateTime t) {
  if (t.Kind() == DateTimeKind::kLocal) return t;
  return DateTime(t.Ticks(), DateTimeKind::kLocal).Add(LocalUtcOffset());
}

DateTime ToUniversalTime(DateTime t) {
  if (t.Kind() == DateTimeKind::kUtc) return t;
  return DateTime(t.Ticks(), DateTimeKind::kUtc).Add(-LocalUtcOffset());
}

// ---- Unix time ----

DateTime FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kMin = -DateTime::kUnixEpochTicks / TimeSpan::kTicksPerSecond;
  constexpr int64_t kMax = (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  // Checked before the multiplication, which could overflow for large input.
  if (seconds < kMin || seconds > kMax) throw std::out_of_range("unix seconds out of range");
  return DateTime(DateTime::kUnixEpochTicks + seconds * TimeSpan::kTicksPerSecond, DateTimeKind::kUtc);
}

DateTime FromUnixMilliseconds(int64_t ms) {
  constexpr int64_t kMin = -DateTime::kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
  constexpr int64_t kMax = (DateTime::kMaxTicks - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
  if (ms < kMin || ms > kMax) throw std::out_of_range("unix milliseconds out of range");
  return DateTime(DateTime::kUnixEpochTicks + ms * TimeSpan::kTicksPerMillisecond, DateTimeKind::kUtc);
}

namespace {
// Rounds toward minus infinity where plain division cuts toward zero, so times before 1970 fall
// into the unit that contains them: -1 divided by 1000 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
}  // namespace

// Uses the ticks as they are and does not look at the kind, so a local time has to be converted
// first.
int64_t ToUnixSeconds(DateTime utc) {
  return FloorDiv(utc.Ticks() - DateTime::kUnixEpochTicks, TimeSpan::kTicksPerSecond);
}
int64_t ToUnixMilliseconds(DateTime utc) {
  return FloorDiv(utc.Ticks() - DateTime::kUnixEpochTicks, TimeSpan::kTicksPerMillisecond);
}

DateTime FromTimestamp(Timestamp ts) {
  // Normalise nanos outside [0, 1e9) into the seconds.
  int64_t seconds = ts.seconds + FloorDiv(ts.nanos, 1'000'000'000);
  // The rest is never negative: nanos of -1 takes one second off and leaves 999999999.
  int64_t nanos = ts.nanos - FloorDiv(ts.nanos, 1'000'000'000) * 1'000'000'000;
  DateTime base = FromUnixSeconds(seconds);
  // Drops what is finer than a tick, so 999999999 ns adds 9999999 ticks.
  return base.AddTicks(nanos / 100);
}

// The seconds are floored, which keeps nanos from 0 to 999999900 even before 1970: one tick before
// the epoch gives seconds -1 and nanos 999999900.
Timestamp ToTimestamp(DateTime utc) {
  int64_t rel = utc.Ticks() - DateTime::kUnixEpochTicks;
  int64_t seconds = FloorDiv(rel, TimeSpan::kTicksPerSecond);
  int64_t ticks = rel - seconds * TimeSpan::kTicksPerSecond;
  return Timestamp{seconds, static_cast<int32_t>(ticks * 100)};
}

}  // namespace base
