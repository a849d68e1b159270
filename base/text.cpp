/*
 * Works on UTF-8 bytes while giving results in UTF-16 units, and nearly everything rests on one
 * decoder that advances a byte position by at least one, so the scanning loops end on malformed
 * input too. Searches, splits and replacements match raw bytes and convert only the resulting
 * offset when an index is returned. Trimming, case mapping and ordinal comparison decode code
 * points instead. No state is kept between calls, and functions that return text or lists build
 * new strings.
 */
#include "base/text.h"

#include <stdexcept>

namespace base {
namespace {

// Bytes of the form 10xxxxxx follow a lead byte, so backward scans skip them to find where a code
// point starts.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Units of one code point in UTF-16.
size_t UnitsOf(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }

bool InSet(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }

// Shared by all the trim overloads; `pred` says which code points to strip. b <= e holds
// throughout, so text that is stripped entirely ends with b == e and gives an empty string.
template <typename Pred>
std::string TrimImpl(std::string_view s, bool start, bool end, Pred pred) {
  size_t b = 0;
  size_t e = s.size();
  if (start) {
    while (b < e) {
      size_t p = b;
      if (!pred(DecodeCodePoint(s, p))) break;
      b = p;
    }
  }
  if (end) {
    while (e > b) {
      // Walk back from the last byte to a possible lead byte, never past b, so the end scan can't
      // eat into what the start scan left.
      size_t p = e - 1;
      while (p > b && IsContinuation(static_cast<unsigned char>(s[p]))) --p;
      size_t q = p;
      char32_t c = DecodeCodePoint(s, q);
      // A malformed tail decodes shorter than it looks; step back one byte in that case.
      if (q != e) {
        // For "a\xe3\x81" the walk stops at byte 1, but decoding there ends at 2 instead of 3. The
        // last byte is then judged alone, as U+FFFD.
        p = e - 1;
        q = p;
        c = DecodeCodePoint(s, q);
      }
      if (!pred(c)) break;
      e = p;
    }
  }
  return std::string(s.substr(b, e - b));
}

// Byte offset of UTF-16 unit `unit`, and whether that unit falls inside a surrogate pair.
struct UnitPos {
  size_t byte;
  bool midPair;
};

// Walks from the start, so the cost grows with `unit`. In "a" + U+1F600 + "z", unit 2 gives {1,
// true}: the pair starts at byte 1 and covers units 1 and 2. A unit at or beyond the end gives
// {s.size(), false}, so callers must tell those two cases apart.
UnitPos ByteOfUnit(std::string_view s, size_t unit) {
  size_t pos = 0;
  size_t u = 0;
  while (pos < s.size() && u < unit) {
    size_t p = pos;
    char32_t c = DecodeCodePoint(s, p);
    size_t n = UnitsOf(c);
    if (u + n > unit) return {pos, true};
    u += n;
    pos = p;
  }
  return {pos, false};
}

// Maps one code point at a time. The result can differ in byte length from the input, as U+0130
// (two bytes) lower-cases to "i" (one byte).
std::string CaseMap(std::string_view s, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(map(b)));
      ++pos;
      continue;
    }
    size_t start = pos;
    char32_t c = DecodeCodePoint(s, pos);
    char32_t m = map(c);
    if (m == c) {
      // Copy the source bytes rather than re-encode: a malformed byte decodes to U+FFFD, which
      // maps to itself, and so passes through unaltered.
      out.append(s.substr(start, pos - start));
    } else {
      AppendCodePoint(out, m);
    }
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  for (size_t pos = 0; pos < s.size();) {
    const size_t at = pos;
    // The replacement character stands for a malformed sequence unless it is spelled out.
    if (DecodeCodePoint(s, pos) == kReplacementChar && s.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

// A lead byte gives the number of continuation bytes and the first bits; each continuation adds
// six more. E3 81 82 runs 0x3, 0xC1, 0x3042. Every failure advances one byte only, so the bytes
// after a bad lead are examined again on their own.
char32_t DecodeCodePoint(std::string_view s, size_t& pos) {
  unsigned char b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  size_t need;
  char32_t cp;
  // Smallest value that needs this many bytes. It rejects overlong forms: C0 AF would give 0x2F,
  // below 0x80.
  char32_t min;
  if ((b0 & 0xE0) == 0xC0) {
    need = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    need = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    need = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++pos;
    return kReplacementChar;
  }
  // pos + need is the index of the last byte of the sequence, so it must lie inside `s` before the
  // loop reads it.
  if (pos + need >= s.size()) {
    ++pos;
    return kReplacementChar;
  }
  for (size_t i = 1; i <= need; ++i) {
    unsigned char b = static_cast<unsigned char>(s[pos + i]);
    if (!IsContinuation(b)) {
      ++pos;
      return kReplacementChar;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Surrogates are rejected although their bit pattern is well formed: ED A0 80 would give 0xD800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++pos;
    return kReplacementChar;
  }
  pos += need + 1;
  return cp;
}

// Replacing bad values first means the output is well-formed for any `cp`. U+3042 takes the
// three-byte branch and gives E3 81 82.
void AppendCodePoint(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string EncodeCodePoint(char32_t cp) {
  std::string out;
  AppendCodePoint(out, cp);
  return out;
}

std::u32string ToCodePoints(std::string_view s) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is an upper bound and the loop doesn't
  // reallocate.
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) out.push_back(DecodeCodePoint(s, pos));
  return out;
}

std::string FromCodePoints(std::u32string_view cps) {
  std::string out;
  out.reserve(cps.size());
  for (char32_t c : cps) AppendCodePoint(out, c);
  return out;
}

// Equals ToUtf16(s).size() without building the string; a malformed byte counts as one unit.
size_t Utf16Length(std::string_view s) {
  size_t n = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    if (static_cast<unsigned char>(s[pos]) < 0x80) {
      ++pos;
      ++n;
      continue;
    }
    n += UnitsOf(DecodeCodePoint(s, pos));
  }
  return n;
}

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    char32_t c = DecodeCodePoint(s, pos);
    if (c > 0xFFFF) {
      // The 20 bits left after the subtraction are split in two halves. U+1F600 leaves 0xF600,
      // giving 0xD83D and 0xDC00 + 0x200 = 0xDE00.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // A high surrogate counts only with a low one right after it; the size test comes first so
    // that s[i + 1] is in range. Otherwise just this unit is replaced and the next is handled by
    // itself.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacementChar;
    }
    AppendCodePoint(out, c);
  }
  return out;
}

