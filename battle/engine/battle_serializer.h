#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "battle/engine/battle_system.h"

namespace kavro::battle_system {

// Little-endian writer of the saved battle format.
class BattleWriter {
 public:
  void I32(int32_t v) { Put(static_cast<uint32_t>(v)); }
  void I64(int64_t v) { Put(static_cast<uint64_t>(v)); }
  void F32(float v);
  void F64(double v);
  void Bool(bool v) { *Room(1) = v ? '\1' : '\0'; }
  void Str(std::string_view s);
  void Raw(std::string_view bytes);
  // A copy of the bytes written; the room stays for the next use after Clear.
  std::string Bytes() const { return std::string(_out.data(), _size); }
  void Clear() { _size = 0; }

 private:
  // n bytes at the end, written by the caller.
  char* Room(size_t n) {
    if (_out.size() - _size < n) Grow(n);
    char* at = _out.data() + _size;
    _size += n;
    return at;
  }
  void Grow(size_t n);
  template <class U>
  void Put(U u) {
    char* at = Room(sizeof u);
    for (size_t i = 0; i < sizeof u; ++i) at[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  }

  // Bytes [0, _size) are written; the rest is room.
  std::string _out;
  size_t _size = 0;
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
