/*
 * Turns numbers into text under single-letter patterns such as "N2", custom patterns such as
 * "#,##0.00" and composite strings such as "{0,5:F1}". A number that needs layout first becomes a
 * Digits value, so rounding and layout work on decimal text whatever the source type. Format tries
 * ParseStandard, and a non-empty pattern that it refuses goes to FormatCustom, which splits the
 * pattern, analyses a section, rounds and renders. FormatComposite finds the items and passes
 * their patterns on through FormatArg. Nothing is kept between calls.
 */
#include "base/format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "base/text.h"

namespace base {
namespace {

// A decimal number: value = 0.d1d2d3... * 10^scale. Empty digits mean zero.
struct Digits {
  // Once a builder returns there are no leading or trailing zeros: 1200 is "12" with scale 4, and
  // 0.05 is "5" with scale -1. Zero is recognised by empty digits.
  std::string digits;
  int scale = 0;
  bool negative = false;
};

void StripTrailingZeros(Digits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.scale = 0;
}

Digits FromInteger(int64_t v) {
  Digits d;
  d.negative = v < 0;
  // Negating in unsigned arithmetic gives INT64_MIN its true magnitude, 9223372036854775808, where
  // -v would overflow.
  uint64_t u = d.negative ? 0ull - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  if (u != 0) d.digits = std::to_string(u);
  // Must come before the zeros are stripped: 1200 needs all four integer digits counted.
  d.scale = static_cast<int>(d.digits.size());
  StripTrailingZeros(d);
  return d;
}

// Parses the output of "%.*e" ("d.dddde+XX").
Digits FromScientificText(const char* text, bool negative) {
  Digits d;
  d.negative = negative;
  const char* p = text;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  int exp = *p == 'e' ? std::atoi(p + 1) : 0;
  // The exponent puts the point after the first digit but scale puts it before, hence + 1:
  // "1.25e+02" gives "125" with scale 3.
  d.scale = exp + 1;
  size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    d.digits.clear();
    d.scale = 0;
  }
  StripTrailingZeros(d);
  return d;
}

// `precision` significant digits, correctly rounded from the exact binary value.
Digits FromDoubleSignificant(double v, int precision) {
  std::vector<char> buf(precision + 32);
  std::snprintf(buf.data(), buf.size(), "%.*e", precision - 1, std::fabs(v));
  return FromScientificText(buf.data(), std::signbit(v));
}

// Shortest digits that read back as the same double (or float).
template <typename F>
Digits FromShortest(F v) {
  char buf[64];
  // to_chars picks the shortest form for F itself, so 0.1f gives one digit and not the longer
  // expansion it has as a double. It writes no terminator, and FromScientificText reads up to one,
  // so it is added below.
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
  *r.ptr = '\0';
  return FromScientificText(buf, std::signbit(v));
}

// Exactly `decimals` digits after the point, correctly rounded (ties to even).
Digits FromDoubleFixed(double v, int decimals) {
  // The largest double has 309 integer digits, so 400 leaves room for them, the point and the
  // terminator.
  std::vector<char> buf(400 + decimals);
  std::snprintf(buf.data(), buf.size(), "%.*f", decimals, std::fabs(v));
  Digits d;
  d.negative = std::signbit(v);
  int intDigits = 0;
  bool seenPoint = false;
  for (const char* p = buf.data(); *p; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    d.digits.push_back(*p);
    if (!seenPoint) ++intDigits;
  }
  size_t first = d.digits.find_first_not_of('0');
  // The value rounded to nothing. The sign stays, so -0.001 at two decimals ends up as "-0.00".
  if (first == std::string::npos) {
    d.digits.clear();
    d.scale = 0;
    return d;
  }
  d.digits.erase(0, first);
  // Leading zeros come off the count of integer digits: "0.05" is read as "005" with one integer
  // digit, and 1 - 2 gives scale -1.
  d.scale = intDigits - static_cast<int>(first);
  StripTrailingZeros(d);
  return d;
}

// Keeps `pos` digits, rounding half away from zero on the decimal digits.
void RoundDigits(Digits& d, int pos) {
  // A negative pos means the first digit lies below the place that decides rounding, so the value
  // becomes zero. A pos of 0 goes on to look at that digit: 0.05 at one decimal has pos 0 and
  // becomes 0.1.
  if (pos < 0 || d.digits.empty()) {
    if (pos < 0) {
      d.digits.clear();
      d.scale = 0;
    }
    return;
  }
  if (static_cast<size_t>(pos) >= d.digits.size()) return;
  bool up = d.digits[pos] >= '5';
  d.digits.resize(pos);
  if (up) {
    // The carry runs back over nines: "1299" cut to three digits turns "129" into "13", and the
    // unchanged scale of 4 makes it 1300.
    int i = pos;
    while (i > 0 && d.digits[i - 1] == '9') --i;
    d.digits.resize(i);
    if (i > 0) {
      d.digits[i - 1]++;
    } else {
      // Nines all the way: 996 cut to two digits becomes "1", and scale goes from 3 to 4 for 1000.
      d.digits = "1";
      d.scale++;
    }
  }
  StripTrailingZeros(d);
}

// Digit `i` of the integer/fraction stream (0 past the end).
char DigitAt(const Digits& d, int i) {
  // Negative indexes give '0' too, which supplies the zeros after the point when scale is below
  // zero.
  return i >= 0 && static_cast<size_t>(i) < d.digits.size() ? d.digits[i] : '0';
}

// Integer part with at least `minDigits` digits, optionally grouped by three.
std::string IntegerPart(const Digits& d, int minDigits, bool group) {
  int n = d.scale > minDigits ? d.scale : minDigits;
  std::string out;
  for (int i = 0; i < n; ++i) {
    // Right-aligns the digits in n places; a negative idx is padding, so 7 in three places is 007.
    // When grouping, a comma goes in wherever the digits still to come are a multiple of three.
    int idx = i - (n - (d.scale > 0 ? d.scale : 0));
    char c = d.scale > 0 && idx >= 0 ? DigitAt(d, idx) : '0';
    if (group && i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(c);
  }
  return out;
}

// Exactly `decimals` fraction digits.
std::string FractionPart(const Digits& d, int decimals) {
  std::string out;
  for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.scale + i));
  return out;
}

