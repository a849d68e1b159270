/*
 * Rounds floating-point values and converts them to integers without undefined casts. The mathf
 * integer helpers round in double first and then go through the same saturating conversion as the
 * plain functions.
 */
#include "base/round.h"

#include <cmath>
#include <limits>

namespace base {
namespace {

// Indexed by the number of decimals, hence the clamp to 0..15 below.
constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Beyond this magnitude every double is already integral at any digit count used.
constexpr double kRoundLimit = 1e16;

int ClampDigits(int digits) { return digits < 0 ? 0 : (digits > 15 ? 15 : digits); }

template <typename Int, typename F>
Int Saturate(F x) {
  // NaN must be caught first: it fails both limit comparisons and would reach the cast.
  if (std::isnan(x)) return 0;
  // 2^(bits-1) is exact in F; at or beyond it (either sign) the value saturates.
  constexpr F kLimit = static_cast<F>(std::numeric_limits<Int>::max() / 2 + 1) * 2;
  if (x >= kLimit) return std::numeric_limits<Int>::max();
  if (x <= -kLimit) return std::numeric_limits<Int>::min();
  return static_cast<Int>(x);
}

}  // namespace

// nearbyint follows the current floating-point rounding mode; ties go to even under the default
// one.
double RoundHalfToEven(double x) { return std::nearbyint(x); }

double RoundHalfToEven(double x, int digits) {
  // The negated comparison also catches NaN, which returns unchanged along with infinities and
  // huge values.
  if (!(std::fabs(x) < kRoundLimit)) return x;
  double p = kPow10[ClampDigits(digits)];
  return std::nearbyint(x * p) / p;
}

double RoundHalfAwayFromZero(double x) { return std::round(x); }

double RoundHalfAwayFromZero(double x, int digits) {
  if (!(std::fabs(x) < kRoundLimit)) return x;
  double p = kPow10[ClampDigits(digits)];
  return std::round(x * p) / p;
}

int32_t SaturatingToInt32(double x) { return Saturate<int32_t>(x); }
int64_t SaturatingToInt64(double x) { return Saturate<int64_t>(x); }
// Widening to double is exact, so the float overload gives the same result as the double one.
int32_t SaturatingToInt32(float x) { return Saturate<int32_t>(static_cast<double>(x)); }
int64_t SaturatingToInt64(float x) { return Saturate<int64_t>(x); }

namespace mathf {

int CeilToInt(float x) { return SaturatingToInt32(std::ceil(static_cast<double>(x))); }
int FloorToInt(float x) { return SaturatingToInt32(std::floor(static_cast<double>(x))); }
int RoundToInt(float x) { return SaturatingToInt32(std::nearbyint(static_cast<double>(x))); }
float Round(float x) { return std::nearbyint(x); }
float Ceil(float x) { return std::ceil(x); }
float Floor(float x) { return std::floor(x); }

float Clamp(float v, float min, float max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

int Clamp(int v, int min, int max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float v) {
  // Avoids dividing by zero. A descending range still works: a = 20, b = 10, v = 15 gives -5 / -10
  // = 0.5.
  if (a == b) return 0.0f;
  return Clamp01((v - a) / (b - a));
}

// The tolerance is relative, about 1e-6 for values near 1. The tiny floor keeps it above zero, so
// that two zeros pass the strict comparison.
bool Approximately(float a, float b) {
  float scale = std::fmax(std::fabs(a), std::fabs(b));
  float tolerance = std::fmax(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(b - a) < tolerance;
}

}  // namespace mathf
}  // namespace base
