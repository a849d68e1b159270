#pragma once

#include <array>

#include "battle/skill/effect/battle_effect.h"

namespace kavro::battle_system {

// A skill's own attack: when the holder next attacks, every enemy unit matching Target2 takes
// `_value2` sure-hit shots with an attack from a curve by the admiral's rarity and level.
class DirectAttackEffect : public BattleEffectWithParam {
 public:
  struct Rate {
    int32_t Min;
    int32_t Max;
    int32_t MaxLevel;
  };
  using RateTable = std::array<Rate, 6>;

  DirectAttackEffect() = default;
  // The shot count is at least 1.
  DirectAttackEffect(ParamType type, int32_t value, ParamType type2, int32_t value2);

  bool Initialize(BattleUnit& unit) override;
  std::vector<BattleAttackInfo> OnSkillAttack(BattleUnit& self, BattleUnit& target) override;

  // The curve attack of a rarity (the first entry outside 1 … 6) at a level, in single precision.
  static int32_t CurveAttack(const RateTable& table, int32_t rarity, int32_t level);

 protected:
  virtual const RateTable& AttackRateRare() const = 0;
  // The attack after the distance factor of the kind.
  virtual int32_t AtDistance(int32_t attack, int32_t distance) const = 0;
};

class ShortDirectAttackEffect final
    : public BattleEffectKindOf<ShortDirectAttackEffect, DirectAttackEffect, BattleEffectKind::ShortDirectAttack> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  static const RateTable kAttackRateRare;

 protected:
  const RateTable& AttackRateRare() const override { return kAttackRateRare; }
  int32_t AtDistance(int32_t attack, int32_t) const override { return attack; }
};

// Half the attack at short range.
class MiddleDirectAttackEffect final
    : public BattleEffectKindOf<MiddleDirectAttackEffect, DirectAttackEffect, BattleEffectKind::MiddleDirectAttack> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  static const RateTable kAttackRateRare;

 protected:
  const RateTable& AttackRateRare() const override { return kAttackRateRare; }
  int32_t AtDistance(int32_t attack, int32_t distance) const override;
};

// 0.64 of the attack at middle range.
class LongDirectAttackEffect final
    : public BattleEffectKindOf<LongDirectAttackEffect, DirectAttackEffect, BattleEffectKind::LongDirectAttack> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  static const RateTable kAttackRateRare;

 protected:
  const RateTable& AttackRateRare() const override { return kAttackRateRare; }
  int32_t AtDistance(int32_t attack, int32_t distance) const override;
};

}  // namespace kavro::battle_system
