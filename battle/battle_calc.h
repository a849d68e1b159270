#pragma once

#include <cstdint>

#include "battle/battle_host.h"
#include "battle/battle_status.h"
#include "data/battle_enums.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;

// The common part of one attacker-defender calculation.
class BattleCalc {
 public:
  // Reads the tunables from the battle's master data.
  BattleCalc(BattleSystem* battleSystem, BattleUnit* attacker, BattleUnit* defender, const BattleStatus& attackerStatus,
             const BattleStatus& defenderStatus);
  // With tunables already read for this attack.
  BattleCalc(BattleSystem* battleSystem, BattleUnit* attacker, BattleUnit* defender, const BattleStatus& attackerStatus,
             const BattleStatus& defenderStatus, const BattleRates& rates)
      : BattleSystem_(battleSystem),
        AttackerUnit(attacker),
        DefenderUnit(defender),
        AttackerStatus(attackerStatus),
        DefenderStatus(defenderStatus),
        Rates(rates) {}
  BattleCalc(const BattleCalc& other) = default;

  BattleSystem* BattleSystem_;
  BattleUnit* AttackerUnit;
  BattleUnit* DefenderUnit;
  BattleStatus AttackerStatus;
  BattleStatus DefenderStatus;
  BattleRates Rates;
};

// One attacker, defender and half-turn: rates, the critical roll and the shot count.
class BattleCalcPrepare : public BattleCalc {
 public:
  // Draws the critical roll and the shot count, in that order, reachable or not.
  BattleCalcPrepare(const BattleCalc& battleCalc, bool isFirstHalf);

  // Whether the attacker's position reaches the defender's in that half.
  static bool Reaches(const BattleUnit& attacker, const BattleUnit& defender, bool isFirstHalf);
  // The draws of a preparation whose attacker cannot reach the defender: nothing else of it shows.
  static void DrawUnreachable(BattleSystem& battleSystem);

  int32_t HitRate = 0;
  int32_t CriticalRate = 0;
  int32_t CriticalDamageRate = 0;
  int32_t FireCount = 0;
  bool IsAttackable = false;
  bool IsSureHit = false;
  bool IsPenetration = false;
  bool IsCritical = false;

  // After the preparation hooks: a changed critical rate decides the volley with the same roll.
  void ApplyCriticalRate();
  int32_t CriticalRoll() const { return _criticalRoll; }
  // Whether the attacker's faction beats the defender's, and the other way round; the same for
  // every shot of the preparation, read at its first shot.
  bool AttackerBeats() const { return (Factions() & kAttackerBeats) != 0; }
  bool DefenderBeats() const { return (Factions() & kDefenderBeats) != 0; }

 private:
  static constexpr uint8_t kAttackerBeats = 1, kDefenderBeats = 2, kUnread = 4;
  uint8_t Factions() const;
  mutable uint8_t _factions = kUnread;
  int32_t _criticalRoll = 0;
  int32_t _initialCriticalRate = 0;
};

// One shot.
class BattleCalcDamage : public BattleCalc {
 public:
  // Draws the hit roll unless the shot is sure to hit.
  explicit BattleCalcDamage(const BattleCalcPrepare& calcPrepare);

  const BattleCalcPrepare* CalcPrepare;
  int32_t Damage = 0;
  bool IsHit = false;
  bool IsResist = false;
  bool IsWeak = false;

  int32_t CalcDamage() const;
  double CalcAttributeAddDamageRate() const;
  static TagType GetFaction(const std::vector<TagType>& tags);
};

}  // namespace kavro::battle_system
