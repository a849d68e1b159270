/*
 * Pins down the text helpers with literal inputs, above all where UTF-8 bytes, code points and
 * UTF-16 units give different counts. One mixed string with characters of one to four bytes serves
 * the counting and indexing cases. Malformed input is tested beside valid text, since its
 * replacement is part of the expected results.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace base {
namespace {

// "a", "é" (2 bytes), "あ" (3 bytes), U+1F600 (4 bytes, a surrogate pair in UTF-16).
const std::string kMixed = "a\u00e9\u3042\U0001F600z";

// kMixed has five code points and eleven bytes but six units, as U+1F600 takes units 3 and 4.
TEST(TextTest, Utf16CountingAndConversion) {
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length(kMixed), 6u);
  std::u16string u = ToUtf16(kMixed);
  ASSERT_EQ(u.size(), 6u);
  EXPECT_EQ(u[3], 0xD83D);
  EXPECT_EQ(u[4], 0xDE00);
  EXPECT_EQ(ToUtf8(u), kMixed);
  // Unpaired surrogates and malformed bytes become U+FFFD.
  EXPECT_EQ(ToUtf8(std::u16string{0xD800, u'x'}), "\uFFFDx");
  // The literal is split because a hex escape takes every hex digit that follows, and "a" is one.
  EXPECT_EQ(ToUtf16("\xff" "a"), (std::u16string{0xFFFD, u'a'}));
  EXPECT_EQ(Utf16Length("\xe3\x81"), 2u);  // truncated sequence: one replacement per byte
  EXPECT_EQ(ToCodePoints("\xc0\xaf"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(FromCodePoints(ToCodePoints(kMixed)), kMixed);
  EXPECT_TRUE(IsValidUtf8(kMixed));
  EXPECT_TRUE(IsValidUtf8("\uFFFD"));  // spelled out, not a replacement
  // In order: a byte that can't start a sequence, a cut sequence, an overlong form and an encoded
  // surrogate.
  for (const char* bad : {"\xff", "a\xe3\x81", "\xc0\xaf", "\xed\xa0\x80"}) EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(TextTest, Utf16Indexing) {
  EXPECT_EQ(Utf16Substring(kMixed, 1, 2), "\u00e9\u3042");
  EXPECT_EQ(Utf16Substring(kMixed, 3), "\U0001F600z");
  // Unit 4 is the second half of U+1F600, which can't be encoded alone.
  EXPECT_EQ(Utf16Substring(kMixed, 4, 1), "\uFFFD");  // half a pair
  EXPECT_EQ(Utf16Substring(kMixed, 10, 3), "");
  EXPECT_EQ(Utf16Substring("abc", 1, 100), "bc");

  EXPECT_EQ(Utf16IndexOf(kMixed, "z"), 5);
  EXPECT_EQ(Utf16IndexOf(kMixed, U'\u3042'), 2);
  EXPECT_EQ(Utf16IndexOf(kMixed, "q"), -1);
  EXPECT_EQ(Utf16IndexOf("abab", "b", 2), 3);
  // An empty value matches at the start position itself, while a start beyond the end finds
  // nothing.
  EXPECT_EQ(Utf16IndexOf("abc", "", 1), 1);
  EXPECT_EQ(Utf16IndexOf("abc", "a", 7), -1);
  EXPECT_EQ(Utf16LastIndexOf("a.b.c", "."), 3);

  EXPECT_EQ(Utf16CharAt(kMixed, 2), u'\u3042');
  EXPECT_EQ(Utf16CharAt(kMixed, 4), 0xDE00);
  // The valid indexes are 0 to 5, so 6 is the first that throws.
  EXPECT_THROW(Utf16CharAt(kMixed, 6), std::out_of_range);

  EXPECT_EQ(PadLeft("7", 3, U'0'), "007");
  // U+3042 is three bytes but one unit, so two spaces are added.
  EXPECT_EQ(PadRight("\u3042", 3), "\u3042  ");
  EXPECT_EQ(PadLeft("long", 2), "long");
}

TEST(TextTest, WhiteSpaceAndTrim) {
  for (char32_t c : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00a0', U'\u1680', U'\u2000',
                     U'\u200a', U'\u2028', U'\u2029', U'\u202f', U'\u205f', U'\u3000'}) {
    EXPECT_TRUE(IsWhiteSpace(c)) << static_cast<uint32_t>(c);
  }
  // U+200B and U+FEFF are invisible but don't count as white space.
  for (char32_t c : {U'a', U'\u200b', U'\ufeff', U'\u0000', U'\u00ad'}) {
    EXPECT_FALSE(IsWhiteSpace(c)) << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(Trim("\u3000 abc\u00a0\n"), "abc");
  EXPECT_EQ(TrimStart("  a b  "), "a b  ");
  EXPECT_EQ(TrimEnd("  a b  "), "  a b");
  EXPECT_EQ(Trim(" \u3000 "), "");
  // The characters form a set: their order and repeats in the text don't matter, and stripping
  // stops at the first one outside it.
  EXPECT_EQ(Trim("xx\u3042yx", U"xy"), "\u3042");
  EXPECT_EQ(TrimEnd("1.500", U"0"), "1.5");
  EXPECT_EQ(TrimStart("0012", U"0"), "12");
  EXPECT_EQ(Trim("\xff a \xff"), "\xff a \xff");  // malformed bytes are not white space
  EXPECT_TRUE(IsNullOrWhiteSpace(""));
  EXPECT_TRUE(IsNullOrWhiteSpace("\u3000\t"));
  EXPECT_FALSE(IsNullOrWhiteSpace(" a "));
}

TEST(TextTest, OrdinalCompareFollowsUtf16Order) {
  EXPECT_EQ(CompareOrdinal("abc", "abc"), 0);
  EXPECT_LT(CompareOrdinal("abc", "abd"), 0);
  EXPECT_LT(CompareOrdinal("ab", "abc"), 0);
  EXPECT_GT(CompareOrdinal("b", "abc"), 0);
  EXPECT_LT(CompareOrdinal("Z", "a"), 0);
  // U+FF61 is above the surrogates in UTF-16 but below U+1F600 in UTF-8 bytes.
  EXPECT_GT(CompareOrdinal("\uff61", "\U0001F600"), 0);
  // The swapped arguments must give the opposite sign, which ordered containers using OrdinalLess
  // depend on.
  EXPECT_LT(CompareOrdinal("\U0001F600", "\uff61"), 0);
  EXPECT_LT(CompareOrdinal("\u3042", "\u3044"), 0);
  EXPECT_TRUE(OrdinalLess{}("a", "b"));
}

TEST(TextTest, OrdinalIgnoreCase) {
  EXPECT_TRUE(EqualsOrdinalIgnoreCase("FiveCounter", "fivecounter"));
  // Beyond ASCII, the accented letters fold too.
  EXPECT_TRUE(EqualsOrdinalIgnoreCase("\u00e9t\u00e9", "\u00c9T\u00c9"));
  EXPECT_FALSE(EqualsOrdinalIgnoreCase("abc", "abd"));
  EXPECT_TRUE(StartsWithOrdinalIgnoreCase("FiveCounterDisplay", "fivecounter"));
  // Text shorter than the prefix gives false and doesn't throw.
  EXPECT_FALSE(StartsWithOrdinalIgnoreCase("Five", "FiveCounter"));
  EXPECT_EQ(CompareOrdinalIgnoreCase("apple", "APPLE"), 0);
  EXPECT_LT(CompareOrdinalIgnoreCase("a", "B"), 0);  // ordinal alone puts "B" first
  EXPECT_GT(CompareOrdinal("a", "B"), 0);
}

TEST(TextTest, Split) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Split("a,b,,c", U','), (V{"a", "b", "", "c"}));
  EXPECT_EQ(Split("a,b,,c,", U',', SplitOptions::kRemoveEmptyEntries), (V{"a", "b", "c"}));
  EXPECT_EQ(Split("", U','), (V{""}));
  // The single empty entry of an empty input is removed as well, leaving no entries.
  EXPECT_EQ(Split("", U',', SplitOptions::kRemoveEmptyEntries), V{});
  EXPECT_EQ(Split("a\u3001b", U'\u3001'), (V{"a", "b"}));
  // A lone ":" is not a match for the two-character separator.
  EXPECT_EQ(Split("a::b:c", "::"), (V{"a", "b:c"}));
  EXPECT_EQ(Split("abc", ""), (V{"abc"}));
  EXPECT_EQ(SplitAny("a b\tc", U""), (V{"a", "b", "c"}));
  EXPECT_EQ(SplitAny("a;b,c", U";,"), (V{"a", "b", "c"}));
  EXPECT_EQ(Join(", ", {"a", "b"}), "a, b");
  EXPECT_EQ(Join(", ", {}), "");
}

TEST(TextTest, SearchReplaceAndCase) {
  EXPECT_TRUE(StartsWith("prefix.rest", "prefix"));
  EXPECT_FALSE(StartsWith("pre", "prefix"));
  EXPECT_TRUE(EndsWith("file.png", ".png"));
  EXPECT_FALSE(EndsWith("png", "a.png"));
  EXPECT_TRUE(Contains("abc", "b"));
  EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(Replace("a-b-c", "-", ""), "abc");
  EXPECT_EQ(Replace("abc", "", "x"), "abc");
  // The source is a backslash and an "n", two characters, which become one line feed.
  EXPECT_EQ(Replace("\\n", "\\n", "\n"), "\n");
  // U+0178 lower-cases out of its block to U+00FF, and U+0130 to a plain "i".
  EXPECT_EQ(ToLowerInvariant("PROD Env \u00c9\u0178\u0130"), "prod env \u00e9\u00ffi");
  EXPECT_EQ(ToUpperInvariant("dev \u00e9\u00ff\u0101\u013a\u3042"), "DEV \u00c9\u0178\u0100\u0139\u3042");
  // Neither U+00DF nor U+00F7 has an upper-case form in this mapping, though U+00F7 lies inside
  // the range that is shifted by 32.
  EXPECT_EQ(ToUpperInvariant("\u00df\u00f7"), "\u00df\u00f7");
}

}  // namespace
}  // namespace base
