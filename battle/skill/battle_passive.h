#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_host.h"

namespace kavro::battle_system {

class BattleSystem;
class BattleUnit;

// Kind tags of the saved battle format.
enum class BattlePassiveKind : int32_t {
  Badge = 1,
  SituationCollection = 2,
  Weather = 3,
  Landform = 4,
  DayPart = 5,
  SeaLevel = 6,
};

// An always-on source of wave-long effects: a badge or situation passive of a unit, or (as a
// StagePassive) the wave environment.
class BattlePassive {
 public:
  BattlePassive(BattleSystem* battleSystem, BattleUnit* triggerUnit);
  virtual ~BattlePassive() = default;
  BattlePassive(const BattlePassive&) = delete;
  BattlePassive& operator=(const BattlePassive&) = delete;

  virtual BattlePassiveKind Kind() const = 0;

  void Initialize(const std::string* name, int32_t passiveId, int32_t passiveLevel);
  // The cached master passive, else looked up by PassiveId; null when missing.
  const IBattleMaster::PassiveRow& Passive();
  BattleUnit* TriggerUnit() const;
  void SetTriggerUnit(BattleUnit* unit);
  void OnDeserializedMethod(BattleSystem* battleSystem) { _battleSystem = battleSystem; }
  BattleSystem* GetBattleSystem() const { return _battleSystem; }

  // Creates the passive's effects on the units its master row targets.
  virtual void Activate();

  int32_t PassiveId = 0;
  std::string Name;
  int32_t PassiveLevel() const { return _passiveLevel; }
  int32_t TriggerUnitIndex() const { return _triggerUnitIndex; }
  bool TriggerUnitIsPlayer() const { return _triggerUnitIsPlayer; }
  bool HasTriggerUnit() const { return _hasTriggerUnit; }
  void Restore(bool hasTrigger, int32_t triggerIndex, bool triggerIsPlayer, int32_t passiveLevel);

 protected:
  BattleSystem* _battleSystem = nullptr;

 private:
  BattleUnit* _triggerUnit = nullptr;
  int32_t _triggerUnitIndex = 0;
  bool _triggerUnitIsPlayer = false;
  bool _hasTriggerUnit = false;
  IBattleMaster::PassiveRow _passive;
  int32_t _passiveLevel = 0;
};

// A badge of the unit's admiral; the badge id is a master passive id.
class BattleBadge final : public BattlePassive {
 public:
  BattleBadge(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t badgeId, int32_t badgeLevel);
  BattlePassiveKind Kind() const override { return BattlePassiveKind::Badge; }
};

// A situation passive of the unit's battleark, at level 1.
class BattleSituationCollection final : public BattlePassive {
 public:
  BattleSituationCollection(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t situationCollectionId);
  BattlePassiveKind Kind() const override { return BattlePassiveKind::SituationCollection; }
};

// Passives without an owner unit: they reach units only through the tag groups that need none.
class StagePassive : public BattlePassive {
 public:
  explicit StagePassive(BattleSystem* battleSystem);
  void Initialize(const std::string* name, std::vector<int32_t> passives);
  // The master passives whose id is in PassiveIds, in master order (cached).
  const std::vector<IBattleMaster::PassiveRow>& Passives();
  void Activate() override;

  std::vector<int32_t> PassiveIds;

 private:
  std::optional<std::vector<IBattleMaster::PassiveRow>> _passives;
};

// One environment of the wave, named and given passives by its master row.
class BattleEnvironmentPassive : public StagePassive {
 public:
  BattleEnvironmentPassive(BattleSystem* battleSystem, int32_t id) : StagePassive(battleSystem), _id(id) {}
  int32_t Id() const { return _id; }
  virtual bool IsNone() const = 0;

 protected:
  // Takes the name and passive list of the row, when there is one.
  template <class Row>
  void TakeRow(const std::shared_ptr<Row>& row) {
    if (!row) return;
    Name = row->Name();
    PassiveIds = row->Passive();
  }

 private:
  int32_t _id;
};

class BattleWeather final : public BattleEnvironmentPassive {
 public:
  // Without a battle (loading), the row is looked up when the battle is given back.
  BattleWeather(BattleSystem* battleSystem, int32_t id, bool readRow = true);
  BattlePassiveKind Kind() const override { return BattlePassiveKind::Weather; }
  int32_t WeatherId() const { return Id(); }
  bool IsNone() const override { return Id() == 0; }
  std::shared_ptr<const api::types::master::Weather> Weather();

 private:
  std::shared_ptr<const api::types::master::Weather> _weather;
};

class BattleLandform final : public BattleEnvironmentPassive {
 public:
  BattleLandform(BattleSystem* battleSystem, int32_t id, bool readRow = true);
  BattlePassiveKind Kind() const override { return BattlePassiveKind::Landform; }
  int32_t LandformId() const { return Id(); }
  // Unknown, Default and Island count as none.
  bool IsNone() const override { return Id() <= 2; }
  std::shared_ptr<const api::types::master::Landform> Landform();

 private:
  std::shared_ptr<const api::types::master::Landform> _landform;
};

class BattleDayPart final : public BattleEnvironmentPassive {
 public:
  BattleDayPart(BattleSystem* battleSystem, int32_t id, bool readRow = true);
  BattlePassiveKind Kind() const override { return BattlePassiveKind::DayPart; }
  int32_t DayPartId() const { return Id(); }
  bool IsNone() const override { return Id() == 0; }
  std::shared_ptr<const api::types::master::DayPart> DayPart();

 private:
  std::shared_ptr<const api::types::master::DayPart> _dayPart;
};

class BattleSeaLevel final : public BattleEnvironmentPassive {
 public:
  BattleSeaLevel(BattleSystem* battleSystem, int32_t id, bool readRow = true);
  BattlePassiveKind Kind() const override { return BattlePassiveKind::SeaLevel; }
  int32_t SeaLevelId() const { return Id(); }
  bool IsNone() const override { return Id() <= 1; }
  std::shared_ptr<const api::types::master::SeaLevel> SeaLevel();

 private:
  std::shared_ptr<const api::types::master::SeaLevel> _seaLevel;
};

// The environment object of a kind tag (3 … 6), or null.
std::shared_ptr<BattleEnvironmentPassive> MakeEnvironmentPassive(BattleSystem* battleSystem, BattlePassiveKind kind,
                                                                 int32_t id, bool readRow);

}  // namespace kavro::battle_system
