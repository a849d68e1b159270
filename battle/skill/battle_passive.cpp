/*
 * Turns the passives of units and of the wave environment into effects on battle units. Activation
 * fetches the master rows, asks the battle for the targets of each row, creates or copies an
 * effect for each target and hands it over. Rows are looked up on first use and then kept, and a
 * lookup without a battle gives nothing and is tried again later. That lets a loaded passive exist
 * before its battle is given back. The environment classes add only their own master row, from
 * which they can take a name and passive ids.
 */
#include "battle/skill/battle_passive.h"

#include "battle/battle_system.h"
#include "battle/skill/battle_skill_util.h"
#include "kavro/types/master.msg.h"

namespace kavro::battle_system {

// A unit that knows its battle overrides the battleSystem argument, through SetTriggerUnit.
BattlePassive::BattlePassive(BattleSystem* battleSystem, BattleUnit* triggerUnit) : _battleSystem(battleSystem) {
  SetTriggerUnit(triggerUnit);
}

// PassiveId has to be set before Passive() runs, since the lookup uses it. A given name avoids the
// lookup here; a null name takes the row's name, or leaves Name as it was when no row is found.
void BattlePassive::Initialize(const std::string* name, int32_t passiveId, int32_t passiveLevel) {
  if (name) Name = *name;
  PassiveId = passiveId;
  _passiveLevel = passiveLevel;
  if (!name) {
    if (const auto& passive = Passive()) Name = passive->Name();
  }
}

// Only a found row is kept. A miss leaves the cache null, so the next call searches again.
const IBattleMaster::PassiveRow& BattlePassive::Passive() {
  if (!_passive && _battleSystem) _passive = _battleSystem->Master().FindPassive(PassiveId);
  return _passive;
}

// With a battle, the unit is found anew by side and index on each call, which also works after
// loading, when no pointer was stored. The pointer is used only while there is no battle.
BattleUnit* BattlePassive::TriggerUnit() const {
  if (!_hasTriggerUnit) return nullptr;
  if (_battleSystem) return _battleSystem->FindUnit(_triggerUnitIsPlayer, _triggerUnitIndex);
  return _triggerUnit;
}

// Null clears the trigger but leaves the old index and side in place, so check HasTriggerUnit()
// before reading those.
void BattlePassive::SetTriggerUnit(BattleUnit* unit) {
  _triggerUnit = unit;
  _hasTriggerUnit = unit != nullptr;
  if (!unit) return;
  if (unit->GetBattleSystem()) _battleSystem = unit->GetBattleSystem();
  _triggerUnitIndex = unit->Index;
  _triggerUnitIsPlayer = unit->IsPlayer;
}

// Sets no unit pointer and no battle: a restored trigger can be resolved only after
// OnDeserializedMethod has supplied the battle.
void BattlePassive::Restore(bool hasTrigger, int32_t triggerIndex, bool triggerIsPlayer, int32_t passiveLevel) {
  _hasTriggerUnit = hasTrigger;
  _triggerUnitIndex = triggerIndex;
  _triggerUnitIsPlayer = triggerIsPlayer;
  _passiveLevel = passiveLevel;
}

namespace {
// With three targets and a known kind, the first gets the created effect, the second a clone of
// the template and the third the template itself. A null trigger means the passive has no owner.
void ApplyPassive(BattleSystem& battle, const api::types::master::Passive& passive, BattleUnit* trigger, int32_t level,
                  bool isBadge) {
  auto targets = battle.GetTargets(trigger, passive.Targets1(), passive.ConditionType(), passive.ConditionValue());
  // An effect of a known kind is made once and copied for the other targets (a copy is the
  // effect made anew for its unit); one without a kind is made, with its warnings, for each.
  const bool copied = targets.size() > 1 && BattleSkillUtil::HasKind(static_cast<int32_t>(passive.EffectId()));
  std::shared_ptr<BattleEffect> made;
  for (BattleUnit* target : targets) {
    std::shared_ptr<BattleEffect> effect;
    if (made) {
      // The template is not needed after the last target: it becomes that target's copy.
      effect = target == targets.back() ? made->KeptForDropped(std::move(made)) : made->Clone();
      // The copy comes from an effect made for the first target, so it must be tied to its own
      // unit before it is applied.
      effect->SetUnit(target);
    } else {
      effect = BattleSkillUtil::CreateBattlePassiveEffect(battle, passive, *target, trigger, level);
      // No effect for this target does not stop the others: the template stays empty, so the next
      // target tries a creation of its own.
      if (!effect) continue;
      // Must come before the clone below, because the copying branch never sets this flag itself.
      if (!isBadge) effect->isBadge = false;
      // Taken before the effect is applied, since the move below gives the effect away.
      if (copied) made = effect->Clone();
    }
    target->ApplyDroppedEffect(std::move(effect));
  }
}
}  // namespace

// Badges and situation passives both run through here, so both pass true for isBadge. Without a
// battle or a row nothing happens.
void BattlePassive::Activate() {
  if (!_battleSystem) return;
  const auto passive = Passive();
  if (!passive) return;
  ApplyPassive(*_battleSystem, *passive, TriggerUnit(), _passiveLevel, true);
}

BattleBadge::BattleBadge(BattleSystem* battleSystem, BattleUnit* triggerUnit, int32_t badgeId, int32_t badgeLevel)
    : BattlePassive(battleSystem, triggerUnit) {
  // The base constructor has already taken the unit's battle, so the name can be looked up here
  // even if battleSystem was null.
  Initialize(nullptr, badgeId, badgeLevel);
}

BattleSituationCollection::BattleSituationCollection(BattleSystem* battleSystem, BattleUnit* triggerUnit,
                                                     int32_t situationCollectionId)
    : BattlePassive(battleSystem, triggerUnit) {
  Initialize(nullptr, situationCollectionId, 1);
}

StagePassive::StagePassive(BattleSystem* battleSystem) : BattlePassive(battleSystem, nullptr) {}

void StagePassive::Initialize(const std::string* name, std::vector<int32_t> passives) {
  if (name) Name = *name;
  PassiveIds = std::move(passives);
  // Drops rows cached for the earlier ids, so the next Passives() call searches with the new ones.
  _passives.reset();
}

// An empty result is cached too, unlike in Passive(). The list returned without a battle is not,
// so a later call can still search. Changing PassiveIds directly after a search has no effect on
// the cached rows.
const std::vector<IBattleMaster::PassiveRow>& StagePassive::Passives() {
  if (!_passives) {
    if (!_battleSystem) {
      static const std::vector<IBattleMaster::PassiveRow> kNone;
      return kNone;
    }
    _passives = _battleSystem->Master().FindPassives(PassiveIds);
  }
  return *_passives;
}

void StagePassive::Activate() {
  if (!_battleSystem) return;
  // Hold the rows: activation may run for a long time against a changing master.
  const auto passives = Passives();
  // Stage passives have no trigger unit and no level of their own, hence null and a fixed level 1.
  for (const auto& passive : passives) ApplyPassive(*_battleSystem, *passive, nullptr, 1, false);
}

BattleWeather::BattleWeather(BattleSystem* battleSystem, int32_t id, bool readRow)
    : BattleEnvironmentPassive(battleSystem, id) {
  // When readRow is false, Name and PassiveIds stay empty here. A later Weather() call finds the
  // row but does not fill them in.
  if (readRow) TakeRow(Weather());
}
std::shared_ptr<const api::types::master::Weather> BattleWeather::Weather() {
  if (!_weather && _battleSystem) _weather = _battleSystem->Master().FindWeather(Id());
  return _weather;
}

BattleLandform::BattleLandform(BattleSystem* battleSystem, int32_t id, bool readRow)
    : BattleEnvironmentPassive(battleSystem, id) {
  // The row is read whatever IsNone() says, so ids 0 to 2 also take over a name and passives if
  // the master has a row for them.
  if (readRow) TakeRow(Landform());
}
std::shared_ptr<const api::types::master::Landform> BattleLandform::Landform() {
  if (!_landform && _battleSystem) _landform = _battleSystem->Master().FindLandform(Id());
  return _landform;
}

BattleDayPart::BattleDayPart(BattleSystem* battleSystem, int32_t id, bool readRow)
    : BattleEnvironmentPassive(battleSystem, id) {
  if (readRow) TakeRow(DayPart());
}
std::shared_ptr<const api::types::master::DayPart> BattleDayPart::DayPart() {
  if (!_dayPart && _battleSystem) _dayPart = _battleSystem->Master().FindDayPart(Id());
  return _dayPart;
}

BattleSeaLevel::BattleSeaLevel(BattleSystem* battleSystem, int32_t id, bool readRow)
    : BattleEnvironmentPassive(battleSystem, id) {
  if (readRow) TakeRow(SeaLevel());
}
std::shared_ptr<const api::types::master::SeaLevel> BattleSeaLevel::SeaLevel() {
  if (!_seaLevel && _battleSystem) _seaLevel = _battleSystem->Master().FindSeaLevel(Id());
  return _seaLevel;
}

std::shared_ptr<BattleEnvironmentPassive> MakeEnvironmentPassive(BattleSystem* battleSystem, BattlePassiveKind kind,
                                                                 int32_t id, bool readRow) {
  switch (kind) {
    case BattlePassiveKind::Weather: return std::make_shared<BattleWeather>(battleSystem, id, readRow);
    case BattlePassiveKind::Landform: return std::make_shared<BattleLandform>(battleSystem, id, readRow);
    case BattlePassiveKind::DayPart: return std::make_shared<BattleDayPart>(battleSystem, id, readRow);
    case BattlePassiveKind::SeaLevel: return std::make_shared<BattleSeaLevel>(battleSystem, id, readRow);
    // Badge and SituationCollection also end here, as they need a unit that this function is not
    // given; the caller has to expect null.
    default: return nullptr;
  }
}

}  // namespace kavro::battle_system
