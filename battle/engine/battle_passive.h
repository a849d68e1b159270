#pragma once

#include <cstdint>

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;

enum class BattlePassiveKind : int32_t {
  Badge = 1,
  SituationCollection = 2,
  Weather = 3,
  Landform = 4,
  DayPart = 5,
  SeaLevel = 6,
};

// A badge, situation collection or wave environment as the battle keeps it: which master
// passive (or environment row) it is, for which unit. What activation does lives in the rules.
class BattlePassive {
 public:
  BattlePassive(BattlePassiveKind kind, int32_t id, int32_t level) : Kind(kind), Id(id), Level(level) {}
  virtual ~BattlePassive() = default;

  BattlePassiveKind Kind;
  int32_t Id;
  int32_t Level;
  // Owner for badges and collections: side and index in the fleet; -1 for the environment.
  int32_t TriggerUnitIndex = -1;
  bool TriggerUnitIsPlayer = false;
};

}  // namespace kavro::battle_system
