// Reads what base::ByteWriter writes, checked against the bytes left: every read answers false
// once one has failed, and Error() says why the first one did.
//
//   base::ByteReader r(bytes, {.maxString = 1 << 16});
//   int32_t n = 0;
//   std::string name;
//   if (!r.I32(n) || !r.Str(name)) return r.Error();
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace base {

struct ByteReaderLimits {
  // The longest text Str reads.
  size_t maxString = std::numeric_limits<uint32_t>::max();
};

class ByteReader {
 public:
  using Limits = ByteReaderLimits;

  explicit ByteReader(std::string_view data, Limits limits = {}) : _data(data), _limits(limits) {}
  explicit ByteReader(std::span<const uint8_t> data, Limits limits = {})
      : ByteReader(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), limits) {}

  bool U8(uint8_t& v);
  bool U16(uint16_t& v);
  bool U32(uint32_t& v);
  bool U64(uint64_t& v);
  bool I32(int32_t& v);
  bool I64(int64_t& v);
  bool F32(float& v);
  bool F64(double& v);
  // One byte, 0 or 1 ("bad flag" else).
  bool Bool(bool& v);
  // A uint32 length (no more than the limit: "string too long") and that many bytes.
  bool Str(std::string& s);
  // The next n bytes, as they are; they stay in the reader's data.
  bool Raw(std::string_view& bytes, size_t n);
  // A uint32 count no larger than max, of elements of at least minSize bytes each that the
  // bytes left can hold ("count out of bounds" else).
  bool Count(size_t& n, size_t max, size_t minSize = 0);

  // Fails the reader for a check of the caller's own; false.
  bool Fail(const char* reason = "bad value");
  bool ok() const { return _error == nullptr; }
  // Why the first read failed ("truncated" for too few bytes); null while none has.
  const char* Error() const { return _error; }
  size_t Remaining() const { return _data.size() - _pos; }
  bool AtEnd() const { return _pos == _data.size(); }

 private:
  bool Take(void* out, size_t n);
  template <class U>
  bool Get(U& v);

  std::string_view _data;
  Limits _limits;
  size_t _pos = 0;
  const char* _error = nullptr;
};

}  // namespace base
