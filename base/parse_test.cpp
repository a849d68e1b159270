/*
 * Pins down which texts the parsers accept and what they return at the edges of each type. Tables
 * pair an input with its expected optional, where nullopt means rejection, and each failure prints
 * the quoted input. Separate checks cover the out-parameter and throwing forms, NaN, and
 * single-precision rounding.
 */
#include "base/parse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace base {
namespace {

TEST(ParseTest, Int32) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  // The cases step over both bounds by one: 2147483647 and -2147483648 parse, while 2147483648 and
  // -2147483649 do not. White space is allowed only outside the number, so "- 1" fails.
  const Case cases[] = {
      {"42", 42},
      {"  -17 ", -17},
      {"+5", 5},
      {"\t\r\n7\v", 7},
      {"007", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1,000", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"12a", std::nullopt},
      {"\u3000" "1", std::nullopt},  // only ASCII white space is allowed around numbers
      {"\uff11", std::nullopt},      // full-width digit
  };
  for (const auto& c : cases) EXPECT_EQ(TryParseInt32(c.text), c.expected) << '"' << c.text << '"';

  // Starts at a nonzero value so that the failing call has to write the 0 itself.
  int32_t out = 99;
  EXPECT_FALSE(TryParseInt32("x", out));
  EXPECT_EQ(out, 0);
  EXPECT_TRUE(TryParseInt32(" 12", out));
  EXPECT_EQ(out, 12);
}

TEST(ParseTest, Int64AndThrowingForms) {
  EXPECT_EQ(TryParseInt64("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(TryParseInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(TryParseInt64("9223372036854775808"), std::nullopt);
  EXPECT_EQ(ParseInt64(" 123456789012 "), 123456789012);
  EXPECT_THROW(ParseInt32("abc"), std::invalid_argument);
  // 3000000000 is well-formed but above 2147483647, so it must raise a different exception from
  // "abc".
  EXPECT_THROW(ParseInt32("3000000000"), std::out_of_range);
  EXPECT_THROW(ParseDouble("1.2.3"), std::invalid_argument);
}

TEST(ParseTest, Double) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // Commas are dropped wherever they follow a digit of the integer part, without checking group
  // sizes, so "1,2,3" is 123. After the decimal point a comma is an error. Overflow such as
  // "1e400" still succeeds and yields an infinity.
  const Case cases[] = {
      {"1.5", 1.5},
      {" -2.25 ", -2.25},
      {"1,234.5", 1234.5},
      {"1,2,3", 123.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1.5E-2", 0.015},
      {"+3", 3.0},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"infinity", HUGE_VAL},
      {"-Infinity", -HUGE_VAL},
      {"0.1", 0.1},
      {",5", std::nullopt},
      {"1.5,0", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"1,5e", std::nullopt},
      {"", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(TryParseDouble(c.text), c.expected) << '"' << c.text << '"';
  // Kept out of the table because NaN compares unequal even to itself.
  auto nan = TryParseDouble("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));
}

TEST(ParseTest, FloatRoundsOnceToSingle) {
  // Just above the midpoint of 1.0f and the next float: rounding via double first would
  // land exactly on the midpoint and give 1.0f.
  EXPECT_EQ(TryParseFloat("1.000000059604644775390625000001"), 1.00000011920928955078125f);
  EXPECT_EQ(TryParseFloat("0.1"), 0.1f);
  // 1e39 fits in a double but exceeds the largest float, about 3.4e38, so it becomes infinity.
  EXPECT_EQ(TryParseFloat("1e39"), HUGE_VALF);
  EXPECT_EQ(TryParseFloat("abc"), std::nullopt);
}

TEST(ParseTest, Bool) {
  EXPECT_EQ(TryParseBool("True"), true);
  EXPECT_EQ(TryParseBool(" false\n"), false);
  EXPECT_EQ(TryParseBool("TRUE"), true);
  // Unlike the number parsers, the boolean parser accepts U+3000 as surrounding white space.
  EXPECT_EQ(TryParseBool("\u3000True"), true);
  EXPECT_EQ(TryParseBool("1"), std::nullopt);
  EXPECT_EQ(TryParseBool("yes"), std::nullopt);
  EXPECT_EQ(TryParseBool(""), std::nullopt);
}

}  // namespace
}  // namespace base
