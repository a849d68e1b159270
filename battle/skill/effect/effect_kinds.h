#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kavro::battle_system {

class BattleEffect;

// A default-constructed object of every effect kind, by kind tag, for reading saved battles.
std::vector<std::pair<int32_t, std::function<std::shared_ptr<BattleEffect>()>>> EffectKindFactories();

}  // namespace kavro::battle_system
