// Texts of unit stats: per-mille bonuses as multipliers and tenths of a percent as percents.
#pragma once

#include <cstdint>
#include <string>

namespace kavro::data {

// "×" + R(x / 10 + 100) / 100 in its shortest decimal form: 150 gives "×1.15", 0 gives "×1".
// The division and the addition are single precision; R rounds halves away from zero.
std::string MultiplierText(int32_t x);
// R(x / 10) + "%": 155 gives "16%", 5 gives "1%", -155 gives "-16%".
std::string PercentText(int32_t x);

}  // namespace kavro::data
