/*
 * Decodes little-endian values from a byte view, tracking a position and the first error. Take and
 * Raw alone advance the position, and both check the error and the bytes left beforehand, so the
 * typed reads built on them need no bounds checks of their own.
 */
#include "base/byte_reader.h"

#include <bit>
#include <cstring>

#include "base/little_endian.h"

namespace base {

bool ByteReader::Fail(const char* reason) {
  // Keeps the pointer, not a copy, so the reason must outlive the reader, as a string literal
  // does.
  if (!_error) _error = reason;
  return false;
}

bool ByteReader::Take(void* out, size_t n) {
  if (!ok()) return false;
  // Comparing with the bytes left avoids adding n to the position, a sum that could overflow.
  if (Remaining() < n) return Fail("truncated");
  std::memcpy(out, _data.data() + _pos, n);
  _pos += n;
  return true;
}

template <class U>
bool ByteReader::Get(U& v) {
  unsigned char b[sizeof(U)];
  if (!Take(b, sizeof b)) return false;
  v = LoadLittleEndian<U>(b);
  return true;
}

bool ByteReader::U8(uint8_t& v) { return Take(&v, 1); }
bool ByteReader::U16(uint16_t& v) { return Get(v); }
bool ByteReader::U32(uint32_t& v) { return Get(v); }
bool ByteReader::U64(uint64_t& v) { return Get(v); }

bool ByteReader::I32(int32_t& v) {
  uint32_t u = 0;
  if (!Get(u)) return false;
  v = static_cast<int32_t>(u);
  return true;
}

bool ByteReader::I64(int64_t& v) {
  uint64_t u = 0;
  if (!Get(u)) return false;
  v = static_cast<int64_t>(u);
  return true;
}

bool ByteReader::F32(float& v) {
  uint32_t u = 0;
  if (!Get(u)) return false;
  v = std::bit_cast<float>(u);
  return true;
}

bool ByteReader::F64(double& v) {
  uint64_t u = 0;
  if (!Get(u)) return false;
  v = std::bit_cast<double>(u);
  return true;
}

bool ByteReader::Bool(bool& v) {
  uint8_t b = 0;
  if (!U8(b)) return false;
  if (b > 1) return Fail("bad flag");
  v = b == 1;
  return true;
}

bool ByteReader::Str(std::string& s) {
  uint32_t n = 0;
  if (!U32(n)) return false;
  if (n > _limits.maxString) return Fail("string too long");
  // Viewed before copying, so a huge length in a short input fails before the string allocates
  // anything.
  std::string_view bytes;
  if (!Raw(bytes, n)) return false;
  s.assign(bytes);
  return true;
}

bool ByteReader::Raw(std::string_view& bytes, size_t n) {
  if (!ok()) return false;
  if (Remaining() < n) return Fail("truncated");
  bytes = _data.substr(_pos, n);
  _pos += n;
  return true;
}

bool ByteReader::Count(size_t& n, size_t max, size_t minSize) {
  uint32_t v = 0;
  if (!U32(v)) return false;
  // With minSize 8 and 20 bytes left, a count of 2 passes (16) and 3 fails (24). With minSize 0
  // only max limits the count.
  if (v > max || static_cast<uint64_t>(v) * minSize > Remaining()) return Fail("count out of bounds");
  n = v;
  return true;
}

}  // namespace base
