// Lenient parsing of numbers and booleans with invariant-culture rules.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// Integer parse like int.TryParse: optional leading/trailing white space, one leading '+' or
// '-', decimal digits only (no thousands separators, no decimal point), within range.
std::optional<int32_t> TryParseInt32(std::string_view s);
std::optional<int64_t> TryParseInt64(std::string_view s);
// Out-parameter forms: `result` is 0 when parsing fails.
bool TryParseInt32(std::string_view s, int32_t& result);
bool TryParseInt64(std::string_view s, int64_t& result);

// Floating-point parse like double.TryParse with the invariant culture: white space, sign,
// digits with optional ',' group separators in the integer part, '.' decimal point, exponent,
// and the words "Infinity", "-Infinity", "NaN" (any case). Out-of-range values become
// infinities.
std::optional<double> TryParseDouble(std::string_view s);
// Same syntax, rounded once to single precision.
std::optional<float> TryParseFloat(std::string_view s);

// "True" / "False" in any case, surrounded by optional white space.
std::optional<bool> TryParseBool(std::string_view s);

// Throwing forms: std::invalid_argument on bad syntax, std::out_of_range on overflow.
int32_t ParseInt32(std::string_view s);
int64_t ParseInt64(std::string_view s);
double ParseDouble(std::string_view s);

// Value of one hexadecimal digit (either case), or -1.
constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace base
