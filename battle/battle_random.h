#pragma once

#include <array>
#include <cstdint>

namespace kavro::battle_system {

// Knuth's subtractive generator (55-lag table seeded through 161803398), in the form of the
// common runtime library: Next() yields 0 … 2147483646. The whole state is plain data so that a
// saved battle continues the same sequence.
class BattleRandom {
 public:
  static constexpr int32_t kMBig = 2147483647;
  static constexpr int32_t kMSeed = 161803398;

  struct State {
    std::array<int32_t, 56> seedArray{};
    int32_t inext = 0;
    int32_t inextp = 0;
    bool operator==(const State&) const = default;
  };

  explicit BattleRandom(int32_t seed);
  explicit BattleRandom(const State& state) : _state(state) {}

  // 0 … 2147483646.
  int32_t Next();
  // 0 … maxValue-1 (0 for maxValue 0 or 1); a negative bound throws std::out_of_range.
  int32_t Next(int32_t maxValue);
  // minValue … maxValue-1; minValue > maxValue throws std::out_of_range.
  int32_t Next(int32_t minValue, int32_t maxValue);
  // [0, 1).
  double NextDouble();

  const State& GetState() const { return _state; }
  // Non-negative table entries and cursors 0 … 55; anything else cannot come from a generator.
  static bool IsValidState(const State& state);

 private:
  int32_t InternalSample();
  double Sample() { return InternalSample() * (1.0 / kMBig); }
  double SampleForLargeRange();

  State _state;
};

}  // namespace kavro::battle_system
