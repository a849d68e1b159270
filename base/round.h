// Rounding and float -> integer conversion.
//
// Every float -> integer conversion saturates: NaN -> 0, values beyond the range -> the
// nearest bound (a plain cast of those is undefined).
#pragma once

#include <cstdint>

namespace base {

// Math.Round(x): nearest integer, ties to even. NaN and infinities pass through.
double RoundHalfToEven(double x);
// Math.Round(x, digits) with ties to even at `digits` decimals (0..15).
double RoundHalfToEven(double x, int digits);
// Math.Round(x, MidpointRounding.AwayFromZero).
double RoundHalfAwayFromZero(double x);
// Math.Round(x, digits, MidpointRounding.AwayFromZero).
double RoundHalfAwayFromZero(double x, int digits);

// Truncating conversions toward zero that saturate (see above).
int32_t SaturatingToInt32(double x);
int64_t SaturatingToInt64(double x);
int32_t SaturatingToInt32(float x);
int64_t SaturatingToInt64(float x);

// Single-precision helpers of the game engine's math class. Results that are integers
// saturate like SaturatingToInt32.
namespace mathf {
// Smallest integer >= x.
int CeilToInt(float x);
// Largest integer <= x.
int FloorToInt(float x);
// Nearest integer, ties to even.
int RoundToInt(float x);
// Nearest integral float, ties to even.
float Round(float x);
float Ceil(float x);
float Floor(float x);
// Clamps `v` into [min, max] (min wins when min > max).
float Clamp(float v, float min, float max);
int Clamp(int v, int min, int max);
// Clamps into [0, 1].
float Clamp01(float v);
// a + (b - a) * clamp01(t), computed in float.
float Lerp(float a, float b, float t);
// a + (b - a) * t without clamping.
float LerpUnclamped(float a, float b, float t);
// Position of v between a and b, clamped to [0, 1]; 0 when a == b.
float InverseLerp(float a, float b, float v);
// True when a and b differ by less than a scaled epsilon.
bool Approximately(float a, float b);
}  // namespace mathf

}  // namespace base