std::string Utf16Substring(std::string_view s, size_t start, size_t length) {
  std::u16string u = ToUtf16(s);
  // substr throws when the start lies beyond the end, so this test is what makes the call clamp.
  // `length` needs none, since substr shortens it.
  if (start >= u.size()) return {};
  return ToUtf8(std::u16string_view(u).substr(start, length));
}

// Searches bytes, then counts the units before the match. For "z" behind "a", U+00E9, U+3042 and
// U+1F600 the byte offset is 10 and the result is 5.
int Utf16IndexOf(std::string_view s, std::string_view value, size_t start) {
  UnitPos from = ByteOfUnit(s, start);
  if (from.midPair) {
    // Searching from inside a pair: fall back to exact unit semantics.
    std::u16string u = ToUtf16(s);
    size_t r = u.find(ToUtf16(value), start);
    return r == std::u16string::npos ? -1 : static_cast<int>(r);
  }
  // ByteOfUnit stops at the end for any larger `start`. Without this test an empty `value` would
  // be found beyond the text; start equal to the length is still allowed.
  if (start > 0 && from.byte == s.size() && Utf16Length(s) < start) return -1;
  size_t r = s.find(value, from.byte);
  if (r == std::string_view::npos) return -1;
  return static_cast<int>(Utf16Length(s.substr(0, r)));
}

int Utf16IndexOf(std::string_view s, char32_t c, size_t start) {
  return Utf16IndexOf(s, std::string_view(EncodeCodePoint(c)), start);
}

int Utf16LastIndexOf(std::string_view s, std::string_view value) {
  size_t r = s.rfind(value);
  if (r == std::string_view::npos) return -1;
  return static_cast<int>(Utf16Length(s.substr(0, r)));
}

