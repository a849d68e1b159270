#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_unit.h"

namespace kavro::battle_system {

class BattleSystem;

// One side: up to six units on two rows of three, sharing one hit-point pool.
class BattleFleet {
 public:
  BattleFleet(BattleSystem* battleSystem, const std::vector<std::shared_ptr<BattleUnitStatus>>& unitParameters,
              int32_t flagship, int32_t supportship, bool isPlayer);
  // For loading.
  BattleFleet() = default;
  BattleFleet(const BattleFleet&) = delete;
  BattleFleet& operator=(const BattleFleet&) = delete;

  BattleSystem* GetBattleSystem() const { return _battleSystem; }

  int32_t Hp = 0;
  int32_t MaxHp = 0;
  // A direct write of the flagship or the unit list is followed by the battle's ChangedLayout().
  int32_t Flagship = 0;
  int32_t Supportship = -1;
  std::vector<std::shared_ptr<BattleUnit>> Units;

  bool IsPlayer() const;
  bool IsDead() const { return Hp < 1; }
  // Hit points in decimal; "BREAK DOWN" for a beaten side, whose maximum the HUD then hides.
  std::string HpDisplay() const;
  BattleFleet* EnemyFleet() const;
  BattleUnitStatus* FlagShipUnitStatus() const;

  void Damage(int32_t damage);
  void Recover(int32_t recover);
  void SwapOrder();

  void OnStartTurn();
  void OnEndTurn();
  void OnCountTurn();
  void OnStartWave();
  void OnEndWave();
  void OnContinue();
  void UpdateEffects();

  void OnDeserializedMethod(BattleSystem* battleSystem);

 private:
  BattleSystem* _battleSystem = nullptr;
};

}  // namespace kavro::battle_system
