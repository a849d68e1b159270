// Number and value formatting with invariant-culture rules.
//
// Patterns are standard formats (D, F, N, P, X, G, R with optional precision)
// or custom patterns: '0' '#' '.' ',' '%' digits and placeholders, up to three ';' sections
// (positive; negative; zero), '\' escapes and quoted literals. Custom patterns round
// midpoints of the digits away from zero; standard patterns with a precision (F2, N0, P1, E3,
// G4) round the exact binary value, ties to even. Percent follows the invariant "n %".
// Custom patterns see a double as its 15 significant digits and a float as its 7. A negative
// floating-point value that rounds to zero shows as "-0" (in a single-section pattern, as
// the standard patterns do); a pattern with a negative section never gains an extra sign.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace base {

// Formats `value` with a standard or custom pattern. An empty pattern is the default text.
// Throws std::invalid_argument for a malformed standard pattern (e.g. "D" on a double).
std::string Format(int64_t value, std::string_view pattern);
std::string Format(int32_t value, std::string_view pattern);
std::string Format(double value, std::string_view pattern);
std::string Format(float value, std::string_view pattern);

// Default text of a double: the shortest text that reads back as the same value ("1", "0.1",
// "0.30000000000000004", "1E+20", "-0", "NaN", "Infinity", "-Infinity"); scientific from
// 1E+15 (or more digits than that) and below 1E-04.
std::string ToString(double value);
// Default text of a float: the general format with at most seven significant digits
// ("0.3333333", "95.5", "1.234568E+07", "-0"); pattern "R" gives the shortest round-trip text.
std::string ToString(float value);
// "True" / "False".
std::string ToString(bool value);
std::string ToString(int64_t value);
std::string ToString(int32_t value);

// One argument of FormatComposite.
class FormatArg {
 public:
  FormatArg(int32_t v) : _value(v) {}
  FormatArg(int64_t v) : _value(v) {}
  FormatArg(uint32_t v) : _value(int64_t{v}) {}
  FormatArg(double v) : _value(v) {}
  FormatArg(float v) : _value(v) {}
  FormatArg(bool v) : _value(v) {}
  FormatArg(const char* v) : _value(std::string(v)) {}
  FormatArg(std::string_view v) : _value(std::string(v)) {}
  FormatArg(std::string v) : _value(std::move(v)) {}
  // Text of the argument with `pattern` (ignored for strings and bools).
  std::string Format(std::string_view pattern) const;

 private:
  std::variant<int32_t, int64_t, double, float, bool, std::string> _value;
};

// String.Format: "{index[,alignment][:pattern]}" items, "{{" and "}}" for braces.
// Throws std::invalid_argument for a malformed item or an index out of range.
std::string FormatComposite(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace base
