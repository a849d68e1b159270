/*
 * Gives the battle code short names for message enumerations and tests whether a number read back
 * lies among their values. The tag check takes the raw integer and allows for gaps: 101 passes,
 * 200 fails since 200 % 100 is 0. The IsKnown overloads take the cast enum and compare it with a
 * fixed inclusive range.
 */
#pragma once

#include <cstdint>

#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/types.msg_fwd.h"

// Master enumerations the battle compares.
namespace kavro::battle_system {

using TagType = ::kavro::api::types::master::TagType;
using AdmiralColor = ::kavro::api::types::master::AdmiralColor;
using SpecialBadge = ::kavro::api::types::SpecialBadge;
using ParamType = ::kavro::api::types::master::ParamType;
using ConditionType = ::kavro::api::types::master::ConditionType;
using EndType = ::kavro::api::types::master::EndType;
using StageWavePattern = ::kavro::api::types::master::StageWavePattern;
using WeatherId = ::kavro::api::types::master::WeatherId;
using LandformId = ::kavro::api::types::master::LandformId;
using DayPartId = ::kavro::api::types::master::DayPartId;
using SeaLevelId = ::kavro::api::types::master::SeaLevelId;

// Range checks for values read back from a saved battle.
constexpr bool IsKnownTagType(int32_t v) {
  // Groups 1xx … 13xx, numbered from 1 inside a group; 0 is Unknown.
  return v == 0 || (v >= 101 && v <= 1399 && v % 100 != 0);
}
// The enum's type picks the overload, and the upper bound is written by hand: a value added to the
// enumeration past 10 is refused until the bound is raised.
constexpr bool IsKnown(AdmiralColor v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 10; }
constexpr bool IsKnown(SpecialBadge v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 3; }
constexpr bool IsKnown(ParamType v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 3; }
constexpr bool IsKnown(ConditionType v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 2; }
// Only 0 and 1 pass; 2 and -1 fail.
constexpr bool IsKnown(EndType v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 1; }
constexpr bool IsKnown(StageWavePattern v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 12; }
constexpr bool IsKnown(WeatherId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 8; }
constexpr bool IsKnown(LandformId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 5; }
constexpr bool IsKnown(DayPartId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 5; }
// 0 passes here as in the other overloads, and a negative saved number fails the lower bound.
constexpr bool IsKnown(SeaLevelId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 3; }

}  // namespace kavro::battle_system
