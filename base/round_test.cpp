/*
 * Checks the rounding functions at ties, the integer conversions at and beyond their bounds, and
 * the mathf helpers. Most cases sit on or next to a boundary, where the two tie rules or the
 * saturation limits make a visible difference.
 */
#include "base/round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace base {
namespace {

TEST(RoundTest, MidpointRules) {
  struct Case {
    double x, even, away;
  };
  // Each row gives the input, the ties-to-even result and the away-from-zero result. They differ
  // only at ties whose lower neighbour in magnitude is even: 2.5 gives 2 and 3, but 1.5 gives 2
  // both ways.
  const Case cases[] = {
      {0.5, 0, 1},    {1.5, 2, 2},   {2.5, 2, 3},   {-0.5, -0.0, -1}, {-2.5, -2, -3},
      {2.4, 2, 2},    {2.6, 3, 3},   {-2.6, -3, -3}, {1e300, 1e300, 1e300},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfToEven(c.x), c.even) << c.x;
    EXPECT_EQ(RoundHalfAwayFromZero(c.x), c.away) << c.x;
  }
  // -0.0 equals 0.0 under EXPECT_EQ, so the kept sign needs its own check.
  EXPECT_TRUE(std::signbit(RoundHalfToEven(-0.4)));
  EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""))));
  // With digits: scale, round, unscale (so 2.675, stored below the midpoint, goes down).
  EXPECT_DOUBLE_EQ(RoundHalfToEven(1.25, 1), 1.2);
  // 1.25 * 10 is exactly 12.5, a true tie, which goes to 13 here and to 12 under ties-to-even.
  EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(1.25, 1), 1.3);
  EXPECT_DOUBLE_EQ(RoundHalfAwayFromZero(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(RoundHalfToEven(123.456, 0), 123);
}

TEST(RoundTest, SaturatingConversions) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double x;
    int32_t expected;
  };
  // Fractions are cut toward zero, so 2147483647.9 still lands on the maximum by truncation, while
  // 2147483648.0 is the first value to saturate.
  const Case cases[] = {
      {1.9, 1},
      {-1.9, -1},
      {std::nan(""), 0},
      {inf, std::numeric_limits<int32_t>::max()},
      {-inf, std::numeric_limits<int32_t>::min()},
      {2147483647.9, 2147483647},
      {2147483648.0, 2147483647},
      {-2147483648.9, -2147483648},
      {-2147483649.0, std::numeric_limits<int32_t>::min()},
      {-2147483647.5, -2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(SaturatingToInt32(c.x), c.expected) << c.x;
  // The int64_t bounds lie near 9.22e18 in magnitude, so both this value and the next one are out
  // of range.
  EXPECT_EQ(SaturatingToInt64(1e19), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(SaturatingToInt64(-9.3e18), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(SaturatingToInt64(-2.5f), -2);
  EXPECT_EQ(SaturatingToInt32(3e9f), std::numeric_limits<int32_t>::max());
}

TEST(RoundTest, MathfHelpers) {
  using namespace mathf;
  EXPECT_EQ(RoundToInt(2.5f), 2);
  EXPECT_EQ(RoundToInt(3.5f), 4);
  EXPECT_EQ(RoundToInt(-2.5f), -2);
  EXPECT_EQ(CeilToInt(1.0001f), 2);
  // Ceiling moves toward positive infinity and floor toward negative infinity, so -1.5 separates
  // them: -1 against -2.
  EXPECT_EQ(CeilToInt(-1.5f), -1);
  EXPECT_EQ(FloorToInt(-1.5f), -2);
  EXPECT_EQ(FloorToInt(1e20f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Round(0.5f), 0.0f);
  EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Clamp(-5, 0, 10), 0);
  EXPECT_EQ(Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  // Lerp clamps t = 2 to 1 and stops at the end value, while LerpUnclamped continues to 10 + 10 *
  // 2 = 30.
  EXPECT_EQ(Lerp(10.0f, 20.0f, 2.0f), 20.0f);
  EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
  // Single-precision steps: 0.1f + (0.7f - 0.1f) * 0.5f in float, not double.
  EXPECT_EQ(Lerp(0.1f, 0.7f, 0.5f), 0.1f + (0.7f - 0.1f) * 0.5f);
  EXPECT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
  EXPECT_EQ(InverseLerp(3.0f, 3.0f, 5.0f), 0.0f);
  // The gap is a single float step, about 1.2e-7, inside the tolerance of roughly 1e-6; the 0.001
  // gap below is far outside it.
  EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Approximately(1.0f, 1.001f));
}

}  // namespace
}  // namespace base
