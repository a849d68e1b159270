/*
 * Works out an exchange between two units in three steps, each starting from a copy of the one
 * before. The base holds units, status and tunables; the preparation draws the critical roll and
 * shot count and judges reach; the damage step draws a hit roll and turns one shot into a number.
 * Draws come from the battle's shared generator, so adding, dropping or reordering one changes the
 * results after it. The damage step keeps a pointer to its preparation, which must outlive it.
 */
#include "battle/battle_calc.h"

#include <algorithm>
#include <cstdlib>

#include "base/int32.h"
#include "base/round.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"

namespace kavro::battle_system {

// Rear rows fire only in the first half, at the enemy front unit of their column; front rows
// fire at the front unit first, then at the rear unit.
bool BattleCalcPrepare::Reaches(const BattleUnit& attacker, const BattleUnit& defender, bool isFirstHalf) {
  if (attacker.Column() != defender.Column()) return false;
  if (attacker.Row() == PositionRow::Rear) return isFirstHalf && defender.Row() == PositionRow::Front;
  return defender.Row() == (isFirstHalf ? PositionRow::Front : PositionRow::Rear);
}

// Keeps the generator in step with a full preparation: an integer draw for the critical roll, then
// a double for the shot count.
void BattleCalcPrepare::DrawUnreachable(BattleSystem& battleSystem) {
  battleSystem.Random(1000);
  battleSystem.RandomDouble();
}

BattleRates BattleRates::Read(const IBattleMaster& master) { return master.ReadRates(); }

BattleRates IBattleMaster::ReadRates() const {
  BattleRates r;
#define KAVRO_READ_RATE(Name, Field, Default) r.Field = Name();
  KAVRO_BATTLE_TUNABLES(KAVRO_READ_RATE)
#undef KAVRO_READ_RATE
  return r;
}

BattleCalc::BattleCalc(BattleSystem* battleSystem, BattleUnit* attacker, BattleUnit* defender,
                       const BattleStatus& attackerStatus, const BattleStatus& defenderStatus)
    : BattleCalc(battleSystem, attacker, defender, attackerStatus, defenderStatus,
                 BattleRates::Read(battleSystem->Master())) {}

BattleCalcPrepare::BattleCalcPrepare(const BattleCalc& battleCalc, bool isFirstHalf) : BattleCalc(battleCalc) {
  // The base rate is a floor: accuracy 900 against evasion 800 leaves 100, which a base of 200
  // raises to 200.
  HitRate = std::max(base::WrapSub(AttackerStatus.Acc, DefenderStatus.Avd), Rates.BaseHitRate);
  CriticalRate = base::WrapAdd(Rates.CriticalRate, base::WrapMul(AttackerStatus.Luk, Rates.CriticalLukRate) / 10);
  CriticalDamageRate = Rates.CriticalDamageRate;
  _criticalRoll = BattleSystem_->Random(1000);
  _initialCriticalRate = CriticalRate;
  IsCritical = _criticalRoll < CriticalRate;
  FireCount = AttackerStatus.CalcAttackCount(*BattleSystem_);
  IsAttackable = AttackerUnit && DefenderUnit && Reaches(*AttackerUnit, *DefenderUnit, isFirstHalf);
  // Not final: a preparation effect may set the flag again afterwards.
  if (AttackerStatus.Atk < 1 || FireCount < 1) IsAttackable = false;
}

uint8_t BattleCalcPrepare::Factions() const {
  // The unread mark lies outside the two result bits, so a stored 0 means that neither side beats
  // the other.
  if (_factions == kUnread) {
    const TagType a = BattleCalcDamage::GetFaction(AttackerUnit->Status->Tags);
    const TagType d = BattleCalcDamage::GetFaction(DefenderUnit->Status->Tags);
    auto beats = [](TagType x, TagType y) {
      return (x == TagType::FactionAll && y == TagType::FactionElect) ||
             (x == TagType::FactionElect && y == TagType::FactionEnd) ||
             (x == TagType::FactionEnd && y == TagType::FactionAll);
    };
    _factions = static_cast<uint8_t>((beats(a, d) ? kAttackerBeats : 0) | (beats(d, a) ? kDefenderBeats : 0));
  }
  return _factions;
}

void BattleCalcPrepare::ApplyCriticalRate() {
  // Judged again only when the rate has changed, so an IsCritical set directly by a hook survives
  // an untouched rate.
  if (CriticalRate != _initialCriticalRate) IsCritical = _criticalRoll < CriticalRate;
}

BattleCalcDamage::BattleCalcDamage(const BattleCalcPrepare& calcPrepare)
    : BattleCalc(calcPrepare), CalcPrepare(&calcPrepare) {
  if (calcPrepare.IsAttackable) {
    // A sure hit short-circuits the roll and takes no draw; an unattackable pair takes none either
    // and stays a miss with damage 0.
    IsHit = calcPrepare.IsSureHit || BattleSystem_->Random(1000) < calcPrepare.HitRate;
    if (BattleSystem_->Host().IsTutorialStage()) {
      // Forced after the roll, so the tutorial takes the same draws as a normal stage.
      if (AttackerUnit->IsPlayer || BattleSystem_->Wave <= 2) IsHit = true;
    }
  }
  IsWeak = calcPrepare.AttackerBeats();
  IsResist = calcPrepare.DefenderBeats();
  Damage = CalcDamage();
}

int32_t BattleCalcDamage::CalcDamage() const {
  if (!IsHit) return 0;
  float factor = 1.0f;
  if (IsResist) {
    factor = static_cast<float>(Rates.ResistRate) / 1000.0f;
  } else if (IsWeak) {
    factor = static_cast<float>(Rates.WeakRate) / 1000.0f;
  }
  const double bonus = CalcAttributeAddDamageRate();
  int32_t net = AttackerStatus.Atk;
  if (!CalcPrepare->IsPenetration) net = base::WrapSub(net, DefenderStatus.Def);
  const float scaled = factor * static_cast<float>(net);
  const double sum = bonus * static_cast<double>(net) + static_cast<double>(scaled);
  int32_t value = base::SaturatingToInt32(base::RoundHalfAwayFromZero(sum));
  if (CalcPrepare->IsCritical) {
    // The critical factor acts on the rounded value. A negative result is returned as it is; no
    // minimum is applied here.
    value = base::SaturatingToInt32(static_cast<double>(value) * (CalcPrepare->CriticalDamageRate / 1000.0));
  }
  return value;
}

double BattleCalcDamage::CalcAttributeAddDamageRate() const {
  const int64_t a = AttackerUnit->Status->Attribute;
  const int64_t d = DefenderUnit->Status->Attribute;
  // Only opposite signs earn a bonus: 400 against -400 at a rate of 100 gives 800 / 1000 x 100 /
  // 1000 = 0.08.
  if (a == 0 || d == 0 || (a > 0) == (d > 0)) return 0.0;
  const double diff = static_cast<double>(a > d ? a - d : d - a);
  return diff / 1000.0 * Rates.AttributeRate / 1000.0;
}

TagType BattleCalcDamage::GetFaction(const std::vector<TagType>& tags) {
  // The order of this list decides, not the order of the unit's tags.
  for (TagType faction : {TagType::FactionAll, TagType::FactionElect, TagType::FactionEnd}) {
    if (std::find(tags.begin(), tags.end(), faction) != tags.end()) return faction;
  }
  return TagType::Unknown;
}

}  // namespace kavro::battle_system
