/*
 * Turns text into integers, floating-point numbers and booleans, independently of the process
 * locale for numbers. Integers are accumulated digit by digit with a range check before each step.
 * Floats are first checked and rewritten by CleanFloat, and only that cleaned text reaches
 * strtod_l or strtof_l. The throwing forms build on the same parsers as the Try forms, so both
 * accept the same syntax.
 */
#include "base/parse.h"

#include <clocale>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <stdexcept>
#include <string>

#include "base/text.h"

namespace base {
namespace {

// Number white space: space and U+0009..U+000D only.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view TrimNumberWhite(std::string_view s) {
  while (!s.empty() && IsNumberWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsNumberWhite(s.back())) s.remove_suffix(1);
  return s;
}

// Accumulates in the unsigned counterpart of Int, because the magnitude of the minimum is one more
// than the maximum and would not fit in Int.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view s) {
  s = TrimNumberWhite(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  using U = std::make_unsigned_t<Int>;
  const U limit = negative ? U(std::numeric_limits<Int>::max()) + 1 : U(std::numeric_limits<Int>::max());
  U value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    U d = static_cast<U>(c - '0');
    // Tests before multiplying, so value cannot wrap. For int32_t the positive limit is
    // 2147483647: after 214748364, a 7 gives (limit - 7) / 10 = 214748364 and passes, while an 8
    // gives 214748363 and fails. After a minus sign the limit is 2147483648, so the 8 passes.
    if (value > (limit - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  // Negates while still unsigned, since the minimum's magnitude has no positive Int form.
  return negative ? static_cast<Int>(U(0) - value) : static_cast<Int>(value);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Created once and kept for the life of the process. The "C" locale fixes '.' as the decimal
// point, whatever setlocale has chosen.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Marks words that bypass strtod. CleanFloat returns an empty string for them, so a caller must
// look at this value before using the text.
enum class Special { kNone, kNaN, kPosInf, kNegInf };

// Validates the invariant float syntax and returns the cleaned text ("-123.45e6") for strtod.
std::optional<std::string> CleanFloat(std::string_view s, Special& special) {
  special = Special::kNone;
  s = TrimNumberWhite(s);
  if (EqualsIgnoreCase(s, "NaN") || EqualsIgnoreCase(s, "-NaN") || EqualsIgnoreCase(s, "+NaN")) {
    special = Special::kNaN;
    return std::string();
  }
  if (EqualsIgnoreCase(s, "Infinity") || EqualsIgnoreCase(s, "+Infinity")) {
    special = Special::kPosInf;
    return std::string();
  }
  if (EqualsIgnoreCase(s, "-Infinity")) {
    special = Special::kNegInf;
    return std::string();
  }
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') out.push_back('-');
    ++i;
  }
  // Set by a digit on either side of the point, so ".5" and "5." pass but "." does not. It also
  // bars a comma before the first digit.
  bool digits = false;
  // Integer part; a group separator may follow any digit.
  while (i < s.size()) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      out.push_back(c);
      digits = true;
    } else if (c == ',' && digits) {
    } else {
      break;
    }
    ++i;
  }
  if (i < s.size() && s[i] == '.') {
    out.push_back('.');
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      out.push_back(s[i]);
      digits = true;
      ++i;
    }
  }
  if (!digits) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    std::string exp = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
    size_t start = j;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp.push_back(s[j++]);
    // An exponent without digits leaves i on the 'e', so "1e" fails the length check below.
    if (j > start) {
      out += exp;
      i = j;
    }
  }
  // Leftover text means failure: "0x10" stops at 'x', so strtod's hexadecimal syntax is never
  // reached.
  if (i != s.size()) return std::nullopt;
  return out;
}

}  // namespace

std::optional<int32_t> TryParseInt32(std::string_view s) { return ParseInteger<int32_t>(s); }
std::optional<int64_t> TryParseInt64(std::string_view s) { return ParseInteger<int64_t>(s); }

bool TryParseInt32(std::string_view s, int32_t& result) {
  auto v = TryParseInt32(s);
  result = v.value_or(0);
  return v.has_value();
}

bool TryParseInt64(std::string_view s, int64_t& result) {
  auto v = TryParseInt64(s);
  result = v.value_or(0);
  return v.has_value();
}

namespace {
// The converter matches F, so a float is rounded straight from the decimal text and not through
// double.
template <typename F>
std::optional<F> ParseFloating(std::string_view s, F (*convert)(const char*, char**, locale_t)) {
  Special special;
  auto clean = CleanFloat(s, special);
  if (!clean) return std::nullopt;
  switch (special) {
    case Special::kNaN:
      return std::numeric_limits<F>::quiet_NaN();
    case Special::kPosInf:
      return std::numeric_limits<F>::infinity();
    case Special::kNegInf:
      return -std::numeric_limits<F>::infinity();
    case Special::kNone:
      break;
  }
  return convert(clean->c_str(), nullptr, CLocale());
}
}  // namespace

std::optional<double> TryParseDouble(std::string_view s) { return ParseFloating<double>(s, strtod_l); }
std::optional<float> TryParseFloat(std::string_view s) { return ParseFloating<float>(s, strtof_l); }

std::optional<bool> TryParseBool(std::string_view s) {
  std::string t = Trim(s);
  if (EqualsIgnoreCase(t, "True")) return true;
  if (EqualsIgnoreCase(t, "False")) return false;
  return std::nullopt;
}

namespace {
template <typename Int>
Int ParseOrThrow(std::string_view s) {
  auto v = ParseInteger<Int>(s);
  if (v) return *v;
  // Tell overflow from bad syntax: a well-formed digit string that failed overflowed.
  std::string_view t = TrimNumberWhite(s);
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
  // Runs only after ParseInteger failed, so for int32_t "3000000000" is all digits and means
  // overflow, while "abc" or a lone sign is bad syntax.
  bool allDigits = !t.empty();
  for (char c : t) allDigits = allDigits && c >= '0' && c <= '9';
  if (allDigits) throw std::out_of_range("value was either too large or too small");
  throw std::invalid_argument("input string was not in a correct format");
}
}  // namespace

int32_t ParseInt32(std::string_view s) { return ParseOrThrow<int32_t>(s); }
int64_t ParseInt64(std::string_view s) { return ParseOrThrow<int64_t>(s); }

double ParseDouble(std::string_view s) {
  auto v = TryParseDouble(s);
  if (!v) throw std::invalid_argument("input string was not in a correct format");
  return *v;
}

}  // namespace base