// Scans from the start on each call, so reading a whole text by index takes quadratic time;
// convert with ToUtf16 for that.
char16_t Utf16CharAt(std::string_view s, size_t index) {
  size_t pos = 0;
  size_t u = 0;
  while (pos < s.size()) {
    char32_t c = DecodeCodePoint(s, pos);
    if (c > 0xFFFF) {
      if (index == u) return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
      if (index == u + 1) return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      u += 2;
    } else {
      if (index == u) return static_cast<char16_t>(c);
      ++u;
    }
  }
  throw std::out_of_range("Utf16CharAt: index out of range");
}

// Width is counted in UTF-16 units, not bytes or display columns. Text that is already wide enough
// comes back whole, never cut.
std::string PadLeft(std::string_view s, size_t totalWidth, char32_t pad) {
  size_t len = Utf16Length(s);
  std::string out;
  for (size_t n = len; n < totalWidth; n += UnitsOf(pad)) AppendCodePoint(out, pad);
  out.append(s);
  return out;
}

std::string PadRight(std::string_view s, size_t totalWidth, char32_t pad) {
  std::string out(s);
  for (size_t n = Utf16Length(s); n < totalWidth; n += UnitsOf(pad)) AppendCodePoint(out, pad);
  return out;
}

// U+FFFD is not white space, so a malformed byte stops a trim and makes IsNullOrWhiteSpace false.
bool IsWhiteSpace(char32_t c) {
  if (c == U' ' || (c >= 0x09 && c <= 0x0D)) return true;
  if (c < 0x85) return false;
  switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

bool IsNullOrWhiteSpace(std::string_view s) {
  size_t pos = 0;
  while (pos < s.size()) {
    if (!IsWhiteSpace(DecodeCodePoint(s, pos))) return false;
  }
  return true;
}

std::string Trim(std::string_view s) { return TrimImpl(s, true, true, IsWhiteSpace); }
std::string TrimStart(std::string_view s) { return TrimImpl(s, true, false, IsWhiteSpace); }
std::string TrimEnd(std::string_view s) { return TrimImpl(s, false, true, IsWhiteSpace); }

std::string Trim(std::string_view s, std::u32string_view chars) {
  // An empty set would match nothing in InSet, so it is sent to the white space form instead.
  if (chars.empty()) return Trim(s);
  return TrimImpl(s, true, true, [&](char32_t c) { return InSet(c, chars); });
}
std::string TrimStart(std::string_view s, std::u32string_view chars) {
  if (chars.empty()) return TrimStart(s);
  return TrimImpl(s, true, false, [&](char32_t c) { return InSet(c, chars); });
}
std::string TrimEnd(std::string_view s, std::u32string_view chars) {
  if (chars.empty()) return TrimEnd(s);
  return TrimImpl(s, false, true, [&](char32_t c) { return InSet(c, chars); });
}

// Finds the first differing byte, then decides on the code points that contain it. U+3042 and
// U+3044 differ in their third byte, so the scan backs up two bytes before decoding. When one text
// is a prefix of the other, the shorter sorts first.
int CompareOrdinal(std::string_view a, std::string_view b) {
  size_t i = 0;
  size_t n = a.size() < b.size() ? a.size() : b.size();
  while (i < n && a[i] == b[i]) ++i;
  if (i == n) return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
  // Back up to the start of the differing code points and compare them as UTF-16.
  while (i > 0 && IsContinuation(static_cast<unsigned char>(a[i]))) --i;
  size_t pa = i;
  size_t pb = i;
  char32_t ca = DecodeCodePoint(a, pa);
  char32_t cb = DecodeCodePoint(b, pb);
  auto key = [](char32_t c) -> uint32_t {
    // Supplementary code points sort as their lead surrogate, below U+E000..U+FFFF.
    return c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c;
  };
  uint32_t ka = key(ca);
  uint32_t kb = key(cb);
  if (ka != kb) return ka < kb ? -1 : 1;
  // Equal keys with different code points means two supplementary characters sharing a lead
  // surrogate; their numeric order is then that of their trail surrogates.
  if (ca != cb) return ca < cb ? -1 : 1;
  // Same code point, different bytes (malformed input): fall back to bytes.
  return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
}

// Folding to upper case matters for the signs between the two ASCII ranges: "a" sorts before "_"
// here, but after it in CompareOrdinal.
int CompareOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  return CompareOrdinal(ToUpperInvariant(a), ToUpperInvariant(b));
}

