#include "engine/platform/random.h"

#include <random>

#include "base/reset_registry.h"

namespace engine::platform {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(0);
  return generator;
}

[[maybe_unused]] const bool kReset =
    base::RegisterReset(base::Layer::EnginePlatform, "platform::Random", [] { Random::Reset(); });

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // The span as unsigned: (INT_MIN, INT_MAX) does not fit an int.
  const std::uint32_t span = static_cast<std::uint32_t>(maxExclusive) - static_cast<std::uint32_t>(min);
  std::uniform_int_distribution<std::uint32_t> d(0, span - 1);
  return static_cast<int>(static_cast<std::uint32_t>(min) + d(Generator()));
}

float Random::Value() {
  // 24 bits: every value is exact in a float, and both ends are reached.
  constexpr std::uint32_t kSteps = (1u << 24) - 1;
  std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
  return static_cast<float>(d(Generator())) / static_cast<float>(kSteps);
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

void Random::Reset() { Generator().seed(0); }

}  // namespace engine::platform
