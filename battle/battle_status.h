#pragma once

#include <cstdint>

#include "data/battle_unit_status.h"

namespace kavro::battle_system {

class BattleSystem;

// Effective stats of one unit at one range; effects change it in place.
class BattleStatus {
 public:
  int32_t Atk = 0;
  int32_t Acc = 0;
  int32_t Avd = 0;
  double Count = 0;
  int32_t Def = 0;
  int32_t Rep = 0;
  int32_t Hp = 0;
  int32_t Luk = 0;

  BattleStatus() = default;
  // distance: range index 0 … 2.
  BattleStatus(const BattleUnitStatus& unitStatus, int32_t distance);

  // Whole shots plus one more with the chance of the fraction; always one real draw.
  int32_t CalcAttackCount(BattleSystem& battleSystem) const;
};

}  // namespace kavro::battle_system
