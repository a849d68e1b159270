// Two's-complement int32/int64 arithmetic that wraps on overflow, without
// signed-overflow undefined behaviour, plus checked variants.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace base {

// Wrapping (unchecked) arithmetic.
constexpr int32_t WrapAdd(int32_t a, int32_t b) {
  // Unsigned addition is modulo 2^32 and the cast back keeps the bits: INT_MAX + 1 becomes
  // 0x80000000, which is INT_MIN.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t WrapMul(int32_t a, int32_t b) {
  // Signed and unsigned products share their low 32 bits, so the sign needs no special handling.
  // 65536 * 65536 is 2^32, which leaves 0.
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
// INT_MIN has no positive counterpart in 32 bits and comes back unchanged.
constexpr int32_t WrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
// Truncating cast of an int64 to int32 (unchecked `(int)long`).
constexpr int32_t WrapToInt32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Both arguments must have the same width: a call mixing int32_t and int64_t is ambiguous between
// the overloads and does not compile.
constexpr int64_t WrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
constexpr int64_t WrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
constexpr int64_t WrapMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}
constexpr int64_t WrapNeg(int64_t a) { return static_cast<int64_t>(0ull - static_cast<uint64_t>(a)); }

// Division and remainder that never trap: x / 0 gives nullopt; INT_MIN / -1 wraps to INT_MIN
// (remainder 0).
constexpr std::optional<int32_t> CheckedDiv(int32_t a, int32_t b) {
  if (b == 0) return std::nullopt;
  // This must come before the division, because INT_MIN / -1 does not fit and is undefined in C++.
  // For other values negation equals the quotient.
  if (b == -1) return WrapNeg(a);
  // Division truncates toward zero: -7 / 2 is -3, not -4.
  return a / b;
}
constexpr std::optional<int32_t> CheckedRem(int32_t a, int32_t b) {
  if (b == 0) return std::nullopt;
  // Dividing by -1 never leaves a remainder, and computing INT_MIN % -1 would be undefined.
  if (b == -1) return 0;
  // The remainder takes the sign of a: -7 % 2 is -1.
  return a % b;
}

// Checked arithmetic: nullopt on overflow.
constexpr std::optional<int32_t> CheckedAdd(int32_t a, int32_t b) {
  // Widening one operand first makes the whole sum 64-bit, where two int32 values cannot overflow;
  // widening the result would be too late.
  int64_t r = int64_t{a} + b;
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(r);
}
constexpr std::optional<int32_t> CheckedSub(int32_t a, int32_t b) {
  int64_t r = int64_t{a} - b;
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(r);
}
constexpr std::optional<int32_t> CheckedMul(int32_t a, int32_t b) {
  // The largest magnitude is 2^62, from INT_MIN squared, so the product fits in an int64.
  int64_t r = int64_t{a} * b;
  if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(r);
}
constexpr std::optional<int64_t> CheckedAdd(int64_t a, int64_t b) {
  int64_t r = 0;
  // No wider standard type is available to hold the sum, so the compiler builtin reports overflow
  // by returning true, and the wrapped value in r is dropped.
  if (__builtin_add_overflow(a, b, &r)) return std::nullopt;
  return r;
}
constexpr std::optional<int64_t> CheckedMul(int64_t a, int64_t b) {
  int64_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) return std::nullopt;
  return r;
}

// Saturating arithmetic: clamps to the int32 range.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  int64_t r = int64_t{a} + b;
  if (r < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (r > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}
// Clamps an int64 into the int32 range.
constexpr int32_t SaturateToInt32(int64_t v) {
  // The range is tested before the cast, since narrowing first would lose the high bits: 2^40
  // would turn into 0 instead of INT_MAX.
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

}  // namespace base
