/*
 * Fills a 56-slot table from the seed, then draws each number by subtracting two slots a fixed
 * distance apart and storing the difference back. InternalSample is the one place that moves the
 * cursors, so a draw advances the saved state by one sample, or by two when the range is wider
 * than int32. The order of draws therefore decides all later results.
 */
#include "battle/battle_random.h"

#include <cstdlib>

#include "base/int32.h"
#include <limits>
#include <stdexcept>

namespace kavro::battle_system {

BattleRandom::BattleRandom(int32_t seed) {
  auto& a = _state.seedArray;
  // std::abs has no int32 result for the smallest value, so that seed is replaced first.
  int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                    : std::abs(seed);
  int32_t mj = kMSeed - subtraction;
  a[55] = mj;
  int32_t mk = 1;
  for (int i = 1; i < 55; ++i) {
    // 21 and 55 share no factor, so i = 1 … 54 visits each of the slots 1 … 54 once: 21, 42, 8, 29
    // and so on.
    int ii = (21 * i) % 55;
    a[ii] = mk;
    mk = mj - mk;
    if (mk < 0) mk += kMBig;
    mj = a[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      // The first rounds can overflow from a negative a[55]; the sequence relies on wrapping.
      a[i] = base::WrapSub(a[i], a[1 + (i + 30) % 55]);
      if (a[i] < 0) a[i] += kMBig;
    }
  }
  _state.inext = 0;
  _state.inextp = 21;
}

int32_t BattleRandom::InternalSample() {
  int32_t locINext = _state.inext;
  int32_t locINextp = _state.inextp;
  if (++locINext >= 56) locINext = 1;
  if (++locINextp >= 56) locINextp = 1;
  int32_t retVal = _state.seedArray[locINext] - _state.seedArray[locINextp];
  // Keeps the result below kMBig, so that Sample() stays under 1 and Next(maxValue) stays under
  // maxValue.
  if (retVal == kMBig) retVal--;
  if (retVal < 0) retVal += kMBig;
  _state.seedArray[locINext] = retVal;
  _state.inext = locINext;
  _state.inextp = locINextp;
  return retVal;
}

double BattleRandom::SampleForLargeRange() {
  int32_t result = InternalSample();
  bool negative = InternalSample() % 2 == 0;
  if (negative) result = -result;
  double d = result;
  d += (kMBig - 1);
  // The sum runs from 0 to 2 * kMBig - 2, so dividing by 2 * kMBig - 1 gives a value under 1.
  d /= 2.0 * static_cast<uint32_t>(kMBig) - 1;
  return d;
}

int32_t BattleRandom::Next() { return InternalSample(); }

int32_t BattleRandom::Next(int32_t maxValue) {
  if (maxValue < 0) throw std::out_of_range("maxValue");
  return static_cast<int32_t>(Sample() * maxValue);
}

int32_t BattleRandom::Next(int32_t minValue, int32_t maxValue) {
  if (minValue > maxValue) throw std::out_of_range("minValue");
  int64_t range = static_cast<int64_t>(maxValue) - minValue;
  if (range <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
  }
  return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double BattleRandom::NextDouble() { return Sample(); }

bool BattleRandom::IsValidState(const State& state) {
  if (state.inext < 0 || state.inext > 55 || state.inextp < 0 || state.inextp > 55) return false;
  // Slot 0 is never read; the others are never negative after seeding.
  for (int i = 1; i < 56; ++i) {
    if (state.seedArray[i] < 0) return false;
  }
  return true;
}

}  // namespace kavro::battle_system
