#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "battle/battle_system.h"

namespace kavro::battle_system {

inline void BattleEffectWithParam::WriteParams(base::ByteSpan& s) const {
  s.I32(static_cast<int32_t>(_type));
  s.Bool(_calculatedValue.has_value());
  s.I32(_calculatedValue.value_or(0));
  s.I32(_value);
  s.I32(static_cast<int32_t>(_type2));
  s.I32(_value2);
}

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
