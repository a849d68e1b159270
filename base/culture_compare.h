// Culture-aware string order (the collation of a named culture, as a locale's sort shows it),
// distinct from the ordinal compare in text.h. Strings are UTF-8.
#pragma once

#include <string_view>

namespace base {

// The culture used when none is named.
inline constexpr std::string_view kDefaultCulture = "ja-JP";

// Negative, zero or positive as `a` sorts before, with or after `b` in the culture's order.
// An unknown culture falls back to the root collation. Thread-safe.
int CultureCompare(std::string_view a, std::string_view b, std::string_view culture = kDefaultCulture);

// Strict weak order for sorting by CultureCompare.
struct CultureLess {
  std::string_view culture = kDefaultCulture;
  bool operator()(std::string_view a, std::string_view b) const { return CultureCompare(a, b, culture) < 0; }
};

}  // namespace base
