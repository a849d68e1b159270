// Binary wire format: a bounds-checked reader and an appending writer.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/prefetch.h"

namespace kavro::messages {

// Raised for malformed input: truncated data, bad varints, impossible wire types, too deep nesting.
class InvalidDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class WireType : uint32_t { Varint = 0, Fixed64 = 1, LengthDelimited = 2, StartGroup = 3, EndGroup = 4, Fixed32 = 5 };

constexpr uint32_t MakeTag(uint32_t fieldNumber, WireType type) {
  return (fieldNumber << 3) | static_cast<uint32_t>(type);
}

constexpr size_t VarintSize(uint64_t v) { return (static_cast<size_t>(std::bit_width(v | 1)) + 6) / 7; }
// Negative int32 values go out sign-extended to ten bytes.
constexpr size_t Int32Size(int32_t v) { return v < 0 ? 10 : VarintSize(static_cast<uint32_t>(v)); }
constexpr size_t Int64Size(int64_t v) { return VarintSize(static_cast<uint64_t>(v)); }
constexpr size_t LengthDelimitedSize(size_t length) { return VarintSize(length) + length; }

class Reader {
 public:
  static constexpr int kRecursionLimit = 100;

  explicit Reader(std::string_view data)
      : _p(reinterpret_cast<const uint8_t*>(data.data())), _end(_p + data.size()) {}

  // Next tag, or 0 at the end of the current message.
  uint32_t ReadTag() {
    if (_p == _end) return 0;
    uint64_t tag;
    if (_p[0] < 0x80) {
      tag = *_p++;
    } else if (_end - _p >= 2 && _p[1] < 0x80) {
      // Field numbers 16 to 2047 take two bytes.
      tag = (_p[0] & 0x7Fu) | (static_cast<uint32_t>(_p[1]) << 7);
      _p += 2;
    } else {
      tag = ReadVarintSlow();
      if (tag > 0xFFFFFFFFu) throw InvalidDataError("tag out of range");
    }
    if ((tag >> 3) == 0) throw InvalidDataError("field number 0");
    return static_cast<uint32_t>(tag);
  }

  uint64_t ReadVarint() {
    if (_p != _end && *_p < 0x80) return *_p++;
    if (_end - _p >= 2 && _p[1] < 0x80) {
      const uint64_t v = (_p[0] & 0x7Fu) | (static_cast<uint64_t>(_p[1]) << 7);
      _p += 2;
      return v;
    }
    return ReadVarintSlow();
  }
  int32_t ReadInt32() { return static_cast<int32_t>(ReadVarint()); }
  int64_t ReadInt64() { return static_cast<int64_t>(ReadVarint()); }
  uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadVarint()); }
  uint64_t ReadUInt64() { return ReadVarint(); }
  bool ReadBool() { return ReadVarint() != 0; }
  template <class E>
  E ReadEnum() { return static_cast<E>(ReadInt32()); }

  float ReadFloat() {
    Need(4);
    float v;
    std::memcpy(&v, _p, 4);
    _p += 4;
    return v;
  }
  double ReadDouble() {
    Need(8);
    double v;
    std::memcpy(&v, _p, 8);
    _p += 8;
    return v;
  }

  size_t ReadLength() {
    uint64_t len = ReadVarint();
    if (len > static_cast<uint64_t>(_end - _p)) throw InvalidDataError("length past the end of the input");
    return static_cast<size_t>(len);
  }
  void ReadString(std::string& out) {
    size_t len = ReadLength();
    out.assign(reinterpret_cast<const char*>(_p), len);
    _p += len;
  }

  // Reads one length-delimited sub-message into m (merging).
  template <class M>
  void ReadMessage(M& m) {
    size_t len = ReadLength();
    const uint8_t* oldEnd = Enter(len);
    m.MergeFrom(*this);
    Leave(oldEnd);
  }

  // Packed list: one length-delimited run of values.
  template <class T, class F>
  void ReadPacked(std::vector<T>& out, F readOne) {
    size_t len = ReadLength();
    const uint8_t* oldEnd = _end;
    _end = _p + len;
    while (_p < _end) out.push_back(readOne(*this));
    _end = oldEnd;
  }
  template <class T>
  void ReadPackedVarint(std::vector<T>& out) {
    size_t len = ReadLength();
    size_t count = 0;
    for (size_t i = 0; i < len; ++i) count += (_p[i] < 0x80);
    out.reserve(out.size() + count);
    const uint8_t* oldEnd = _end;
    _end = _p + len;
    while (_p < _end) out.push_back(static_cast<T>(ReadVarint()));
    _end = oldEnd;
  }

  // google.protobuf.Int32Value: a value of 0 read over a held value keeps the held one.
  void ReadInt32Wrapper(std::optional<int32_t>& field);
  // One map<string, string> entry; a missing key or value reads as empty.
  void ReadStringMapEntry(std::string& key, std::string& value);

  // Skips the payload of an unwanted field.
  void SkipField(uint32_t tag);

  bool AtEnd() const { return _p == _end; }

 private:
  void Need(size_t n) const {
    if (static_cast<size_t>(_end - _p) < n) throw InvalidDataError("truncated input");
  }
  uint64_t ReadVarintSlow();
  const uint8_t* Enter(size_t len) {
    if (++_depth > kRecursionLimit) throw InvalidDataError("message nested too deeply");
    const uint8_t* oldEnd = _end;
    _end = _p + len;
    return oldEnd;
  }
  void Leave(const uint8_t* oldEnd) {
    if (_p != _end) throw InvalidDataError("sub-message did not end at its length");
    _end = oldEnd;
    --_depth;
  }
  void SkipGroup(uint32_t startTag);

  const uint8_t* _p;
  const uint8_t* _end;
  int _depth = 0;
};

