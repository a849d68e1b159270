#pragma once

#include "battle/skill/effect/battle_effect.h"

namespace kavro::battle_system {

// Preparation kinds act on the preparations in which their holder attacks.

// The holder does not attack; a unit resisting binding is not bound.
class BindEffect final : public BattleEffectKindOf<BindEffect, BattleEffectWithParam, BattleEffectKind::Bind> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  bool IsActive() override;
  void OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) override;
};

// CriticalRate plus CriticalRate x Value / 1000 (Permill) or Value (Fixed).
class CriticalEffect final
    : public BattleEffectKindOf<CriticalEffect, BattleEffectWithParam, BattleEffectKind::Critical> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  void OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) override;
};

class PenetrationEffect final
    : public BattleEffectKindOf<PenetrationEffect, BattleEffectWithParam, BattleEffectKind::Penetration> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  void OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) override;
};

class SureHitEffect final : public BattleEffectKindOf<SureHitEffect, BattleEffectWithParam, BattleEffectKind::SureHit> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  void OnPrepare(BattleUnit& self, BattleCalcPrepare& calcPrepare) override;
};

// Created, shown and counted among duplicates; it changes nothing in the battle.
class HpEffect final : public BattleEffectKindOf<HpEffect, BattleEffectWithParam, BattleEffectKind::Hp> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
};

// Changes nothing in the calculation; a wave environment holding it forbids the row switch.
class SwitchEffect final : public BattleEffectKindOf<SwitchEffect, BattleEffectWithParam, BattleEffectKind::Switch> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
};

// Damage of every shot the holder fires: plus Damage x Value / 1000 or Value.
class DamageEffect final : public BattleEffectKindOf<DamageEffect, BattleEffectWithParam, BattleEffectKind::Damage> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  void OnGiveDamage(BattleUnit& defender, BattleCalcDamage& calcDamage) override;
};

// The same change on shots the holder receives from attackers matching Target2.
class DamageDefenseEffect final
    : public BattleEffectKindOf<DamageDefenseEffect, BattleEffectWithParam, BattleEffectKind::DamageDefense> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  void OnReceiveDamage(BattleUnit& attacker, BattleCalcDamage& calcDamage) override;
};

// The holder's repair amount: plus repair x Value / 1000 or Value; always kept.
class RepairEffect final : public BattleEffectKindOf<RepairEffect, BattleEffectWithParam, BattleEffectKind::Repair> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  bool OnRepair(BattleUnit& target, int32_t& repair) override;
};

// The holder's per-turn gauge charge: plus charge x Value / 1000 or Value.
class SkillChargeEffect final
    : public BattleEffectKindOf<SkillChargeEffect, BattleEffectWithParam, BattleEffectKind::SkillCharge> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  void OnSkillCharge(BattleUnit& self, int32_t& skillCharge) override;
};

// Fills (or drains) both gauges of the unit at once, within 0 … MaxSp; never kept.
class SkillGaugeEffect final
    : public BattleEffectKindOf<SkillGaugeEffect, BattleEffectWithParam, BattleEffectKind::SkillGauge> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  bool Initialize(BattleUnit& unit) override;
};

// Heals the trigger unit's fleet once, by MaxHp x Value / 1000 or Value; never kept.
class RecoverHpEffect final
    : public BattleEffectKindOf<RecoverHpEffect, BattleEffectWithParam, BattleEffectKind::RecoverHp> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  bool Initialize(BattleUnit& unit) override;
};

// Heals the holder's fleet at every turn end.
class TurnRecoverHpEffect final
    : public BattleEffectKindOf<TurnRecoverHpEffect, BattleEffectWithParam, BattleEffectKind::TurnRecoverHp> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  bool OnEndTurn(BattleUnit& unit) override;
};

// Heals the holder's fleet by its repair amount at activation and at each turn start, until the
// turn start at which two half turns are left.
class RecoverHpFromRepairEffect final
    : public BattleEffectKindOf<RecoverHpFromRepairEffect, BattleEffectWithParam, BattleEffectKind::RecoverHpFromRepair> {
 public:
  using BattleEffectKindOf::BattleEffectKindOf;
  bool Initialize(BattleUnit& unit) override;
  bool OnStartTurn(BattleUnit& unit) override;

 private:
  bool Recover(BattleUnit& unit);
};

}  // namespace kavro::battle_system