// Leaves out the sign and cuts rather than rounds, so the caller must have rounded d to `decimals`
// already.
std::string FixedText(const Digits& d, int decimals, bool group) {
  std::string out = IntegerPart(d, 1, group);
  if (decimals > 0) {
    out.push_back('.');
    out += FractionPart(d, decimals);
  }
  return out;
}

std::string ExponentText(int exp, int minDigits, bool plus) {
  std::string out;
  if (exp < 0) {
    out.push_back('-');
    exp = -exp;
  } else if (plus) {
    out.push_back('+');
  }
  std::string num = std::to_string(exp);
  while (static_cast<int>(num.size()) < minDigits) num.insert(num.begin(), '0');
  return out + num;
}

// General format: fixed unless the exponent is beyond `maxDigits` or below -5.
std::string GeneralText(const Digits& d, int maxDigits) {
  std::string out = d.negative ? "-" : "";
  if (d.digits.empty()) return out + "0";
  int scale = d.scale;
  // scale is the exponent plus one. 0.0001 has scale -3 and stays fixed; 0.00001 has scale -4 and
  // prints as 1E-05.
  if (scale > maxDigits || scale < -3) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back('.');
      out.append(d.digits, 1);
    }
    out += "E" + ExponentText(scale - 1, 2, true);
    return out;
  }
  if (scale <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-scale), '0');
    out += d.digits;
    return out;
  }
  // Puts back zeros that stripping removed: "12" with scale 4 prints 1200.
  for (int i = 0; i < scale; ++i) out.push_back(DigitAt(d, i));
  if (static_cast<int>(d.digits.size()) > scale) {
    out.push_back('.');
    out.append(d.digits, scale);
  }
  return out;
}

std::string ScientificText(const Digits& d, int decimals, char e) {
  std::string out = d.negative ? "-" : "";
  out.push_back(DigitAt(d, 0));
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 1; i <= decimals; ++i) out.push_back(DigitAt(d, i));
  }
  out.push_back(e);
  // Zero has scale 0, which would show as exponent -1, so its exponent is set to 0 here.
  out += ExponentText(d.digits.empty() ? 0 : d.scale - 1, 3, true);
  return out;
}

// ---- custom patterns ----

