// Target lists and the fleet condition.
#include <algorithm>

#include "battle/engine/battle_system.h"
#include "battle/engine/skill/battle_skill_util.h"

namespace kavro::battle_system::BattleSkillUtil {

namespace {

// Tags of one group are alternatives, while different groups must all be satisfied. Each value is
// also a bit position in the masks of Matches, so the list must stay within 32 entries. kNone
// marks tags that targeting ignores.
enum Group : uint32_t {
  kSide,
  kFlagship,
  kLine,
  kColumn,
  kChoice,
  kWeapon,
  kShipType,
  kFaction,
  kSex,
  kArcana,
  kWeather,
  kLandform,
  kSeaLevel,
  kDayPart,
  kNone,
};

bool Holds(const std::vector<TagType>& tags, TagType tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// What a tag is tested against: the unit asked about, the unit that triggers, and the flagship of
// the trigger's own fleet. Trigger, flagship and battle may each be null.
struct Context {
  BattleUnit& unit;
  BattleUnit* trigger;
  BattleUnit* flagship;
  BattleSystem* battle;
  // Without a trigger both SameSide and OtherSide are false, so a true result from either also
  // proves that trigger can be dereferenced.
  bool SameSide() const { return trigger && unit.IsPlayer == trigger->IsPlayer; }
  bool OtherSide() const { return trigger && unit.IsPlayer != trigger->IsPlayer; }
  int32_t Row() const { return static_cast<int32_t>(unit.Row()); }
  int32_t Column() const { return static_cast<int32_t>(unit.Column()); }
  // An environment that is not set matches no id, and the same holds for the three checks below.
  bool Weather(int32_t id) const { return battle && battle->Weather && battle->Weather->Id() == id; }
  bool Landform(int32_t id) const { return battle && battle->Landform && battle->Landform->Id() == id; }
  bool SeaLevel(int32_t id) const { return battle && battle->SeaLevel && battle->SeaLevel->Id() == id; }
  bool DayPart(int32_t id) const { return battle && battle->DayPart && battle->DayPart->Id() == id; }
  // Both parts are needed: a ship of the right type with a count of 0 at that range does not
  // match.
  bool Weapon(size_t range, TagType shipType) const {
    return unit.Status->Count[range] > 0 && Holds(unit.Status->ShipType, shipType);
  }
};

int32_t RowOf(const BattleUnit& u) { return static_cast<int32_t>(u.Row()); }
int32_t ColumnOf(const BattleUnit& u) { return static_cast<int32_t>(u.Column()); }

// The group of a tag and whether it matches.
std::pair<Group, bool> Evaluate(TagType tag, const Context& c) {
  const int32_t v = static_cast<int32_t>(tag);
  // The arcana tags are a run of consecutive values, so they are caught by range before the
  // switch.
  if (v >= 201 && v <= 221) return {kArcana, Holds(c.unit.Status->Tags, tag)};
  switch (tag) {
    case TagType::TargetPlayer: return {kSide, c.SameSide()};
    case TagType::TargetEnemy: return {kSide, c.OtherSide()};
    case TagType::TargetSelf: return {kSide, c.trigger == &c.unit};
    case TagType::TargetSelfCenterEvery:
      // A cross through the trigger, itself included. For a trigger in row 0, column 1 it covers
      // the whole of row 0 plus row 1, column 1. SameSide has to come first because it guards the
      // dereference.
      return {kSide, c.SameSide() && (c.Column() == ColumnOf(*c.trigger) || c.Row() == RowOf(*c.trigger))};
    case TagType::TargetOther: return {kSide, c.SameSide() && c.trigger != &c.unit};
    // The flagship tags form their own group, so they narrow a side tag in the same list and do
    // not widen it.
    case TagType::TargetFlagship: return {kFlagship, c.flagship && c.flagship == &c.unit};
    case TagType::TargetFlagshipCenterEvery:
      return {kFlagship, c.flagship && c.SameSide() &&
                             (c.Column() == ColumnOf(*c.flagship) || c.Row() == RowOf(*c.flagship))};
    case TagType::TargetFront: return {kLine, c.Row() == 0};
    case TagType::TargetBack: return {kLine, c.Row() == 1};
    // The line tags do not look at the side: units of both fleets in that row match unless a side
    // tag is also given.
    case TagType::TargetSelfLine: return {kLine, c.trigger && c.Row() == RowOf(*c.trigger)};
    case TagType::TargetFlagshipLine: return {kLine, c.flagship && c.Row() == RowOf(*c.flagship)};
    case TagType::TargetHigh: return {kColumn, c.Column() == 0};
    case TagType::TargetMiddle: return {kColumn, c.Column() == 1};
    case TagType::TargetLow: return {kColumn, c.Column() == 2};
    // The tags named Row compare columns, and those named Line compare rows.
    case TagType::TargetSelfRow: return {kColumn, c.trigger && c.Column() == ColumnOf(*c.trigger)};
    case TagType::TargetFlagshipRow: return {kColumn, c.flagship && c.Column() == ColumnOf(*c.flagship)};
    case TagType::TargetChoiceEnemy:
      // Exactly one cell, the enemy front row in the trigger's column; there is no fallback to the
      // back row.
      return {kChoice, c.OtherSide() && c.Row() == 0 && c.Column() == ColumnOf(*c.trigger)};
    case TagType::TargetShortWeapon: return {kWeapon, c.Weapon(0, TagType::ShiptypeS)};
    case TagType::TargetMiddleWeapon: return {kWeapon, c.Weapon(1, TagType::ShiptypeM)};
    case TagType::TargetLongWeapon: return {kWeapon, c.Weapon(2, TagType::ShiptypeL)};
    case TagType::ShiptypeS:
    case TagType::ShiptypeM:
    case TagType::ShiptypeL: return {kShipType, Holds(c.unit.Status->ShipType, tag)};
    case TagType::FactionAll:
    case TagType::FactionElect:
    case TagType::FactionEnd: return {kFaction, Holds(c.unit.Status->Tags, tag)};
    case TagType::SexUnknown:
    case TagType::SexMale:
    case TagType::SexFemale: return {kSex, Holds(c.unit.Status->Tags, tag)};
    // Environment tags do not depend on the unit, so within a battle they pass or fail for every
    // unit alike and act as a switch on the whole target list.
    case TagType::TargetCloud: return {kWeather, c.Weather(2)};
    case TagType::TargetRain: return {kWeather, c.Weather(3)};
    case TagType::TargetHeavyRain: return {kWeather, c.Weather(4)};
    case TagType::TargetFog: return {kWeather, c.Weather(5)};
    case TagType::TargetStrongWind: return {kWeather, c.Weather(7)};
    case TagType::TargetStorm: return {kWeather, c.Weather(8)};
    case TagType::TargetIsland: return {kLandform, c.Landform(2)};
    case TagType::TargetRockReef: return {kLandform, c.Landform(3)};
    case TagType::TargetSwirl: return {kLandform, c.Landform(4)};
    case TagType::TargetSunkenRock: return {kLandform, c.Landform(5)};
    case TagType::TargetShallow: return {kSeaLevel, c.SeaLevel(2)};
    case TagType::TargetBillow: return {kSeaLevel, c.SeaLevel(3)};
    case TagType::TargetEarlyMorning: return {kDayPart, c.DayPart(1)};
    case TagType::TargetNoon: return {kDayPart, c.DayPart(2)};
    case TagType::TargetEvening: return {kDayPart, c.DayPart(3)};
    case TagType::TargetNight: return {kDayPart, c.DayPart(4)};
    default: return {kNone, false};
  }
}

// Finds the unit standing at the fleet's flagship position. The result is null without a trigger,
// without a fleet, or when nobody stands there.
BattleUnit* FlagshipOf(BattleUnit* trigger) {
  BattleFleet* own = trigger ? trigger->Fleet() : nullptr;
  if (!own) return nullptr;
  for (const auto& u : own->Units) {
    if (u->Position == own->Flagship) return u.get();
  }
  return nullptr;
}

}  // namespace

// Tests the Hp of the target's whole fleet, not of the unit. None passes even without a unit; the
// other types fail when there is no fleet. Both bounds are inclusive, so a fleet at exactly 500
// meets HpUpper 500 and HpLower 500.
bool CheckCondition(BattleSystem*, BattleUnit* targetUnit, ConditionType type, int32_t value) {
  if (type == ConditionType::None) return true;
  BattleFleet* fleet = targetUnit ? targetUnit->Fleet() : nullptr;
  if (!fleet) return false;
  if (type == ConditionType::HpUpper) return fleet->Hp >= value;
  if (type == ConditionType::HpLower) return fleet->Hp <= value;
  return false;
}

namespace {
bool Matches(const Context& c, const std::vector<TagType>& targets, ConditionType conditionType,
             int32_t conditionValue) {
  // One bit per group: touched when a tag of it was listed, passed when at least one of those tags
  // matched. For TargetPlayer, TargetFront and TargetBack, touched is 1 + 4 = 5. An enemy in the
  // front row passes only 4, which leaves bit 1 open and rejects it.
  uint32_t touched = 0;
  uint32_t passed = 0;
  for (TagType tag : targets) {
    auto [group, match] = Evaluate(tag, c);
    if (group == kNone) continue;
    touched |= 1u << group;
    if (match) passed |= 1u << group;
  }
  // With no tags, or only ignored ones, touched is 0 and the condition alone decides.
  if ((touched & ~passed) != 0) return false;
  return CheckCondition(c.battle, &c.unit, conditionType, conditionValue);
}
}  // namespace

bool IsTarget(BattleUnit* unit, const std::vector<TagType>& targets, BattleUnit* triggerUnit,
              ConditionType conditionType, int32_t conditionValue) {
  if (!unit) return false;
  return Matches(Context{*unit, triggerUnit, FlagshipOf(triggerUnit), unit->GetBattleSystem()}, targets,
                 conditionType, conditionValue);
}

namespace {
// Visits the player fleet, then the enemy fleet. A visitor that returns false ends the whole walk,
// not just the current fleet.
template <class Visit>
void ForEachUnit(BattleSystem& battle, Visit visit) {
  for (BattleFleet* fleet : {battle.PlayerFleet.get(), battle.EnemyFleet.get()}) {
    if (!fleet) continue;
    for (const auto& u : fleet->Units) {
      if (!visit(u.get())) return;
    }
  }
}
}  // namespace

// Results keep the order of the walk: player units first, each fleet in the order of its Units.
std::vector<BattleUnit*> GetTargets(BattleSystem& battleSystem, BattleUnit* triggerUnit,
                                    const std::vector<TagType>& targets, ConditionType conditionType,
                                    int32_t conditionValue) {
  std::vector<BattleUnit*> found;
  // The trigger's flagship is the same for every unit asked.
  BattleUnit* flagship = FlagshipOf(triggerUnit);
  ForEachUnit(battleSystem, [&](BattleUnit* u) {
    if (u && Matches(Context{*u, triggerUnit, flagship, u->GetBattleSystem()}, targets, conditionType, conditionValue))
      found.push_back(u);
    return true;
  });
  return found;
}

bool ExistTargets(BattleSystem& battleSystem, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                  ConditionType conditionType, int32_t conditionValue) {
  bool any = false;
  BattleUnit* flagship = FlagshipOf(triggerUnit);
  ForEachUnit(battleSystem, [&](BattleUnit* u) {
    // Overwriting any is fine because the walk stops at the first match, so a true value is not
    // replaced.
    any = u && Matches(Context{*u, triggerUnit, flagship, u->GetBattleSystem()}, targets, conditionType, conditionValue);
    return !any;
  });
  return any;
}

bool In(const std::vector<TagType>& targetTags, TagType tag) { return Holds(targetTags, tag); }

// True when the two lists share no tag, which includes the case where either is empty.
bool NotIn(const std::vector<TagType>& targetTags, const std::vector<TagType>& tags) {
  return std::none_of(tags.begin(), tags.end(), [&](TagType t) { return Holds(targetTags, t); });
}

}  // namespace kavro::battle_system::BattleSkillUtil
