#include "base/culture_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace base {
namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

TEST(CultureCompareTest, JapaneseOrderDiffersFromOrdinal) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  const Case cases[] = {
      {"a", "B", -1},          // letters before case; ordinal puts "B" first
      {"a", "A", -1},          // lower case first at the tertiary level
      {"abc", "abc", 0},
      {"item10", "item9", -1},  // no numeric collation
      {"あ", "ア", -1},         // hiragana before katakana
      {"か", "が", -1},         // voiced after plain
      {"ア", "イ", -1},
      {"z", "あ", -1},          // Latin before kana
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sign(CultureCompare(c.a, c.b)), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CultureCompare(c.b, c.a)), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(CultureCompareTest, SortsWithCultureLessAndUnknownCultureFallsBack) {
  std::vector<std::string> codes = {"B", "a", "カ", "か", "A"};
  std::stable_sort(codes.begin(), codes.end(), CultureLess{});
  EXPECT_EQ(codes, (std::vector<std::string>{"a", "A", "B", "か", "カ"}));
  EXPECT_LT(CultureCompare("a", "B", "xx-Nowhere"), 0);
}

}  // namespace
}  // namespace base
