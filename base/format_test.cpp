/*
 * Checks Format, ToString and FormatComposite against exact expected text. The tests for integer,
 * double and round-trip text walk tables of values and expected strings, and stream part of each
 * row into the failure message so that a broken case can be found. The static type of a value
 * picks the overload, and with it the rules for digits, rounding and hex width, so int32_t,
 * int64_t, float and double values are kept apart. The tests share no state and can run in any
 * order.
 */
#include "base/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace base {
namespace {

// The value is an int64_t, so each row reaches the 64-bit overload whatever the size of its
// literal.
struct IntCase {
  int64_t value;
  const char* pattern;
  const char* expected;
};

// A negative section receives the magnitude and supplies its own sign: -5 with "00;[00]" gives
// "[05]", not "-[05]". Without such a section the minus goes in front of the whole output, even
// when that is only a quoted literal.
TEST(FormatTest, IntegerPatterns) {
  // Digits fill the placeholders from the right. For 12345678 in "000 000 000" the groups are 678,
  // 345 and a padded 012; the surplus digit of 1234567890 joins the first group, giving "1234 567
  // 890". A comma after the last digit placeholder divides by 1000, so "#,0," turns 1500000 into
  // 1500 and then groups it as "1,500".
  const IntCase cases[] = {
      {7, "00", "07"},
      {123, "00", "123"},
      {0, "00", "00"},
      {5, "000", "005"},
      {5, "00;[00]", "05"},
      {-5, "00;[00]", "[05]"},
      {0, "00;[00]", "00"},
      {12, "+#;-#; ", "+12"},
      {-12, "+#;-#; ", "-12"},
      {0, "+#;-#; ", " "},
      {15, "+#\\%;-#\\%; ", "+15%"},
      {-3, "+#\\%;-#\\%; ", "-3%"},
      {0, "+#\\%;-#\\%; ", " "},
      {1234567, "#,0", "1,234,567"},
      {0, "#,0", "0"},
      {999, "#,##0", "999"},
      {-1234, "#,##0", "-1,234"},
      {1000000, "#,##0", "1,000,000"},
      {12345, "0", "12345"},
      {-7, "0", "-7"},
      {0, "#", ""},
      {12345678, "000 000 000", "012 345 678"},
      {0, "000 000 000", "000 000 000"},
      {1234567890, "000 000 000", "1234 567 890"},
      {42, "000000000", "000000042"},
      {1234, "N0", "1,234"},
      {1234, "N2", "1,234.00"},
      {-1234, "N0", "-1,234"},
      {7, "D2", "07"},
      {105, "D2", "105"},
      {-7, "D3", "-007"},
      {255, "x2", "ff"},
      {10, "X2", "0A"},
      {5, "x2", "05"},
      {12, "F1", "12.0"},
      {1, "P0", "100 %"},
      {5, "'#'0", "#5"},
      {5, "'none'", "none"},
      {-5, "'none'", "-none"},
      {5, "\"n=\"0", "n=5"},
      {1500000, "#,0,", "1,500"},
      {-5, "0,", "0"},  // integers have no negative zero
      {std::numeric_limits<int64_t>::min(), "0", "-9223372036854775808"},
      {std::numeric_limits<int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
  };
  for (const auto& c : cases) {
    // Format returns a std::string, so this compares text and not pointers. EXPECT_EQ lets the
    // loop go on to the remaining rows after a failure.
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
  }
}

TEST(FormatTest, Int32HexUsesThirtyTwoBits) {
  // The precision is a minimum width, so "x2" does not cut the eight digits. Widening -1 to 64
  // bits first would print sixteen.
  EXPECT_EQ(Format(int32_t{-1}, "x2"), "ffffffff");
  EXPECT_EQ(Format(int64_t{-1}, "X"), "FFFFFFFFFFFFFFFF");
}

// An integer literal in a row, such as 2, becomes a double here and so still tests the double
// overload.
struct DoubleCase {
  double value;
  const char* pattern;
  const char* expected;
};

// The two rounding rules meet on the same values. 1.005 is stored slightly below 1.005, so F2
// gives "1.00", while its 15-digit form is exactly 1.005 and "0.00" gives "1.01". 0.125 is stored
// exactly and is a true tie: F2 goes to the even "0.12", the custom pattern away from zero to
// "0.13".
TEST(FormatTest, DoublePatterns) {
  // The section is settled after rounding: -0.4 with "+#;-#; " becomes zero and takes the third
  // section, a single space. With only two sections a rounded zero falls back to the first, hence
  // "+0.00" for -0.001.
  const DoubleCase cases[] = {
      // Custom patterns round half away from zero on the 15-digit value.
      {0.5, "0", "1"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {-2.5, "0", "-3"},
      {0.125, "0.00", "0.13"},
      {1.005, "0.00", "1.01"},
      {3.14159, "0.0", "3.1"},
      {0.05, "0.0", "0.1"},
      {2, "0.0", "2.0"},
      {2.25, "0.##", "2.25"},
      {2, "0.##", "2"},
      {0.755, "0.0%", "75.5%"},
      // Negative values rounding to zero keep the sign unless the pattern has a negative
      // section; falling back to the first section adds no sign of its own.
      {-0.001, "0.00", "-0.00"},
      {-0.4, "0", "-0"},
      {-0.0, "0.0", "-0.0"},
      {-0.0, "#", ""},
      {0.4, "+#;-#; ", " "},
      {-0.4, "+#;-#; ", " "},
      {-0.001, "+0.00;-0.00", "+0.00"},
      {-0.4, "00;[00]", "00"},
      {1234.5, "#,##0.0", "1,234.5"},
      {0.0, "0.00", "0.00"},
      // Standard patterns round the exact binary value, ties to even.
      {2.5, "F0", "2"},
      {3.5, "F0", "4"},
      {0.125, "F2", "0.12"},
      {1.005, "F2", "1.00"},
      {1.25, "F1", "1.2"},
      {-0.001, "F2", "-0.00"},
      {1234.567, "N2", "1,234.57"},
      {1234.5, "N0", "1,234"},
      {0.1234, "P0", "12 %"},
      {0.5, "P1", "50.0 %"},
      {1.0, "E2", "1.00E+000"},
      {12345.0, "G3", "1.23E+04"},
      {0.1, "E40", "1.0000000000000000555111512312578270211816E-001"},
      {std::nan(""), "0.00", "NaN"},
      {-std::numeric_limits<double>::infinity(), "N2", "-Infinity"},
  };
  for (const auto& c : cases) {
    // Comparing text lets the NaN row match, although NaN is not equal to itself.
    EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with " << c.pattern;
  }
}

TEST(FormatTest, FloatCustomUsesSevenDigits) {
  // 0.1f is 0.100000001490116...; seven digits hide the binary error.
  EXPECT_EQ(Format(0.1f, "0.000000000"), "0.100000000");
  // At 18 decimals the exact binary value of 0.1 would end in 6; keeping 15 significant digits and
  // filling with zeros hides that.
  EXPECT_EQ(Format(0.1, "0.000000000000000000"), "0.100000000000000000");
  // Both operands are float, so the quotient stays a float and takes the seven-digit path.
  EXPECT_EQ(Format(75.5f / 100.0f, "0.0%"), "75.5%");
}

// Validity depends on the type as well as the letter: "D2" works for integers but throws for a
// double.
TEST(FormatTest, MalformedStandardPatternThrows) {
  EXPECT_THROW(Format(1.5, "D2"), std::invalid_argument);
  EXPECT_THROW(Format(1.5, "X"), std::invalid_argument);
  EXPECT_THROW(Format(int64_t{1}, "Q"), std::invalid_argument);
}

// The rows sit on both sides of the switches to scientific text: 1e14 is written out and 1e15 is
// not, 0.0001 stays decimal and 0.00001 does not. Negative zero needs a text check, since -0.0 ==
// 0.0.
TEST(FormatTest, ShortestRoundTrip) {
  const std::pair<double, const char*> doubles[] = {
      {1.0, "1"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e20, "1E+20"},
      {1e15, "1E+15"},
      {1e14, "100000000000000"},
      {123456789012345680.0, "1.2345678901234568E+17"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {-0.0, "-0"},
      {-1.5, "-1.5"},
      {std::nan(""), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {5e-324, "5E-324"},
  };
  for (const auto& [v, expected] : doubles) EXPECT_EQ(ToString(v), expected) << expected;

  // Floats show at most seven significant digits; "R" gives the round-trip text.
  const std::pair<float, const char*> floats[] = {
      {0.1f, "0.1"},         {1.0f / 3.0f, "0.3333333"},  {1e7f, "1E+07"},      {1234567.0f, "1234567"},
      {12345678.0f, "1.234568E+07"}, {95.5f, "95.5"}, {0.1f + 0.2f, "0.3"}, {-0.0f, "-0"},
      {0.00001f, "1E-05"},
  };
  // The pair holds a float, so the float overload runs. 12345678 has eight digits, so it is
  // rounded to seven and shown as "1.234568E+07", while 1234567 fits as it is.
  for (const auto& [v, expected] : floats) EXPECT_EQ(ToString(v), expected) << expected;
  // The eighth digit is needed here to tell this float from its neighbours.
  EXPECT_EQ(Format(1.0f / 3.0f, "R"), "0.33333334");
  // Default float text would round this value to "1.677722E+07"; "R" keeps all eight digits.
  EXPECT_EQ(Format(16777216.0f, "R"), "16777216");
  EXPECT_EQ(Format(0.1 + 0.2, "R"), "0.30000000000000004");
  EXPECT_EQ(ToString(true), "True");
  EXPECT_EQ(ToString(false), "False");
}

// The braced values convert implicitly to FormatArg, so the literal's type decides which patterns
// are valid: 7 is an int32_t and accepts "D3".
TEST(FormatTest, Composite) {
  EXPECT_EQ(FormatComposite("{0:000 000 000}", {int64_t{123456789}}), "123 456 789");
  EXPECT_EQ(FormatComposite("{0:000 000 000}", {int64_t{0}}), "000 000 000");
  EXPECT_EQ(FormatComposite("{0:D3}", {7}), "007");
  // The literal 0 becomes an integer argument, because an exact match beats the null pointer
  // conversion to const char*.
  EXPECT_EQ(FormatComposite("{0:x2}{1:x2}{2:x2}", {255, 0, 16}), "ff0010");
  EXPECT_EQ(FormatComposite("{0} ({1:0.00})", {"intro", 1.5f}), "intro (1.50)");
  EXPECT_EQ(FormatComposite("{0}%\n", {0.7f}), "0.7%\n");
  EXPECT_EQ(FormatComposite("{0:0.0}", {2.0f}), "2.0");
  // A positive alignment pads on the left to that width and a negative one on the right: "7" gains
  // three spaces before it, "a" two after it.
  EXPECT_EQ(FormatComposite("[{0,4}|{1,-3}]", {7, "a"}), "[   7|a  ]");
  // The outer pairs collapse to single braces and the middle "{0}" is the item.
  EXPECT_EQ(FormatComposite("{{{0}}}", {true}), "{True}");
  // Indexes start at 0, so index 1 is out of range with one argument.
  EXPECT_THROW(FormatComposite("{1}", {1}), std::invalid_argument);
  EXPECT_THROW(FormatComposite("{0", {1}), std::invalid_argument);
  EXPECT_THROW(FormatComposite("}", {}), std::invalid_argument);
}

}  // namespace
}  // namespace base
