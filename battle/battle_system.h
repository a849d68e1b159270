#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_fleet.h"
#include "battle/battle_host.h"
#include "battle/battle_parameter.h"
#include "battle/battle_random.h"
#include "battle/battle_rules.h"
#include "battle/skill/battle_passive.h"
#include "battle/skill/battle_skill_util.h"
#include "data/battle_enums.h"

namespace kavro::battle_system {

struct BattleSettings {
  static constexpr int32_t ContinueCost = 15;
};

// Services a battle uses; none is owned by it and all must outlive it.
struct BattleServices {
  const IBattleMaster* master = nullptr;
  IBattleHost* host = nullptr;
  IBattleRules* rules = nullptr;
};

// Root of one battle: the generator, waves, turns, distance, environment and the two fleets.
class BattleSystem {
 public:
  BattleSystem(const std::vector<std::shared_ptr<BattleUnitStatus>>& playerUnits, int32_t flagship,
               int32_t supportship, BattleServices services, int32_t seed);
  BattleSystem(const BattleSystem&) = delete;
  BattleSystem& operator=(const BattleSystem&) = delete;

  // A seed from the clock, for a new battle in production.
  static int32_t DrawSeed();

  int32_t Seed = 0;
  int32_t Turn = 1;
  int32_t Wave = 0;
  int32_t RawDistance = 0;
  bool IsWithdraw = false;
  std::vector<std::vector<StageWavePattern>> EnemyPattern;
  int32_t PatternRepeatOffset = 0;
  std::shared_ptr<BattleWeather> Weather;
  std::shared_ptr<BattleLandform> Landform;
  std::shared_ptr<BattleDayPart> DayPart;
  std::shared_ptr<BattleSeaLevel> SeaLevel;
  std::shared_ptr<BattleFleet> PlayerFleet;
  std::shared_ptr<BattleFleet> EnemyFleet;

  // The range index 0 … 2; a negative starting distance from the wave data counts as short.
  int32_t Distance() const { return RawDistance < 0 ? 0 : (RawDistance < 2 ? RawDistance : 2); }
  bool IsGameOver() const;

  void NextWave(const BattleParameter& battleParameter,
                const std::vector<std::shared_ptr<BattleUnitStatus>>& enemyUnits, int32_t flagship);
  bool PlayerNextTurn();
  bool EnemyNextTurn();
  void OnCountTurn();
  void Continue();

  int32_t Random(int32_t maxValue) { return _random.Next(maxValue); }
  int32_t Random(int32_t minValue, int32_t maxValue) { return _random.Next(minValue, maxValue); }
  bool Random(double probability) { return _random.NextDouble() < probability; }
  double RandomDouble() { return _random.NextDouble(); }
  const BattleRandom& Generator() const { return _random; }

  std::string ToString() const;
  std::string DistanceName() const;

  // Strategy phases; each completes when its presentations have played. The enemy's also rolls
  // its turn over. Pattern entries name array places of the enemy fleet, not positions.
  engine::Task<void> EnemyStrategy();
  engine::Task<void> AutoStrategy();
  // The pattern list of the current turn, or none for an empty pattern.
  std::optional<size_t> PatternIndex();

  // Display properties bound by the layouts.
  std::string DistanceAttackPossibleType() const { return "DistanceStatus_" + std::to_string(RawDistance); }
  std::string DisplayEnvironmentName() const;
  // The environment passives: those of the day part, weather, landform and sea level rows.
  std::vector<IBattleMaster::PassiveRow> EnvironmentPassives() const;
  // Some environment passive has one of the effect ids with a first parameter other than 0.
  bool DisplayEnvironmentHasEffect(int32_t upId, int32_t downId) const;
  // Net environment change of a stat for a ship tag, as a coloured text.
  std::string DisplayEnvironmentChange(TagType shipType, int32_t upId, int32_t downId) const;
  bool DisplayEnvironmentHasSwitch() const;
  std::string DisplayEnvironmentSwitch() const;
  static std::string DisplayColorFormat(const std::string& text, double difference);

  // The unit of a side at an array place in the current fleets, or null.
  BattleUnit* FindUnit(bool isPlayer, int32_t index) const {
    BattleFleet* fleet = isPlayer ? PlayerFleet.get() : EnemyFleet.get();
    if (!fleet || index < 0 || static_cast<size_t>(index) >= fleet->Units.size()) return nullptr;
    return fleet->Units[static_cast<size_t>(index)].get();
  }
  // Next identity key for an effect joining a unit.
  int64_t NextEffectSerial() { return ++_effectSerial; }
  // Changes whenever unit positions or the enemy fleet change, which changes the effect order.
  uint64_t OrderEpoch() const { return _orderEpoch; }
  // Where the epoch is kept, for answers that check it inline.
  const uint64_t* OrderEpochSource() const { return &_orderEpoch; }
  void ChangeOrderEpoch() {
    ++_sideOrderEpochs[0];
    ++_sideOrderEpochs[1];
    ++_orderEpoch;
    ++_positionsEpoch;
    ChangedInAttack();
  }
  // The same when only one side's positions changed.
  void ChangeOrderEpoch(bool isPlayer) {
    ++_sideOrderEpochs[isPlayer ? 0 : 1];
    ++_orderEpoch;
    ++_positionsEpoch;
    ChangedInAttack();
  }
  // Changes with the order epoch when one side's positions (or its fleet) may have changed.
  uint64_t SideOrderEpoch(bool isPlayer) const { return _sideOrderEpochs[isPlayer ? 0 : 1]; }

