// UTF-8 text helpers with the semantics of a UTF-16 string runtime.
//
// Strings are UTF-8 std::string everywhere. Where behaviour depends on "characters", the unit
// is the UTF-16 code unit (a code point above U+FFFF counts as two). Invalid UTF-8 decodes as
// U+FFFD, one replacement per bad byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point starting at byte offset `pos` and advances `pos` past it.
// Requires pos < s.size(). Malformed sequences yield U+FFFD and advance one byte.
char32_t DecodeCodePoint(std::string_view s, size_t& pos);
// True when `s` is well-formed UTF-8 (no stray, cut or overlong sequences).
bool IsValidUtf8(std::string_view s);
// Appends the UTF-8 form of `cp` (surrogates and values above U+10FFFF become U+FFFD).
void AppendCodePoint(std::string& out, char32_t cp);
// UTF-8 text of a single code point.
std::string EncodeCodePoint(char32_t cp);
// All code points of `s`, in order.
std::u32string ToCodePoints(std::string_view s);
// UTF-8 text of a sequence of code points.
std::string FromCodePoints(std::u32string_view cps);

// Number of UTF-16 code units of `s`: the length of a text wherever one is counted in
// characters.
size_t Utf16Length(std::string_view s);
// UTF-8 -> UTF-16.
std::u16string ToUtf16(std::string_view s);
// UTF-16 -> UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view s);

// Substring by UTF-16 unit positions, clamped to the string (never throws). A cut through a
// surrogate pair leaves U+FFFD for the broken half.
std::string Utf16Substring(std::string_view s, size_t start, size_t length = std::u16string::npos);
// UTF-16 index of the first occurrence of `value` at or after unit `start`; -1 when absent.
// An empty `value` is found at `start` (when start <= length).
int Utf16IndexOf(std::string_view s, std::string_view value, size_t start = 0);
// UTF-16 index of the first occurrence of code point `c`; -1 when absent.
int Utf16IndexOf(std::string_view s, char32_t c, size_t start = 0);
// UTF-16 index of the last occurrence of `value`; -1 when absent.
int Utf16LastIndexOf(std::string_view s, std::string_view value);
// UTF-16 code unit at `index`; throws std::out_of_range past the end.
char16_t Utf16CharAt(std::string_view s, size_t index);
// Pads on the left / right with `pad` up to `totalWidth` UTF-16 units.
std::string PadLeft(std::string_view s, size_t totalWidth, char32_t pad = U' ');
std::string PadRight(std::string_view s, size_t totalWidth, char32_t pad = U' ');

// White space: Unicode Zs, Zl, Zp and the controls U+0009..U+000D, U+0085.
bool IsWhiteSpace(char32_t c);
// True when `s` is empty or only white space.
bool IsNullOrWhiteSpace(std::string_view s);

// Removes white space (or, when `chars` is not empty, any of `chars`) from both / one end.
std::string Trim(std::string_view s);
std::string Trim(std::string_view s, std::u32string_view chars);
std::string TrimStart(std::string_view s);
std::string TrimStart(std::string_view s, std::u32string_view chars);
std::string TrimEnd(std::string_view s);
std::string TrimEnd(std::string_view s, std::u32string_view chars);

// Ordinal comparison in UTF-16 code unit order: negative, zero or positive.
// (Differs from byte order only for code points above U+FFFF against U+E000..U+FFFF.)
int CompareOrdinal(std::string_view a, std::string_view b);
// Functor for ordered containers sorted in ordinal (UTF-16 code unit) order.
struct OrdinalLess {
  bool operator()(std::string_view a, std::string_view b) const { return CompareOrdinal(a, b) < 0; }
};

// Ordinal comparisons that ignore case: both sides are compared after invariant upper-casing
// of each code point (see ToUpperInvariant).
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b);
bool StartsWithOrdinalIgnoreCase(std::string_view s, std::string_view prefix);

enum class SplitOptions { kNone, kRemoveEmptyEntries };
// Splits at each occurrence of `separator`. An empty string separator yields {s}.
std::vector<std::string> Split(std::string_view s, char32_t separator,
                               SplitOptions options = SplitOptions::kNone);
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::kNone);
// Splits at any of `separators`; an empty set splits at white space.
std::vector<std::string> SplitAny(std::string_view s, std::u32string_view separators,
                                  SplitOptions options = SplitOptions::kNone);
// Joins `parts` with `separator`.
std::string Join(std::string_view separator, const std::vector<std::string>& parts);

// Ordinal prefix / suffix / containment tests.
bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool Contains(std::string_view s, std::string_view value);
// Replaces every non-overlapping occurrence of `from` (left to right). An empty `from`
// returns `s` unchanged.
std::string Replace(std::string_view s, std::string_view from, std::string_view to);

// Invariant case mapping for ASCII and Latin-1 / Latin Extended-A letters; other text is
// copied unchanged.
std::string ToLowerInvariant(std::string_view s);
std::string ToUpperInvariant(std::string_view s);
char32_t ToLowerInvariant(char32_t c);
char32_t ToUpperInvariant(char32_t c);

}  // namespace base
