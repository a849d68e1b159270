/*
 * Keeps the shared hit-point pool and the formation of one side. The pool starts as the sum of the
 * units' hit points, and damage and recovery then change it within 0 and MaxHp, telling the battle
 * about the change. Turn and wave events are passed to the units in list order. The battle is a
 * plain back pointer, so a loaded fleet needs OnDeserializedMethod before it is used.
 */
#include "battle/battle_fleet.h"

#include <algorithm>

#include "base/int32.h"
#include "battle/battle_system.h"

namespace kavro::battle_system {

BattleFleet::BattleFleet(BattleSystem* battleSystem, const std::vector<std::shared_ptr<BattleUnitStatus>>& unitParameters,
                         int32_t flagship, int32_t supportship, bool isPlayer)
    : Flagship(flagship), Supportship(supportship), _battleSystem(battleSystem) {
  Units.reserve(unitParameters.size());
  int32_t total = 0;
  for (size_t i = 0; i < unitParameters.size(); ++i) {
    Units.push_back(std::make_shared<BattleUnit>(battleSystem, this, unitParameters[i], static_cast<int32_t>(i), isPlayer));
    // A sum beyond the int32 range wraps, where a plain + would be undefined behaviour.
    total = base::WrapAdd(total, unitParameters[i]->Hp);
  }
  Hp = MaxHp = total;
}

// Compares identity with the battle's player fleet, so it is still false while the constructor
// runs; that is why the units receive isPlayer as an argument.
bool BattleFleet::IsPlayer() const { return _battleSystem && _battleSystem->PlayerFleet.get() == this; }

BattleFleet* BattleFleet::EnemyFleet() const {
  if (!_battleSystem) return nullptr;
  return IsPlayer() ? _battleSystem->EnemyFleet.get() : _battleSystem->PlayerFleet.get();
}

BattleUnitStatus* BattleFleet::FlagShipUnitStatus() const {
  for (const auto& unit : Units) {
    if (unit->Position == Flagship) return unit->Status.get();
  }
  return nullptr;
}

void BattleFleet::Damage(int32_t damage) {
  if (_battleSystem->Host().IsInvincible()) return;
  _battleSystem->ChangedInAttack();
  // Wide arithmetic: a negative damage (the server's minimum may be below 0) heals, but never
  // past the pool.
  const int64_t left = static_cast<int64_t>(Hp) - damage;
  // Strictly below 0: with 100 left, 150 damage leaves 1 under the tutorial floor, but exactly 100
  // still empties the pool.
  if (left < 0) {
    const bool tutorialFloor =
        _battleSystem->Host().IsTutorialStage() && _battleSystem->Wave == 1 && _battleSystem->Turn == 1;
    Hp = tutorialFloor && MaxHp > 0 ? 1 : 0;
  } else {
    Hp = static_cast<int32_t>(std::min<int64_t>(left, MaxHp));
  }
}

void BattleFleet::Recover(int32_t recover) {
  if (Hp <= 0) return;
  if (_battleSystem) _battleSystem->ChangedInAttack();
  // A negative recovery drains, but never below 0.
  const int64_t sum = static_cast<int64_t>(Hp) + recover;
  Hp = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, MaxHp));
}

namespace {
int32_t OtherRow(int32_t p) {
  if (p >= 0 && p <= 2) return p + 3;
  if (p >= 3 && p <= 5) return p - 3;
  return p;
}
}  // namespace

void BattleFleet::SwapOrder() {
  for (auto& unit : Units) unit->Position = OtherRow(unit->Position);
  Flagship = OtherRow(Flagship);
  if (Supportship != -1) Supportship = OtherRow(Supportship);
  // Positions, flagship and support have all moved by now, so the effect updates of both sides see
  // the finished layout.
  if (_battleSystem) _battleSystem->ChangeOrderEpoch(IsPlayer());
  UpdateEffects();
  if (BattleFleet* other = EnemyFleet()) other->UpdateEffects();
}

void BattleFleet::OnStartTurn() {
  for (auto& u : Units) u->OnStartTurn();
}
void BattleFleet::OnEndTurn() {
  for (auto& u : Units) u->OnEndTurn();
}
void BattleFleet::OnCountTurn() {
  for (auto& u : Units) u->CountTurn();
}
void BattleFleet::OnStartWave() {
  for (auto& u : Units) u->OnStartWave();
}
void BattleFleet::OnEndWave() {
  for (auto& u : Units) u->OnEndWave();
}
void BattleFleet::OnContinue() {
  for (auto& u : Units) u->OnContinue();
  if (IsPlayer()) {
    // Set directly because Recover does nothing for a beaten side.
    Hp = MaxHp;
    _battleSystem->ChangedInAttack();
  }
}
void BattleFleet::UpdateEffects() {
  for (auto& u : Units) u->UpdateEffects();
}

void BattleFleet::OnDeserializedMethod(BattleSystem* battleSystem) {
  _battleSystem = battleSystem;
  for (auto& u : Units) u->OnDeserializedMethod(battleSystem, this);
}

}  // namespace kavro::battle_system
