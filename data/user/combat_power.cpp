/*
 * Turns hit accuracy, attack power and the remaining stats into one combat-power number, with
 * RangeValue supplying the range argument of Total.
 */
#include "data/user/combat_power.h"

#include <algorithm>

#include "base/int32.h"
#include "base/round.h"

namespace kavro::data::combat_power {

// Halves move away from zero: 125 gives 13 and -125 gives -13.
int32_t RoundedTenths(int32_t x) {
  return base::SaturatingToInt32(base::RoundHalfAwayFromZero(static_cast<double>(static_cast<float>(x) / 10.0f)));
}

int32_t RangeValue(int32_t shortAcc, float shortPower, int32_t middleAcc, float middlePower, int32_t longAcc,
                   float longPower) {
  // The cap is applied after rounding, so 1005 becomes 101 and then 100. There is no lower bound.
  const float s = static_cast<float>(std::min(RoundedTenths(shortAcc), 100));
  const float m = static_cast<float>(std::min(RoundedTenths(middleAcc), 100));
  const float l = std::min(static_cast<float>(longAcc) / 10.0f, 100.0f);
  const float terms[3] = {s / 100.0f * shortPower, m / 100.0f * middlePower * 2.0f, l / 100.0f * longPower * 3.0f};
  double sum = 0;
  int count = 0;
  for (float t : terms)
    if (t != 0.0f) {
      sum += t;
      ++count;
    }
  // Without this return, an input with no working range would divide by zero.
  if (count == 0) return 0;
  const float mean = static_cast<float>(sum / count);
  return base::SaturatingToInt32(base::RoundHalfAwayFromZero(static_cast<double>(mean)));
}

int32_t Total(int32_t rep, int32_t range, int32_t hp, int32_t avd, int32_t def) {
  // The wrapping helpers keep an overflowing sum defined, and the final conversion saturates.
  const int32_t sum = base::WrapAdd(base::WrapAdd(range, hp), base::WrapAdd(base::WrapMul(RoundedTenths(avd), 100),
                                                                             base::WrapMul(def, 10)));
  return base::SaturatingToInt32(base::RoundHalfAwayFromZero(rep * 1.5 + static_cast<double>(sum)));
}

}  // namespace kavro::data::combat_power
