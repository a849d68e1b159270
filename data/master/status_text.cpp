/*
 * Turns integer stat bonuses into display text: each function scales in single precision, rounds
 * in double precision and then adds its sign.
 */
#include "data/master/status_text.h"

#include "base/format.h"
#include "base/round.h"

namespace kavro::data {

std::string MultiplierText(int32_t x) {
  const float scaled = static_cast<float>(x) / 10.0f + 100.0f;
  const double m = base::RoundHalfAwayFromZero(static_cast<double>(scaled)) / 100.0;
  return "×" + base::ToString(m);
}

std::string PercentText(int32_t x) {
  const float scaled = static_cast<float>(x) / 10.0f;
  // Adding 0.0 turns a negative zero into plain zero, so -4, which rounds from -0.4, prints
  // without a minus sign.
  return base::ToString(base::RoundHalfAwayFromZero(static_cast<double>(scaled)) + 0.0) + "%";
}

}  // namespace kavro::data