// Appends to a string through a raw cursor. The string holds spare zero bytes while the writer
// works; the destructor or Flush() trims it to what was written. The small writes are always
// inlined: the generated writers are too large for the compiler to inline them by itself.
class Writer {
 public:
  // Spare room the writer keeps past what it wrote: more than any one write checks for.
  static constexpr size_t kSlack = 16;

  explicit Writer(std::string& out) : _out(out) { Bind(out.size()); }
  ~Writer() { _out.resize(static_cast<size_t>(_p - _out.data())); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Leaves `out` holding exactly the bytes written so far; writing may go on.
  void Flush() {
    const size_t used = static_cast<size_t>(_p - _out.data());
    _out.resize(used);
    Bind(used);
  }

  [[gnu::always_inline]] void WriteVarint(uint64_t v) {
    Ensure(10);
    PutVarint(v);
  }
  // Tags below 2^14 (field numbers up to 2047) take one or two bytes.
  [[gnu::always_inline]] void WriteTag(uint32_t tag) {
    Ensure(5);
    if (tag < 0x80) {
      *_p++ = static_cast<char>(tag);
    } else if (tag < 0x4000) {
      _p[0] = static_cast<char>(tag | 0x80);
      _p[1] = static_cast<char>(tag >> 7);
      _p += 2;
    } else {
      PutVarint(tag);
    }
  }
  [[gnu::always_inline]] void WriteInt32(int32_t v) { WriteVarint(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  [[gnu::always_inline]] void WriteInt64(int64_t v) { WriteVarint(static_cast<uint64_t>(v)); }
  [[gnu::always_inline]] void WriteUInt32(uint32_t v) { WriteVarint(v); }
  [[gnu::always_inline]] void WriteUInt64(uint64_t v) { WriteVarint(v); }
  [[gnu::always_inline]] void WriteBool(bool v) {
    Ensure(1);
    *_p++ = v ? 1 : 0;
  }
  template <class E>
  [[gnu::always_inline]] void WriteEnum(E v) { WriteInt32(static_cast<int32_t>(v)); }
  [[gnu::always_inline]] void WriteFloat(float v) {
    Ensure(4);
    std::memcpy(_p, &v, 4);
    _p += 4;
  }
  [[gnu::always_inline]] void WriteDouble(double v) {
    Ensure(8);
    std::memcpy(_p, &v, 8);
    _p += 8;
  }
  [[gnu::always_inline]] void WriteString(const std::string& s) {
    WriteVarint(s.size());
    WriteRaw(s);
  }
  [[gnu::always_inline]] void WriteRaw(std::string_view s) {
    Ensure(s.size());
    if (!s.empty()) std::memcpy(_p, s.data(), s.size());
    _p += s.size();
  }
  void WriteInt32Wrapper(int32_t v);
  void WriteStringMapEntry(uint32_t tag, const std::string& key, const std::string& value);

 private:
  // Room for the bytes must be ensured.
  [[gnu::always_inline]] void PutVarint(uint64_t v) {
    if (v < 0x80) {
      *_p++ = static_cast<char>(v);
      return;
    }
    while (v >= 0x80) {
      *_p++ = static_cast<char>(v | 0x80);
      v >>= 7;
    }
    *_p++ = static_cast<char>(v);
  }
  [[gnu::always_inline]] void Ensure(size_t n) {
    if (static_cast<size_t>(_end - _p) < n) Grow(n);
  }
  void Grow(size_t n);
  // Opens the string's spare capacity (at least some) for writing at `used`.
  void Bind(size_t used);

  std::string& _out;
  char* _p = nullptr;
  char* _end = nullptr;
};

// Starts loading the object of the element a few places after `i` of a list of messages (up to
// its first kilobyte). The walks that size and write long lists of rows otherwise wait on each
// row's first touch: the rows are separate objects that the hardware cannot see coming.
template <class List>
[[gnu::always_inline]] inline void PrefetchRow(const List& items, size_t i) {
  constexpr size_t kAhead = 4;
  using Row = typename List::value_type::element_type;
  if (i + kAhead < items.size()) base::Prefetch(items[i + kAhead].get(), std::min<size_t>(sizeof(Row), 1024));
}

inline size_t Int32WrapperSize(int32_t v) { return v != 0 ? 1 + Int32Size(v) : 0; }
inline size_t StringMapEntrySize(const std::string& key, const std::string& value) {
  return (key.empty() ? 0 : 1 + LengthDelimitedSize(key.size())) +
         (value.empty() ? 0 : 1 + LengthDelimitedSize(value.size()));
}

}  // namespace kavro::messages