// Splits into sections at unquoted, unescaped ';'.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  // Holds views into `pattern`, whose characters must outlive the result. At least one element is
  // returned, which PickSection relies on for its fallback.
  std::vector<std::string_view> out;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\\') {
      ++i;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == ';') {
      out.push_back(pattern.substr(start, i - start));
      start = i + 1;
      if (out.size() == 2) break;
    }
  }
  out.push_back(pattern.substr(start));
  return out;
}

std::string_view PickSection(const std::vector<std::string_view>& sections, size_t n) {
  if (n < sections.size() && !sections[n].empty()) return sections[n];
  return sections[0];
}

struct SectionInfo {
  int intPlaceholders = 0;
  int minIntDigits = 0;  // placeholders from the first '0' before the point
  int decimalPlaceholders = 0;
  int minDecimals = 0;  // up to the last '0' after the point
  bool hasPoint = false;
  bool group = false;
  int scaleAdjust = 0;  // +2 per '%', -3 per trailing ','
};

SectionInfo Analyze(std::string_view sec) {
  SectionInfo info;
  int firstZero = -1;
  int pendingCommas = 0;
  bool seenDigit = false;
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    switch (c) {
      case '\\':
        ++i;
        break;
      case '\'':
      case '"': {
        size_t end = sec.find(c, i + 1);
        // An unclosed quote runs to the end of the section. RenderSection does the same, and the
        // two must agree on which characters are placeholders.
        i = end == std::string_view::npos ? sec.size() : end;
        break;
      }
      case '0':
      case '#':
        if (info.hasPoint) {
          ++info.decimalPlaceholders;
          if (c == '0') info.minDecimals = info.decimalPlaceholders;
        } else {
          // A comma groups only when it stands between digit placeholders, as in "#,##0". Commas
          // still pending at the point or at the end scale instead: "0,," divides by a million.
          if (pendingCommas > 0 && seenDigit) info.group = true;
          pendingCommas = 0;
          if (c == '0' && firstZero < 0) firstZero = info.intPlaceholders;
          ++info.intPlaceholders;
          seenDigit = true;
        }
        break;
      case '.':
        if (!info.hasPoint) {
          info.hasPoint = true;
          info.scaleAdjust -= 3 * pendingCommas;
          pendingCommas = 0;
        }
        break;
      case ',':
        if (!info.hasPoint && seenDigit) ++pendingCommas;
        break;
      case '%':
        info.scaleAdjust += 2;
        break;
      default:
        break;
    }
  }
  if (!info.hasPoint) info.scaleAdjust -= 3 * pendingCommas;
  // In "#,##0" the first '0' is the last of four placeholders, which gives 1; "0##" gives 3.
  info.minIntDigits = firstZero < 0 ? 0 : info.intPlaceholders - firstZero;
  return info;
}