bool EqualsOrdinalIgnoreCase(std::string_view a, std::string_view b) {
  // Cheap way out that avoids two temporary strings. Unequal sizes can't settle the matter,
  // because U+0131 (two bytes) upper-cases to "I" (one byte).
  if (a.size() == b.size() && a == b) return true;
  return ToUpperInvariant(a) == ToUpperInvariant(b);
}

bool StartsWithOrdinalIgnoreCase(std::string_view s, std::string_view prefix) {
  return StartsWith(ToUpperInvariant(s), ToUpperInvariant(prefix));
}

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
  std::vector<std::string> out;
  auto push = [&](std::string_view part) {
    if (options == SplitOptions::kRemoveEmptyEntries && part.empty()) return;
    out.emplace_back(part);
  };
  // find would match an empty separator at `start` forever without advancing. The text still goes
  // through `push`, so an empty `s` can be dropped.
  if (separator.empty()) {
    push(s);
    return out;
  }
  size_t start = 0;
  while (true) {
    size_t r = s.find(separator, start);
    if (r == std::string_view::npos) break;
    push(s.substr(start, r - start));
    start = r + separator.size();
  }
  // The rest after the last separator is an entry too: "a," gives "a" and "", and empty input
  // gives one empty entry unless those are removed.
  push(s.substr(start));
  return out;
}

std::vector<std::string> Split(std::string_view s, char32_t separator, SplitOptions options) {
  return Split(s, std::string_view(EncodeCodePoint(separator)), options);
}

std::vector<std::string> SplitAny(std::string_view s, std::u32string_view separators, SplitOptions options) {
  std::vector<std::string> out;
  auto push = [&](std::string_view part) {
    if (options == SplitOptions::kRemoveEmptyEntries && part.empty()) return;
    out.emplace_back(part);
  };
  size_t start = 0;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t at = pos;
    // `at` is where the separator begins and `pos` where it ends, so separators of several bytes
    // are cut out whole.
    char32_t c = DecodeCodePoint(s, pos);
    bool sep = separators.empty() ? IsWhiteSpace(c) : InSet(c, separators);
    if (sep) {
      push(s.substr(start, at - start));
      start = pos;
    }
  }
  push(s.substr(start));
  return out;
}

std::string Join(std::string_view separator, const std::vector<std::string>& parts) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.append(separator);
    out.append(parts[i]);
  }
  return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool EndsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first, as the unsigned subtraction would wrap for a longer suffix.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}
bool Contains(std::string_view s, std::string_view value) { return s.find(value) != std::string_view::npos; }

// Scanning resumes after the matched text in `s`, so inserted text is never searched again. "aaa"
// with "aa" to "b" gives "ba".
std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string out;
  out.reserve(s.size());
  size_t start = 0;
  while (true) {
    size_t r = s.find(from, start);
    if (r == std::string_view::npos) break;
    out.append(s.substr(start, r - start));
    out.append(to);
    start = r + from.size();
  }
  out.append(s.substr(start));
  return out;
}

char32_t ToLowerInvariant(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0xC0) return c;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A alternates upper/lower, except around U+0130..U+0149 and U+0178..U+017E.
    if (c == 0x130) return U'i';
    if (c == 0x178) return 0xFF;
    // In these two ranges the upper-case letters are odd (0x139 to 0x13A); in the rest of the
    // block they are even (0x100 to 0x101).
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    // These have no lower-case partner here. Without the test 0x138 would fall through to the even
    // rule and become 0x139.
    if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    return (c & 1) ? c : c + 1;
  }
  return c;
}

// Not an exact inverse of ToLowerInvariant: U+0131 becomes "I", which lower-cases to "i". U+00DF
// lies below 0xE0 and stays as it is.
char32_t ToUpperInvariant(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0xE0) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x131) return U'I';
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
    // Keeps 0x149 and 0x17F from the odd rule below, which would turn them into 0x148 and 0x17E.
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F || c == 0x178) return c;
    return (c & 1) ? c - 1 : c;
  }
  return c;
}

// The parameter type of CaseMap selects the char32_t overload, so this doesn't call itself.
std::string ToLowerInvariant(std::string_view s) { return CaseMap(s, ToLowerInvariant); }
std::string ToUpperInvariant(std::string_view s) { return CaseMap(s, ToUpperInvariant); }

}  // namespace base
