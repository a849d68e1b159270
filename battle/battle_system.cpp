/*
 * Moves one battle from wave to wave and turn to turn, telling both fleets when effects start,
 * count down and end. NextWave has to come first, since the turn methods work on the distance and
 * the fleets it sets up; after that EnemyNextTurn and PlayerNextTurn make up a round. Attack
 * stamps and epochs tell the units when a kept answer is stale. Loading takes the second
 * constructor, then direct field writes, then OnDeserializedMethod.
 */
#include "battle/battle_system.h"

#include <chrono>
#include <typeinfo>

#include "base/int32.h"

namespace kavro::battle_system {

namespace {
// Shared by the battles that are given no master. A battle keeps a plain pointer, so the fallback
// needs static lifetime.
const IBattleMaster& DefaultMaster() {
  static const IBattleMaster master;
  return master;
}
IBattleHost& DefaultHost() {
  static IBattleHost host;
  return host;
}
IBattleRules& DefaultRules() {
  static IBattleRules rules;
  return rules;
}

const std::string kLineTail(69, '=');

// A wave's or a turn's log header.
std::string Header(const char* kind, int32_t number) {
  // Header("Wave", 1) gives "======Wave1開始" followed by 69 equals signs.
  return std::string("======") + kind + std::to_string(number) + "開始" + kLineTail;
}

}  // namespace

// The fleet is built in the body because it receives this, and by then the generator and services
// are set. _plainRules is true for the exact base type; a derived rules class makes it false.
BattleSystem::BattleSystem(const std::vector<std::shared_ptr<BattleUnitStatus>>& playerUnits, int32_t flagship,
                           int32_t supportship, BattleServices services, int32_t seed)
    : Seed(seed),
      _random(seed),
      _master(services.master ? services.master : &DefaultMaster()),
      _host(services.host ? services.host : &DefaultHost()),
      _rules(services.rules ? services.rules : &DefaultRules()),
      _plainRules(typeid(*_rules) == typeid(IBattleRules)) {
  PlayerFleet = std::make_shared<BattleFleet>(this, playerUnits, flagship, supportship, true);
}

// Seed stays 0 and the fleets stay null here. The generator goes on from its saved state, and the
// next effect gets serial effectSerial + 1.
BattleSystem::BattleSystem(LoadTag, BattleServices services, const BattleRandom::State& state, int64_t effectSerial)
    : _random(state),
      _effectSerial(effectSerial),
      _master(services.master ? services.master : &DefaultMaster()),
      _host(services.host ? services.host : &DefaultHost()),
      _rules(services.rules ? services.rules : &DefaultRules()),
      _plainRules(typeid(*_rules) == typeid(IBattleRules)) {}

int32_t BattleSystem::DrawSeed() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  BattleRandom clock(static_cast<int32_t>(ticks));
  return clock.Next();
}

bool BattleSystem::IsGameOver() const {
  return (PlayerFleet && PlayerFleet->Hp < 1) || (EnemyFleet && EnemyFleet->Hp < 1);
}

void BattleSystem::ActivateEnvironment(const std::shared_ptr<BattlePassive>& passive) {
  _rules->ActivatePassive(*this, *passive, nullptr);
}

void BattleSystem::NextWave(const BattleParameter& battleParameter,
                            const std::vector<std::shared_ptr<BattleUnitStatus>>& enemyUnits, int32_t flagship) {
  // Wave 0 means that no wave has been played, so there is nothing to close. Turn is recorded
  // before its reset: after two PlayerNextTurn calls the entry is 3.
  if (Wave != 0) {
    PlayerFleet->OnEndWave();
    if (EnemyFleet) EnemyFleet->OnEndWave();
    _host->AppendWaveTurn(Turn);
  }
  Turn = 1;
  Wave = base::WrapAdd(Wave, 1);
  RawDistance = battleParameter.Distance;
  EnemyFleet = std::make_shared<BattleFleet>(this, enemyUnits, flagship, -1, false);
  // Comes before the passives are activated, since target answers kept from the last wave may
  // point to units of the old enemy fleet.
  ChangedLayout();

  Weather = std::make_shared<BattleWeather>(this, static_cast<int32_t>(battleParameter.Weather));
  Landform = std::make_shared<BattleLandform>(this, static_cast<int32_t>(battleParameter.LandForm));
  DayPart = std::make_shared<BattleDayPart>(this, static_cast<int32_t>(battleParameter.DayPart));
  SeaLevel = std::make_shared<BattleSeaLevel>(this, static_cast<int32_t>(battleParameter.SeaLevel));
  ActivateEnvironment(Weather);
  ActivateEnvironment(Landform);
  ActivateEnvironment(DayPart);
  ActivateEnvironment(SeaLevel);

  EnemyPattern = battleParameter.Pattern;
  PatternRepeatOffset = battleParameter.PatternRepeat;

  PlayerFleet->OnStartWave();
  EnemyFleet->OnStartWave();
  PlayerFleet->OnStartTurn();
  EnemyFleet->OnStartTurn();
  PlayerFleet->UpdateEffects();
  EnemyFleet->UpdateEffects();

  if (_host->BattleLogEnabled()) {
    AddBattleLog("");
    AddBattleLog(Header("Wave", Wave));
    AddBattleLog("");
    AddBattleLog(Header("Turn", Turn));
    AddBattleLog("");
  }

  // Saved last, so that the record holds the wave with its passives applied and its first turn
  // started.
  _host->SaveRecord();
}

