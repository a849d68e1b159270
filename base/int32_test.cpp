/*
 * Pins the wrapping, checked and saturating helpers at the edges of the int32 and int64 ranges,
 * mostly with values one step past what fits.
 */
#include "base/int32.h"

#include <gtest/gtest.h>

namespace base {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Undefined behaviour is not allowed in a constant expression, so the static_asserts also show, at
// compile time, that these calls have no signed overflow.
TEST(Int32Test, WrappingMatchesTwosComplement) {
  static_assert(WrapAdd(kMax, 1) == kMin);
  static_assert(WrapSub(kMin, 1) == kMax);
  static_assert(WrapMul(65536, 65536) == 0);
  // The product is 2^32 - 2, whose low 32 bits read as -2.
  static_assert(WrapMul(kMax, 2) == -2);
  static_assert(WrapNeg(kMin) == kMin);
  static_assert(WrapToInt32(int64_t{0x1'0000'0005}) == 5);
  static_assert(WrapToInt32(int64_t{0xFFFF'FFFF}) == -1);
  static_assert(WrapAdd(std::numeric_limits<int64_t>::max(), int64_t{1}) == std::numeric_limits<int64_t>::min());
  // A linear congruential step that overflows on purpose.
  EXPECT_EQ(WrapAdd(WrapMul(1103515245, 12345), 12345), -740551042);
}

TEST(Int32Test, CheckedAndSaturating) {
  EXPECT_EQ(CheckedAdd(kMax, 1), std::nullopt);
  EXPECT_EQ(CheckedAdd(kMax, -1), kMax - 1);
  EXPECT_EQ(CheckedSub(kMin, 1), std::nullopt);
  // 46341 squared is 2147488281, just above INT_MAX; 46340 is the largest int32 whose square fits.
  EXPECT_EQ(CheckedMul(46341, 46341), std::nullopt);
  EXPECT_EQ(CheckedMul(46340, 46340), 2147395600);
  EXPECT_EQ(CheckedAdd(std::numeric_limits<int64_t>::max(), int64_t{1}), std::nullopt);
  EXPECT_EQ(CheckedDiv(7, 0), std::nullopt);
  EXPECT_EQ(CheckedDiv(kMin, -1), kMin);
  EXPECT_EQ(CheckedDiv(-7, 2), -3);
  EXPECT_EQ(CheckedRem(kMin, -1), 0);
  EXPECT_EQ(CheckedRem(-7, 2), -1);
  EXPECT_EQ(SaturatingAdd(kMax, 5), kMax);
  EXPECT_EQ(SaturatingAdd(kMin, -5), kMin);
  // The low 32 bits of 2^40 are zero, so truncation in place of clamping would give 0.
  EXPECT_EQ(SaturateToInt32(int64_t{1} << 40), kMax);
  EXPECT_EQ(SaturateToInt32(-(int64_t{1} << 40)), kMin);
}

}  // namespace
}  // namespace base
