/*
 * Plain set-up data for one wave; until filled in, its environment ids are Unknown, its numbers 0
 * and its pattern list empty.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "data/battle_enums.h"

namespace kavro::battle_system {

// Set-up of one wave.
class BattleParameter {
 public:
  WeatherId Weather = WeatherId::Unknown;
  LandformId LandForm = LandformId::Unknown;
  DayPartId DayPart = DayPartId::Unknown;
  SeaLevelId SeaLevel = SeaLevelId::Unknown;
  int32_t Distance = 0;
  std::vector<std::vector<StageWavePattern>> Pattern;
  int32_t PatternRepeat = 0;
};

}  // namespace kavro::battle_system
