#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kavro::battle_system {

class BattleUnit;

// One shot, fully decided by the engine.
class BattleAttackInfo {
 public:
  std::shared_ptr<BattleUnit> Attacker;
  std::shared_ptr<BattleUnit> Defender;
  int32_t Damage = 0;
  // The damage number the views show at this shot (set by them; not saved).
  int32_t PopUpDamage = 0;
  int32_t Index = 0;
  int32_t Count = 0;
  int32_t delayMilliSecond = 0;
  bool Hit = false;
  int32_t delayMilliSecondHit = 0;
  bool Resist = false;
  bool Weak = false;
  bool Miss = false;
  bool Critical = false;
  bool isStartFireAnimation = false;
  bool isStartHitAnimation = false;
  bool isFirstHalf = false;
  bool isSkill = false;
  bool isEndHitAnimation = false;

  BattleAttackInfo() = default;
  // Copies every field but the impact delay, which starts at 0.
  BattleAttackInfo(const BattleAttackInfo& other);
  // Moves as the copy does, the impact delay starting at 0.
  BattleAttackInfo(BattleAttackInfo&& other) noexcept;
  BattleAttackInfo& operator=(const BattleAttackInfo&) = default;
  BattleAttackInfo& operator=(BattleAttackInfo&&) noexcept = default;

  std::string ToString() const;
};

}  // namespace kavro::battle_system