// Expects d already scaled and rounded for this section by FormatCustom. `sign` puts '-' ahead of
// everything, literals included.
std::string RenderSection(std::string_view sec, const SectionInfo& info, const Digits& d, bool sign) {
  // Integer digits to place: all significant ones, at least minIntDigits.
  int intDigits = d.scale > 0 ? d.scale : 0;
  if (d.digits.empty()) intDigits = 0;
  int shown = intDigits > info.minIntDigits ? intDigits : info.minIntDigits;
  // Digit text of the integer part (no grouping yet).
  std::string intText;
  for (int i = 0; i < shown; ++i) {
    int idx = i - (shown - intDigits);
    intText.push_back(idx >= 0 ? DigitAt(d, idx) : '0');
  }
  int fracDigits = static_cast<int>(d.digits.size()) - d.scale;
  if (fracDigits < 0 || d.digits.empty()) fracDigits = 0;
  // '#' places past the last significant digit stay empty, while '0' places are filled: 1.5 under
  // "0.00#" has one fraction digit, raised to two, for "1.50".
  int decimals = fracDigits > info.decimalPlaceholders ? info.decimalPlaceholders : fracDigits;
  if (decimals < info.minDecimals) decimals = info.minDecimals;

  std::string out = sign ? "-" : "";
  int placeholder = 0;     // integer placeholders seen
  size_t emitted = 0;      // integer digits written
  int fracIndex = 0;       // decimal placeholders seen
  bool afterPoint = false;
  auto emitInt = [&](size_t count) {
    for (size_t k = 0; k < count && emitted < intText.size(); ++k) {
      size_t remaining = intText.size() - emitted;
      if (info.group && emitted > 0 && remaining % 3 == 0) out.push_back(',');
      out.push_back(intText[emitted++]);
    }
  };
  for (size_t i = 0; i < sec.size(); ++i) {
    char c = sec[i];
    switch (c) {
      case '0':
      case '#':
        if (!afterPoint) {
          // Placeholder k of n takes the digit aligned with it; the first takes any surplus.
          int fromEnd = info.intPlaceholders - placeholder;  // this placeholder's position from the right
          size_t want = 0;
          // For 12345 under "0-00" the first placeholder wants 5 - 3 + 1 = 3 digits and the others
          // one each, for "123-45". When the number is shorter than fromEnd, the placeholder
          // writes nothing.
          if (static_cast<int>(intText.size()) >= fromEnd) want = intText.size() - fromEnd + 1 - emitted;
          emitInt(want);
          ++placeholder;
        } else {
          if (fracIndex < decimals) out.push_back(DigitAt(d, d.scale + fracIndex));
          ++fracIndex;
        }
        break;
      case '.':
        if (!afterPoint) {
          afterPoint = true;
          // Flushes integer digits that had no placeholder, so 12.5 under ".00" is "12.50".
          emitInt(intText.size());
          // With no decimals to show the point is dropped: 3 under "0.##" is "3".
          if (decimals > 0) out.push_back('.');
        }
        break;
      case ',':
        break;
      case '%':
        out.push_back('%');
        break;
      case '\\':
        if (i + 1 < sec.size()) out.push_back(sec[++i]);
        break;
      case '\'':
      case '"': {
        size_t end = sec.find(c, i + 1);
        if (end == std::string_view::npos) end = sec.size();
        out.append(sec.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      default:
        out.push_back(c);
        break;
    }
  }
  // A pattern without placeholders shows only its literals.
  if (!afterPoint && info.intPlaceholders > 0) emitInt(intText.size());
  return out;
}

// `floating`: a negative double or float that rounds to zero keeps its sign ("-0") in a
// single-section pattern; integers never do.
std::string FormatCustom(Digits d, std::string_view pattern, bool floating) {
  std::vector<std::string_view> sections = SplitSections(pattern);
  size_t index = d.digits.empty() ? 2 : (d.negative ? 1 : 0);
  std::string_view sec = PickSection(sections, index);
  // A zero or negative value picks its own section only when that section exists.
  size_t used = (index < sections.size() && !sections[index].empty()) ? index : 0;
  SectionInfo info = Analyze(sec);
  if (!d.digits.empty()) {
    // Percent signs and trailing commas only move the point, which loses no digits. 0.2567 under
    // "0.0%" gets scale 2, keeps 2 + 1 digits and prints 25.7%.
    d.scale += info.scaleAdjust;
    RoundDigits(d, d.scale + info.decimalPlaceholders);
    // Rounding can turn a value into zero, which changes the section: -0.001 under
    // "0.00;(0.00);none" starts in the second and ends in the third. With two sections it goes to
    // the first.
    if (d.digits.empty()) {
      size_t zeroUsed = (sections.size() > 2 && !sections[2].empty()) ? 2 : 0;
      if (zeroUsed != used) {
        used = zeroUsed;
        sec = sections[used];
        info = Analyze(sec);
      }
    }
  }
  // A section chosen for negatives writes its own sign marks, so -5 under "0;(0)" is "(5)".
  if (!d.negative || used != 0) return RenderSection(sec, info, d, false);
  if (!d.digits.empty()) return RenderSection(sec, info, d, true);
  // Negative zero after rounding. A pattern with its own negative section never gets an
  // automatic sign; otherwise floating-point values keep it when some digit is shown.
  bool negativeSection = sections.size() > 1 && !sections[1].empty();
  std::string text = RenderSection(sec, info, d, false);
  bool hasDigit = text.find_first_of("0123456789") != std::string::npos;
  // As a double, -0.4 gives "-0" under "0", but under "#" no digit is shown and no sign is added.
  return floating && !negativeSection && hasDigit ? "-" + text : text;
}

// ---- standard patterns ----

struct Standard {
  char letter = 0;
  // -1 means no precision was given, which keeps "F" (two decimals) apart from "F0".
  int precision = -1;
};

// "X" or "X99"; anything else is custom.
bool ParseStandard(std::string_view pattern, Standard& s) {
  // One letter and at most two digits, so a given precision stays within 0 to 99. "F100" is too
  // long and is rendered as a custom pattern.
  if (pattern.empty() || pattern.size() > 3) return false;
  char c = pattern[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  int p = -1;
  for (size_t i = 1; i < pattern.size(); ++i) {
    if (pattern[i] < '0' || pattern[i] > '9') return false;
    p = (p < 0 ? 0 : p * 10) + (pattern[i] - '0');
  }
  s.letter = c;
  s.precision = p;
  return true;
}

[[noreturn]] void BadFormat(std::string_view pattern) {
  throw std::invalid_argument("format specifier was invalid: " + std::string(pattern));
}

std::string Signed(const Digits& d, std::string body) { return d.negative ? "-" + body : body; }

// Adding 2 to scale multiplies by 100. Zero keeps scale 0, as scale 2 would print it with two
// integer digits.
std::string PercentText(Digits d, int decimals) {
  // Invariant percent patterns: "n %" and "-n %".
  if (!d.digits.empty()) d.scale += 2;
  return Signed(d, FixedText(d, decimals, true) + " %");
}

std::string HexText(uint64_t u, int precision, bool upper) {
  const char* hex = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  do {
    out.insert(out.begin(), hex[u & 15]);
    u >>= 4;
  } while (u);
  while (static_cast<int>(out.size()) < precision) out.insert(out.begin(), '0');
  return out;
}

// hexBits is passed apart from value because the width shows: an int32_t of -1 must print as
// FFFFFFFF, not as sixteen F's.
std::string FormatInteger(int64_t value, uint64_t hexBits, std::string_view pattern) {
  Standard s;
  if (pattern.empty()) return std::to_string(value);
  if (!ParseStandard(pattern, s)) return FormatCustom(FromInteger(value), pattern, false);
  Digits d = FromInteger(value);
  int p = s.precision;
  switch (s.letter) {
    case 'D':
    case 'd': {
      std::string body = IntegerPart(d, p < 1 ? 1 : p, false);
      return Signed(d, body);
    }
    case 'X':
    case 'x':
      return HexText(hexBits, p, s.letter == 'X');
    case 'N':
    case 'n':
      return Signed(d, FixedText(d, p < 0 ? 2 : p, true));
    case 'F':
    case 'f':
      return Signed(d, FixedText(d, p < 0 ? 2 : p, false));
    case 'P':
    case 'p':
      return PercentText(d, p < 0 ? 2 : p);
    case 'G':
    case 'g':
    case 'R':
    case 'r':
      if (p > 0) {
        // 12345 under "G2" is rounded to "12" with scale 5, which is above 2, and prints 1.2E+04.
        RoundDigits(d, p);
        return GeneralText(d, p);
      }
      return std::to_string(value);
    case 'E':
    case 'e':
      RoundDigits(d, (p < 0 ? 6 : p) + 1);
      return ScientificText(d, p < 0 ? 6 : p, s.letter);
    default:
      BadFormat(pattern);
  }
}

template <typename F>
std::string ShortestText(F value, int precision);

template <typename F>
std::string FormatFloating(F value, std::string_view pattern) {
  constexpr bool kIsFloat = sizeof(F) == sizeof(float);
  // Handled before the pattern is looked at, since the digit builders need finite input; even an
  // invalid pattern gives this text.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  Standard s;
  if (pattern.empty()) return ToString(value);
  if (!ParseStandard(pattern, s)) {
    // Custom patterns round twice, first to 15 or 7 significant digits and then to the pattern.
    // The double nearest 2.675 lies just below it, yet "0.00" gives 2.68, while "F2" rounds the
    // binary value once and gives 2.67.
    return FormatCustom(FromDoubleSignificant(static_cast<double>(value), kIsFloat ? 7 : 15), pattern, true);
  }
  double v = static_cast<double>(value);
  int p = s.precision;
  switch (s.letter) {
    case 'F':
    case 'f': {
      Digits d = FromDoubleFixed(v, p < 0 ? 2 : p);
      d.negative = std::signbit(v);
      return Signed(d, FixedText(d, p < 0 ? 2 : p, false));
    }
    case 'N':
    case 'n': {
      Digits d = FromDoubleFixed(v, p < 0 ? 2 : p);
      return Signed(d, FixedText(d, p < 0 ? 2 : p, true));
    }
    case 'P':
    case 'p': {
      int dec = p < 0 ? 2 : p;
      // Two more decimals are needed since they move before the point: 0.12345 under "P1" rounds
      // to 0.123 and prints 12.3 %.
      Digits d = FromDoubleFixed(v, dec + 2);
      return PercentText(d, dec);
    }
    case 'E':
    case 'e': {
      int dec = p < 0 ? 6 : p;
      Digits d = v == 0 ? Digits{"", 0, std::signbit(v)} : FromDoubleSignificant(v, dec + 1);
      return ScientificText(d, dec, s.letter);
    }
    case 'G':
    case 'g':
      if (p > 0) {
        Digits d = FromDoubleSignificant(v, p);
        return GeneralText(d, p);
      }
      return ToString(value);
    case 'R':
    case 'r':
      // For float this can differ from ToString, which rounds to 7 digits; here enough digits are
      // kept to read back as the same value.
      return ShortestText(value, kIsFloat ? 7 : 15);
    default:
      BadFormat(pattern);
  }
}

}  // namespace

std::string Format(int64_t value, std::string_view pattern) {
  return FormatInteger(value, static_cast<uint64_t>(value), pattern);
}
std::string Format(int32_t value, std::string_view pattern) {
  return FormatInteger(value, static_cast<uint32_t>(value), pattern);
}
std::string Format(double value, std::string_view pattern) { return FormatFloating(value, pattern); }
std::string Format(float value, std::string_view pattern) { return FormatFloating(value, pattern); }

namespace {
// Shortest text; scientific once the exponent passes the type's precision (15 or 7 digits).
template <typename F>
std::string ShortestText(F value, int precision) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  Digits d = FromShortest(value);
  int n = static_cast<int>(d.digits.size());
  // A number with more digits than the limit raises it: 1234567890123456 has 16 digits and stays
  // fixed, while 1e15 has one digit and scale 16, above 15, and prints 1E+15.
  return GeneralText(d, n > precision ? n : precision);
}
}  // namespace

std::string ToString(double value) { return ShortestText(value, 15); }
std::string ToString(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return GeneralText(FromDoubleSignificant(value, 7), 7);
}
std::string ToString(bool value) { return value ? "True" : "False"; }
std::string ToString(int64_t value) { return std::to_string(value); }
std::string ToString(int32_t value) { return std::to_string(value); }

// Strings and bools ignore the pattern, so "{0:F2}" with a string prints it unchanged.
std::string FormatArg::Format(std::string_view pattern) const {
  return std::visit(
      [&](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return ToString(v);
        } else {
          // base:: is needed because a plain Format would find this member function first.
          return base::Format(v, pattern);
        }
      },
      _value);
}