bool BattleSystem::PlayerNextTurn() {
  // The turn end runs even when the battle is over. A false result leaves Turn, the distance and
  // the record as they were.
  PlayerFleet->OnEndTurn();
  if (IsWithdraw || IsGameOver()) return false;
  Turn = base::WrapAdd(Turn, 1);
  // Stops at 0 and leaves a negative start alone: 3 becomes 2, 1, 0, 0.
  if (RawDistance > 0) RawDistance -= 1;
  PlayerFleet->OnStartTurn();
  OnCountTurn();
  if (_host->BattleLogEnabled()) {
    AddBattleLog("");
    AddBattleLog(Header("Turn", Turn));
    AddBattleLog("");
  }
  _host->ClearContinue();
  _host->SaveRecord();
  return true;
}

// Touches neither Turn nor the distance. Its OnCountTurn is one of two in a round, PlayerNextTurn
// making the other, so 2 half turns last one round.
bool BattleSystem::EnemyNextTurn() {
  if (EnemyFleet) {
    EnemyFleet->OnEndTurn();
    EnemyFleet->OnStartTurn();
  }
  OnCountTurn();
  return true;
}

void BattleSystem::OnCountTurn() {
  PlayerFleet->OnCountTurn();
  if (EnemyFleet) EnemyFleet->OnCountTurn();
}

void BattleSystem::Continue() {
  PlayerFleet->OnContinue();
  if (EnemyFleet) EnemyFleet->OnContinue();
}

std::string BattleSystem::ToString() const {
  const std::string landform = Landform ? _master->LandformName(Landform->Id()) : std::string();
  const std::string weather = Weather ? _master->WeatherName(Weather->Id()) : std::string();
  return "Battle" + std::to_string(Wave) + " / Turn" + std::to_string(Turn) + " / " + DistanceName() +
         "(" + std::to_string(RawDistance) + ") [Landform=" + landform + " / Weather=" + weather + "]";
}

const BattleRates& BattleSystem::AttackRates() {
  // Outside a scope the stamp is 0 and the rates are read on each call; inside one they are read
  // again after the stamp changes.
  if (_attackStamp == 0 || _attackRatesStamp != _attackStamp) {
    _attackRates = BattleRates::Read(*_master);
    _attackRatesStamp = _attackStamp;
  }
  return _attackRates;
}

void BattleSystem::OnSerializing() {
  for (BattleFleet* fleet : {PlayerFleet.get(), EnemyFleet.get()}) {
    if (!fleet) continue;
    for (auto& unit : fleet->Units) unit->OnSerializing();
  }
}

void BattleSystem::OnDeserializedMethod() {
  // The reader wrote the fields directly, so the epochs must move before a unit relies on a kept
  // order or target answer.
  ChangedLayout();
  for (BattlePassive* p : {static_cast<BattlePassive*>(Weather.get()), static_cast<BattlePassive*>(Landform.get()),
                           static_cast<BattlePassive*>(DayPart.get()), static_cast<BattlePassive*>(SeaLevel.get())}) {
    if (p) p->OnDeserializedMethod(this);
  }
  if (PlayerFleet) PlayerFleet->OnDeserializedMethod(this);
  if (EnemyFleet) EnemyFleet->OnDeserializedMethod(this);
}

}  // namespace kavro::battle_system

namespace kavro::battle_system {
std::string BattleSystem::DistanceName() const {
  // Named by the range the rules use: a negative distance is short range.
  if (RawDistance <= 0) return "短距離";
  if (RawDistance == 1) return "中距離";
  return "長距離";
}
}  // namespace kavro::battle_system
