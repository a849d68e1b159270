// Little-endian values written one after another, the form of the saved records (the battle's
// resume record, the story saves): integers, floats by their bits, a flag as one byte, a text
// as its uint32 length and its bytes.
//
//   base::ByteWriter w;
//   w.I32(7);
//   w.Str("name");
//   std::string bytes = w.Take();
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/little_endian.h"

namespace base {

// The typed values of both writers, each put by the writer's own Put of an unsigned integer.
template <class Writer>
class LittleEndianPuts {
 public:
  void U8(uint8_t v) { Self().Put(v); }
  void U16(uint16_t v) { Self().Put(v); }
  void U32(uint32_t v) { Self().Put(v); }
  void U64(uint64_t v) { Self().Put(v); }
  void I32(int32_t v) { Self().Put(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Self().Put(static_cast<uint64_t>(v)); }
  void F32(float v) { Self().Put(std::bit_cast<uint32_t>(v)); }
  void F64(double v) { Self().Put(std::bit_cast<uint64_t>(v)); }
  void Bool(bool v) { Self().Put(static_cast<uint8_t>(v ? 1 : 0)); }

 private:
  Writer& Self() { return static_cast<Writer&>(*this); }
};

// Unchecked writes into room taken in advance (ByteWriter::Open), for runs of small values.
class ByteSpan : public LittleEndianPuts<ByteSpan> {
 public:
  [[gnu::always_inline]] void Str(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    Raw(s);
  }
  [[gnu::always_inline]] void Raw(std::string_view bytes) {
    const size_t n = bytes.size();
    const char* from = bytes.data();
    // Short texts, the most, are copied by two overlapping moves instead of a call.
    if (n - 1 < 16) {
      if (n >= 8) {
        Move<8>(_at, from);
        Move<8>(_at + n - 8, from + n - 8);
      } else if (n >= 4) {
        Move<4>(_at, from);
        Move<4>(_at + n - 4, from + n - 4);
      } else {
        _at[0] = from[0];
        _at[n / 2] = from[n / 2];
        _at[n - 1] = from[n - 1];
      }
    } else if (n != 0) {
      if (n <= 32) {
        Move<16>(_at, from);
        Move<16>(_at + n - 16, from + n - 16);
      } else {
        std::memcpy(_at, from, n);
      }
    }
    _at += n;
  }

 private:
  friend class ByteWriter;
  friend class LittleEndianPuts<ByteSpan>;
  explicit ByteSpan(char* at) : _at(at) {}
  template <size_t N>
  static void Move(char* to, const char* from) {
    std::memcpy(to, from, N);
  }
  template <class U>
  void Put(U u) {
    StoreLittleEndian(u, _at);
    _at += sizeof u;
  }
  char* _at;
};

class ByteWriter : public LittleEndianPuts<ByteWriter> {
 public:
  // With room for `hint` bytes before the first move.
  explicit ByteWriter(size_t hint = 0) {
    _out.reserve(hint);
    _at = _end = _out.data();
  }
  ByteWriter(const ByteWriter&) = delete;
  ByteWriter& operator=(const ByteWriter&) = delete;

  // The length as a uint32, then the bytes.
  void Str(std::string_view s) {
    ByteSpan span = Open(4 + s.size());
    span.Str(s);
    Close(span);
  }
  // The bytes alone.
  void Raw(std::string_view bytes) {
    ByteSpan span = Open(bytes.size());
    span.Raw(bytes);
    Close(span);
  }
  // Room for at most n bytes, written through the span and kept with Close.
  ByteSpan Open(size_t n) {
    if (static_cast<size_t>(_end - _at) < n) Grow(n);
    return ByteSpan(_at);
  }
  void Close(const ByteSpan& s) {
    assert(s._at <= _end);
    _at = s._at;
  }
  size_t Size() const { return static_cast<size_t>(_at - _out.data()); }
  // The bytes written, handed over; the writer starts again empty.
  std::string Take();

 private:
  friend class LittleEndianPuts<ByteWriter>;
  void Grow(size_t n);
  template <class U>
  void Put(U u) {
    ByteSpan s = Open(sizeof u);
    s.Put(u);
    Close(s);
  }

  // Bytes [data, _at) are written; [_at, _end) is room, the rest of the string's size. The
  // string grows in small steps, so that room is filled but once and never copied.
  std::string _out;
  char* _at = _out.data();
  char* _end = _at;
};

}  // namespace base