std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg* argv = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      throw std::invalid_argument("unbalanced '}' in composite format");
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // Takes the first '}', so a pattern inside an item cannot contain one, quoted or not.
    size_t close = format.find('}', i);
    if (close == std::string_view::npos) throw std::invalid_argument("unclosed '{' in composite format");
    std::string_view item = format.substr(i + 1, close - i - 1);
    i = close + 1;
    std::string_view pattern;
    // The pattern is split off before the comma is sought, otherwise the comma in "{0:#,##0}"
    // would be read as an alignment.
    size_t colon = item.find(':');
    if (colon != std::string_view::npos) {
      pattern = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int alignment = 0;
    size_t comma = item.find(',');
    if (comma != std::string_view::npos) {
      auto a = Trim(item.substr(comma + 1));
      auto r = std::from_chars(a.data(), a.data() + a.size(), alignment);
      if (r.ec != std::errc() || r.ptr != a.data() + a.size()) throw std::invalid_argument("bad alignment");
      item = item.substr(0, comma);
    }
    std::string idx = Trim(item);
    size_t index = 0;
    auto r = std::from_chars(idx.data(), idx.data() + idx.size(), index);
    if (idx.empty() || r.ec != std::errc() || r.ptr != idx.data() + idx.size() || index >= args.size()) {
      throw std::invalid_argument("bad index in composite format");
    }
    std::string text = argv[index].Format(pattern);
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    size_t len = Utf16Length(text);
    // Text wider than the field is kept whole. A negative alignment pads on the right: 42 under
    // "{0,-5}" is followed by three spaces, and under "{0,5}" they come first.
    if (len < width) {
      std::string pad(width - len, ' ');
      text = alignment < 0 ? text + pad : pad + text;
    }
    out += text;
  }
  return out;
}

}  // namespace base
