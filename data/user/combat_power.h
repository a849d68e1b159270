// The combat-power arithmetic shared by the player's admirals, battlearks and fleet slots.
#pragma once

#include <cstdint>

namespace kavro::data::combat_power {

// x / 10 in single precision, rounded half away from zero.
int32_t RoundedTenths(int32_t x);
// The range value: per range, accuracy (percent) / 100 x power in single precision, the short
// and middle accuracies rounded and capped at 100, the long one capped but not rounded, the
// middle term doubled and the long one tripled; then the mean of the terms that are not 0
// (summed in double, delivered in single precision) rounded half away from zero; 0 when every
// term is 0.
int32_t RangeValue(int32_t shortAcc, float shortPower, int32_t middleAcc, float middlePower, int32_t longAcc,
                   float longPower);
// rep x 1.5 + (range + hp + RoundedTenths(avd) x 100 + def x 10) in double, the parenthesised
// sum in wrapping int32, rounded half away from zero.
int32_t Total(int32_t rep, int32_t range, int32_t hp, int32_t avd, int32_t def);

}  // namespace kavro::data::combat_power
