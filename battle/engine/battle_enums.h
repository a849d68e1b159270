/*
 * Holds integer codes as scoped enums with int32_t beneath, plus compile-time tests for numbers
 * that come from outside. Because the underlying type is fixed, a number off the list can be cast
 * to its enum and then refused by the IsKnown overload of that type. Tags are tested as plain
 * integers, before a cast.
 */
#pragma once

#include <cstdint>

// Master enumerations the engine compares. Values and names follow the schema.
namespace kavro::battle_system {

// Only some tags are named here; IsKnownTagType goes by the number pattern, so 606 passes without
// an enumerator while 600 fails.
enum class TagType : int32_t {
  Unknown = 0,
  FactionAll = 101,
  FactionElect = 102,
  FactionEnd = 103,
  SexMale = 501,
  SexFemale = 502,
  SexUnknown = 503,
  SexDanbo = 504,
  SexMendako = 505,
  ShiptypeS = 601,
  ShiptypeM = 602,
  ShiptypeL = 603,
  ShiptypeC = 604,
  ShiptypeP = 605,
};

enum class AdmiralColor : int32_t {
  None = 0, Red = 1, Orange = 2, Yellow = 3, YellowGreen = 4, Green = 5,
  LightBlue = 6, Blue = 7, Purple = 8, Pink = 9, Black = 10,
};

enum class SpecialBadge : int32_t { Unknown = 0, StartCharge = 1, OverCharge = 2, Count = 3 };

enum class ParamType : int32_t { None = 0, Percent = 1, Fixed = 2, Permill = 3 };

enum class ConditionType : int32_t { None = 0, HpUpper = 1, HpLower = 2 };

enum class EndType : int32_t { None = 0, Wave = 1 };

// Skill patterns count skill, then row, then column from 1: Skill2RearTop is 6 + 3 + 0 + 1 = 10.
// Zero is Swap, a pattern of its own and not an absent value.
enum class StageWavePattern : int32_t {
  Swap = 0,
  Skill1FrontTop = 1, Skill1FrontMiddle = 2, Skill1FrontBottom = 3,
  Skill1RearTop = 4, Skill1RearMiddle = 5, Skill1RearBottom = 6,
  Skill2FrontTop = 7, Skill2FrontMiddle = 8, Skill2FrontBottom = 9,
  Skill2RearTop = 10, Skill2RearMiddle = 11, Skill2RearBottom = 12,
};

// None is 6, inside the range, and differs from Unknown at 0.
enum class WeatherId : int32_t {
  Unknown = 0, Sunny = 1, Cloud = 2, Rain = 3, HeavyRain = 4, Fog = 5, None = 6, StrongWind = 7, Storm = 8,
};
enum class LandformId : int32_t { Unknown = 0, Default = 1, Island = 2, Rockreef = 3, Swirl = 4, SunkenRock = 5 };
enum class DayPartId : int32_t { Unknown = 0, EarlyMorning = 1, Noon = 2, Evening = 3, Night = 4, Continue = 5 };
enum class SeaLevelId : int32_t { Unknown = 0, Normal = 1, Shallow = 2, Billow = 3 };

// Range checks for values read back from a saved battle.
constexpr bool IsKnownTagType(int32_t v) {
  // Groups 1xx … 13xx, numbered from 1 inside a group; 0 is Unknown.
  return v == 0 || (v >= 101 && v <= 1399 && v % 100 != 0);
}
// Two comparisons are enough because the codes run without gaps from 0; a new enumerator needs the
// upper bound raised with it, or its saved value is refused.
constexpr bool IsKnown(AdmiralColor v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 10; }
constexpr bool IsKnown(SpecialBadge v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 3; }
constexpr bool IsKnown(ParamType v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 3; }
constexpr bool IsKnown(ConditionType v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 2; }
constexpr bool IsKnown(EndType v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 1; }
constexpr bool IsKnown(StageWavePattern v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 12; }
constexpr bool IsKnown(WeatherId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 8; }
constexpr bool IsKnown(LandformId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 5; }
constexpr bool IsKnown(DayPartId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 5; }
constexpr bool IsKnown(SeaLevelId v) { return static_cast<int32_t>(v) >= 0 && static_cast<int32_t>(v) <= 3; }

}  // namespace kavro::battle_system
