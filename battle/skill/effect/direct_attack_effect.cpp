/*
 * Builds the shots of a skill attack whose strength comes from the attacker's rarity and level or
 * from a fixed value, not from its Atk. The battle calculation is prepared once per target, then
 * each shot rolls its own damage from that shared preparation. The range variants differ in their
 * growth table and, for two of them, in a cut at one distance. Nothing is applied to the target
 * here; the caller gets the list of results.
 */
#include "battle/skill/effect/direct_attack_effect.h"

#include "base/round.h"
#include "battle/battle_calc.h"
#include "battle/battle_system.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system {

const DirectAttackEffect::RateTable ShortDirectAttackEffect::kAttackRateRare = {{
    {149, 372, 70}, {201, 502, 70}, {233, 582, 90}, {265, 663, 100}, {340, 850, 110}, {395, 1115, 120}}};
const DirectAttackEffect::RateTable MiddleDirectAttackEffect::kAttackRateRare = {{
    {208, 520, 70}, {281, 702, 70}, {325, 814, 90}, {435, 928, 100}, {469, 1190, 110}, {575, 1561, 120}}};
// The rarity-5 maximum (640) is below the rarity-4 one (760), as the table has it.
const DirectAttackEffect::RateTable LongDirectAttackEffect::kAttackRateRare = {{
    {145, 360, 70}, {200, 515, 70}, {240, 600, 90}, {305, 760, 100}, {370, 640, 110}, {575, 1440, 120}}};

// The second value is the shot count; at least 1 keeps the loop and the delay division in
// OnSkillAttack valid.
DirectAttackEffect::DirectAttackEffect(ParamType type, int32_t value, ParamType type2, int32_t value2)
    : BattleEffectWithParam(type, value, type2, value2) {
  if (Value2() < 1) SetValue2(1);
}

bool DirectAttackEffect::Initialize(BattleUnit&) {
  HalfTurn = 1;
  EndType_ = EndType::None;
  EndCount = 1;
  isShowIcon = false;
  return true;
}

// Linear growth from Min at level 1 to Max at MaxLevel, clamped outside. Middle table, rarity 1,
// level 24: t = 23/69, so 208 + 312/3 = 312. A rarity outside 1 to 6 uses the first row.
int32_t DirectAttackEffect::CurveAttack(const RateTable& table, int32_t rarity, int32_t level) {
  const Rate& rate = rarity >= 1 && rarity <= 6 ? table[static_cast<size_t>(rarity - 1)] : table[0];
  const float t = base::mathf::Clamp01(static_cast<float>(level - 1) / static_cast<float>(rate.MaxLevel - 1));
  const float span = static_cast<float>(rate.Max) - static_cast<float>(rate.Min);
  const float scaled = span * t;
  const float value = static_cast<float>(rate.Min) + scaled;
  return base::SaturatingToInt32(value);
}

int32_t MiddleDirectAttackEffect::AtDistance(int32_t attack, int32_t distance) const {
  return distance == 0 ? base::SaturatingToInt32(attack * 0.5) : attack;
}

int32_t LongDirectAttackEffect::AtDistance(int32_t attack, int32_t distance) const {
  return distance == 1 ? base::SaturatingToInt32(attack * 0.64) : attack;
}

std::vector<BattleAttackInfo> DirectAttackEffect::OnSkillAttack(BattleUnit& self, BattleUnit& target) {
  std::vector<BattleAttackInfo> shots;
  if (!IsActive()) return shots;
  if (!BattleSkillUtil::IsTarget(&target, Target2, &self, ConditionType_, ConditionValue)) return shots;
  BattleSystem* battle = self.GetBattleSystem();
  const int32_t distance = battle->Distance();
  BattleStatus attackerStatus = self.GetStatus(&target, distance);
  BattleStatus defenderStatus = target.GetStatus(&self, distance);
  BattleCalc calc(battle, &self, &target, attackerStatus, defenderStatus);
  BattleCalcPrepare prepare(calc, true);
  self.RunPrepareHooks(target, prepare);
  prepare.ApplyCriticalRate();
  int32_t attack = CurveAttack(AttackRateRare(), self.Status->AdmiralRarity, self.Status->AdmiralLevel);
  const int32_t n = Value2();
  // Set after the prepare hooks, so these values override whatever the hooks wrote to the same
  // fields, Atk included.
  prepare.IsAttackable = true;
  prepare.IsSureHit = true;
  prepare.FireCount = n;
  if (Type() == ParamType::Fixed) attack = Value();
  prepare.AttackerStatus.Atk = AtDistance(attack, distance);
  const int32_t minimumDamage = prepare.Rates.MinimumDamage;
  auto attacker = self.shared_from_this();
  auto defender = target.shared_from_this();
  BattleUnit::DamageHookOrder order;
  for (int32_t i = 0; i < n; ++i) {
    BattleCalcDamage damage(prepare);
    self.RunDamageHooks(target, damage, order);
    // Scales after the damage hooks and before the minimum below: 800 at 150 permill gives 120.
    // The product wraps on overflow before the division.
    if (Type() == ParamType::Permill) damage.Damage = base::WrapMul(damage.Damage, Value()) / 1000;
    BattleAttackInfo info;
    info.Attacker = attacker;
    info.Defender = defender;
    info.Index = i;
    info.Count = n;
    info.Damage = damage.IsHit ? (damage.Damage < minimumDamage ? minimumDamage : damage.Damage) : 0;
    info.Hit = damage.IsHit;
    info.Miss = !damage.IsHit;
    info.Resist = damage.IsResist;
    info.Weak = damage.IsWeak;
    // Read from the shared preparation, not from the single shot.
    info.Critical = prepare.IsCritical;
    // Spreads the shots over half a second: three start at 0, 166 and 333.
    info.delayMilliSecond = static_cast<int32_t>(int64_t{i} * 500 / n);
    info.isFirstHalf = true;
    info.isSkill = true;
    shots.push_back(std::move(info));
  }
  return shots;
}

}  // namespace kavro::battle_system

