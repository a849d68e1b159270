#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/little_endian.h"
#include "battle/battle_system.h"

namespace kavro::battle_system {

// Unchecked little-endian writes into room taken in advance (BattleWriter::Open).
class BattleSpan {
 public:
  void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Put(static_cast<uint64_t>(v)); }
  void F32(float v) { Put(std::bit_cast<uint32_t>(v)); }
  void F64(double v) { Put(std::bit_cast<uint64_t>(v)); }
  void Bool(bool v) { *_at++ = v ? '\1' : '\0'; }
  [[gnu::always_inline]] void Str(std::string_view s) {
    I32(static_cast<int32_t>(s.size()));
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
  friend class BattleWriter;
  explicit BattleSpan(char* at) : _at(at) {}
  template <size_t N>
  static void Move(char* to, const char* from) {
    std::memcpy(to, from, N);
  }
  template <class U>
  void Put(U u) {
    base::StoreLittleEndian(u, _at);
    _at += sizeof u;
  }
  char* _at;
};

inline void BattleEffectWithParam::WriteParams(BattleSpan& s) const {
  s.I32(static_cast<int32_t>(_type));
  s.Bool(_calculatedValue.has_value());
  s.I32(_calculatedValue.value_or(0));
  s.I32(_value);
  s.I32(static_cast<int32_t>(_type2));
  s.I32(_value2);
}

// Little-endian writer of the saved battle format.
class BattleWriter {
 public:
  // With room for `hint` bytes before the first move.
  explicit BattleWriter(size_t hint = 0) {
    _out.reserve(hint);
    _at = _end = _out.data();
  }
  BattleWriter(const BattleWriter&) = delete;
  BattleWriter& operator=(const BattleWriter&) = delete;
  void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Put(static_cast<uint64_t>(v)); }
  void F32(float v) { Put(std::bit_cast<uint32_t>(v)); }
  void F64(double v) { Put(std::bit_cast<uint64_t>(v)); }
  void Bool(bool v) {
    BattleSpan s = Open(1);
    s.Bool(v);
    Close(s);
  }
  void Str(std::string_view s) {
    BattleSpan span = Open(4 + s.size());
    span.Str(s);
    Close(span);
  }
  void Raw(std::string_view bytes) {
    BattleSpan span = Open(bytes.size());
    span.Raw(bytes);
    Close(span);
  }
  // Room for at most n bytes, written through the span and kept with Close.
  BattleSpan Open(size_t n) {
    if (static_cast<size_t>(_end - _at) < n) Grow(n);
    return BattleSpan(_at);
  }
  void Close(const BattleSpan& s) {
    assert(s._at <= _end);
    _at = s._at;
  }
  size_t Size() const { return static_cast<size_t>(_at - _out.data()); }
  // The bytes written, handed over; the writer starts again empty.
  std::string Take();

 private:
  void Grow(size_t n);
  template <class U>
  void Put(U u) {
    BattleSpan s = Open(sizeof u);
    s.Put(u);
    Close(s);
  }

  // Bytes [data, _at) are written; [_at, _end) is room, the rest of the string's size. The
  // string grows in small steps, so that room is filled but once and never copied.
  std::string _out;
  char* _at = _out.data();
  char* _end = _at;
};

// Bounds-checked reader: after the first failure every read fails and ok() is false.
class BattleReader {
 public:
  explicit BattleReader(std::string_view data) : _data(data) {}
  bool I32(int32_t& v);
  bool I64(int64_t& v);
  bool F32(float& v);
  bool F64(double& v);
  bool Bool(bool& v);
  bool Str(std::string& s);
  // A count no larger than max.
  bool Count(size_t& n, size_t max);
  bool Fail() { _ok = false; return false; }
  bool ok() const { return _ok; }
  bool AtEnd() const { return _pos == _data.size(); }

 private:
  bool Take(void* out, size_t n);
  std::string_view _data;
  size_t _pos = 0;
  bool _ok = true;
};

// Effect classes that can be read back, by kind tag. The plain and parameterised kinds are
// built in; every further kind registers here before a battle is loaded.
class BattleEffectRegistry {
 public:
  using Factory = std::function<std::shared_ptr<BattleEffect>()>;
  static void Register(int32_t kind, Factory factory);
  static std::shared_ptr<BattleEffect> Create(int32_t kind);
};

// The closed, versioned binary form of a battle. Load validates every count, index and enum
// and answers null for anything that fails.
namespace BattleSerializer {
constexpr uint32_t kVersion = 2;
std::string Save(BattleSystem& battle);
std::unique_ptr<BattleSystem> Load(std::string_view data, BattleServices services);
}  // namespace BattleSerializer

}  // namespace kavro::battle_system