  // Kept target answers and the effect order read the units, their positions, the flagships and
  // the status blocks through these epochs. The battle's own writers report their changes; code
  // that writes those fields (or the fleets' unit lists) directly calls ChangedLayout() afterwards.
  uint64_t UnitsEpoch() const { return _unitsEpoch; }
  uint64_t PositionsEpoch() const { return _positionsEpoch; }
  void ChangedLayout() {
    ++_unitsEpoch;
    ChangeOrderEpoch();
  }
  // ExistTargets and GetTargets through the kept answers.
  bool ExistTargets(BattleUnit* triggerUnit, const std::vector<TagType>& targets, ConditionType conditionType,
                    int32_t conditionValue) {
    return _targetAnswers.Exists(*this, triggerUnit, targets, conditionType, conditionValue);
  }
  std::vector<BattleUnit*> GetTargets(BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                                      ConditionType conditionType, int32_t conditionValue) {
    return _targetAnswers.Targets(*this, triggerUnit, targets, conditionType, conditionValue);
  }
  void GetTargets(BattleUnit* triggerUnit, const std::vector<TagType>& targets, ConditionType conditionType,
                  int32_t conditionValue, std::vector<BattleUnit*>& found) {
    _targetAnswers.Targets(*this, triggerUnit, targets, conditionType, conditionValue, found);
  }

  // While a unit attacks only its effects' hooks run, and they move no unit and change no pool,
  // fleet or environment: answers read from those (targets, statuses) may be kept for the
  // attack. A fleet view asks all its units for their shots before any lands, so it may hold one
  // scope over the whole volley. A scope's stamp is never 0 and is new for every outermost scope
  // and after every change of a pool or of the positions made inside it.
  class AttackScope {
   public:
    explicit AttackScope(BattleSystem* battle) : _battle(battle) {
      if (_battle && _battle->_attackDepth++ == 0) _battle->_attackStamp = ++_battle->_stampCounter;
    }
    ~AttackScope() {
      if (_battle && --_battle->_attackDepth == 0) _battle->_attackStamp = 0;
    }
    AttackScope(const AttackScope&) = delete;
    AttackScope& operator=(const AttackScope&) = delete;

   private:
    BattleSystem* _battle;
  };
  // The stamp of the current attack scope, 0 outside every scope.
  uint64_t AttackStamp() const { return _attackStamp; }
  // A pool or the positions changed: answers kept so far are stale.
  void ChangedInAttack() {
    if (_attackStamp != 0) _attackStamp = ++_stampCounter;
  }

  // The tunables, read once for an attack scope.
  const BattleRates& AttackRates();

  const IBattleMaster& Master() const { return *_master; }
  IBattleHost& Host() const { return *_host; }
  IBattleRules& Rules() const { return *_rules; }
  // The rules are the battle's own: their ExistTargets is the targeting's.
  bool PlainRules() const { return _plainRules; }
  void AddBattleLog(std::string_view text) const { _host->AddBattleLog(text); }

  // Loading: an empty battle whose fields the reader fills, then OnDeserializedMethod.
  struct LoadTag {};
  BattleSystem(LoadTag, BattleServices services, const BattleRandom::State& state, int64_t effectSerial);
  void OnDeserializedMethod();
  int64_t EffectSerial() const { return _effectSerial; }
  // Sorts every unit's effect set for writing.
  void OnSerializing();

 private:
  void ActivateEnvironment(const std::shared_ptr<BattlePassive>& passive);
  bool EnvironmentHas(int32_t effectId) const;

  BattleRandom _random;
  int64_t _effectSerial = 0;
  uint64_t _orderEpoch = 1;
  std::array<uint64_t, 2> _sideOrderEpochs{1, 1};
  uint64_t _unitsEpoch = 1;
  uint64_t _positionsEpoch = 1;
  BattleSkillUtil::TargetAnswers _targetAnswers;
  uint64_t _stampCounter = 0;
  uint64_t _attackStamp = 0;
  int _attackDepth = 0;
  BattleRates _attackRates;
  uint64_t _attackRatesStamp = 0;
  const IBattleMaster* _master;
  IBattleHost* _host;
  IBattleRules* _rules;
  bool _plainRules = false;
};

}  // namespace kavro::battle_system
