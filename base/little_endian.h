// Unsigned integers as little-endian bytes, the order the save files and the battle's resume
// record store them in, whatever the machine's order.
//
//   char bytes[4];
//   base::StoreLittleEndian<uint32_t>(value, bytes);
//   uint32_t back = base::LoadLittleEndian<uint32_t>(bytes);
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstring>

namespace base {

// Writes the sizeof(U) bytes of `value` at `out`, the lowest first.
template <std::unsigned_integral U, class Byte>
  requires(sizeof(Byte) == 1)
inline void StoreLittleEndian(U value, Byte* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &value, sizeof value);
  } else {
    for (std::size_t i = 0; i < sizeof value; ++i) out[i] = static_cast<Byte>((value >> (8 * i)) & 0xFF);
  }
}

// Reads sizeof(U) bytes at `in`, the lowest first.
template <std::unsigned_integral U, class Byte>
  requires(sizeof(Byte) == 1)
inline U LoadLittleEndian(const Byte* in) {
  U value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&value, in, sizeof value);
  } else {
    for (std::size_t i = 0; i < sizeof value; ++i) value |= static_cast<U>(static_cast<unsigned char>(in[i])) << (8 * i);
  }
  return value;
}

}  // namespace base
