// Target lists and the fleet condition.
//
// A target list is read as a set of tag bits: each tag the targeting knows has one bit in its
// group, tags of no group are ignored. A unit is reached when, for every group the list names,
// one of the group's named tags holds for it. What holds for a unit is a set of the same bits,
// so the test is an AND per named group.
#include <algorithm>
#include <array>
#include <bit>

#include "battle/battle_system.h"
#include "battle/skill/battle_skill_util.h"

namespace kavro::battle_system::BattleSkillUtil {

namespace {

using T = TagType;

// Unit bits: side, flagship, line, column, choice (all read relative to the trigger or its
// flagship, or the grid), weapon, ship type, faction, sex and arcana.
enum UnitBit : uint32_t {
  // The order matters: the masks below are cut out as ranges between two of these names. A new bit
  // has to stand inside the run of its own group, and everything from kShortWeapon onwards counts
  // as read from the unit's status.
  kPlayer, kEnemy, kSelf, kSelfCenterEvery, kOther,       // side
  kFlagshipBit, kFlagshipCenterEvery,                     // flagship
  kFront, kBack, kSelfLine, kFlagshipLine,                // line
  kHigh, kMiddle, kLow, kSelfRow, kFlagshipRow,           // column
  kChoiceEnemy,                                           // choice
  kShortWeapon, kMiddleWeapon, kLongWeapon,               // weapon
  kShipS, kShipM, kShipL,                                 // ship type
  kFactionAll, kFactionElect, kFactionEnd,                // faction
  kSexUnknown, kSexMale, kSexFemale,                      // sex
  kArcanaFirst,                                           // arcana 201 … 221
  // Reserves 21 consecutive bits from kArcanaFirst, which is bit 29, so the total is 50.
  kUnitBits = kArcanaFirst + 21,
};
// Environment bits: weather, landform, sea level, day part.
enum EnvironmentBit : uint32_t {
  kCloud, kRain, kHeavyRain, kFog, kStrongWind, kStorm,  // weather 2, 3, 4, 5, 7, 8
  kIsland, kRockReef, kSwirl, kSunkenRock,               // landform 2 … 5
  kShallow, kBillow,                                     // sea level 2, 3
  kEarlyMorning, kNoon, kEvening, kNight,                // day part 1 … 4
  kEnvironmentBits,
};
// Each set has to fit one 64-bit word. The tag table relies on it too, as it stores environment
// bits from 65 up.
static_assert(kUnitBits <= 64 && kEnvironmentBits <= 64);

constexpr uint64_t Bit(uint32_t b) { return uint64_t{1} << b; }
// Both ends are included: Range(5, 6) is (64 - 32) | 64 = 96. Adding the last bit separately
// avoids a shift by 64 when last is 63.
constexpr uint64_t Range(uint32_t first, uint32_t last) { return (Bit(last) - Bit(first)) | Bit(last); }

// The groups; a list passes a group it names when one of its named bits holds.
struct GroupMask {
  // Tells which of the two words the mask applies to, as unit and environment bits share the same
  // numbers.
  bool environment;
  uint64_t mask;
};
// The groups do not overlap, and together they cover all bits of both enums. Tags in one group are
// alternatives, while groups add up: front and back reaches either row, front and high only the
// units that are both.
constexpr GroupMask kGroups[] = {
    {false, Range(kPlayer, kOther)},
    {false, Range(kFlagshipBit, kFlagshipCenterEvery)},
    {false, Range(kFront, kFlagshipLine)},
    {false, Range(kHigh, kFlagshipRow)},
    {false, Bit(kChoiceEnemy)},
    {false, Range(kShortWeapon, kLongWeapon)},
    {false, Range(kShipS, kShipL)},
    {false, Range(kFactionAll, kFactionEnd)},
    {false, Range(kSexUnknown, kSexFemale)},
    {false, Range(kArcanaFirst, kUnitBits - 1)},
    {true, Range(kCloud, kStorm)},
    {true, Range(kIsland, kSunkenRock)},
    {true, Range(kShallow, kBillow)},
    {true, Range(kEarlyMorning, kNight)},
};
constexpr size_t kGroupCount = std::size(kGroups);

// Bits read relative to the trigger unit or its flagship, and bits read from the grid.
constexpr uint64_t kRelativeBits = Range(kPlayer, kOther) | Range(kFlagshipBit, kFlagshipCenterEvery) |
                                   Bit(kSelfLine) | Bit(kFlagshipLine) | Bit(kSelfRow) | Bit(kFlagshipRow) |
                                   Bit(kChoiceEnemy);
// Decides whether the flagship has to be searched for at all; lists without these bits skip that
// walk.
constexpr uint64_t kFlagshipBits = Range(kFlagshipBit, kFlagshipCenterEvery) | Bit(kFlagshipLine) | Bit(kFlagshipRow);
// Marks the lists whose answer can change when units move. A remembered answer for any other list
// stays valid across position changes.
constexpr uint64_t kPositionBits = Bit(kSelfCenterEvery) | Range(kFlagshipBit, kFlagshipCenterEvery) |
                                   Range(kFront, kFlagshipRow) | Bit(kChoiceEnemy);
// Bits read from the unit's status block.
constexpr uint64_t kStatusBits = Range(kShortWeapon, kUnitBits - 1);

// A tag's bit: the unit bit + 1, or the environment bit + 1 + 64; 0 for tags of no group.
constexpr int32_t kLastTag = 1003;
// Entries start at 0, which marks a tag to be ignored. The array is indexed by tag value, so a tag
// above kLastTag added here fails to compile until kLastTag is raised.
constexpr std::array<uint8_t, kLastTag + 1> MakeTagBits() {
  std::array<uint8_t, kLastTag + 1> bits{};
  auto unit = [&](T tag, uint32_t b) { bits[static_cast<size_t>(tag)] = static_cast<uint8_t>(b + 1); };
  auto environment = [&](T tag, uint32_t b) { bits[static_cast<size_t>(tag)] = static_cast<uint8_t>(b + 65); };
  unit(T::TargetPlayer, kPlayer);
  unit(T::TargetEnemy, kEnemy);
  unit(T::TargetSelf, kSelf);
  unit(T::TargetSelfCenterEvery, kSelfCenterEvery);
  unit(T::TargetOther, kOther);
  unit(T::TargetFlagship, kFlagshipBit);
  unit(T::TargetFlagshipCenterEvery, kFlagshipCenterEvery);
  unit(T::TargetFront, kFront);
  unit(T::TargetBack, kBack);
  unit(T::TargetSelfLine, kSelfLine);
  unit(T::TargetFlagshipLine, kFlagshipLine);
  unit(T::TargetHigh, kHigh);
  unit(T::TargetMiddle, kMiddle);
  unit(T::TargetLow, kLow);
  unit(T::TargetSelfRow, kSelfRow);
  unit(T::TargetFlagshipRow, kFlagshipRow);
  unit(T::TargetChoiceEnemy, kChoiceEnemy);
  unit(T::TargetShortWeapon, kShortWeapon);
  unit(T::TargetMiddleWeapon, kMiddleWeapon);
  unit(T::TargetLongWeapon, kLongWeapon);
  unit(T::ShiptypeS, kShipS);
  unit(T::ShiptypeM, kShipM);
  unit(T::ShiptypeL, kShipL);
  unit(T::FactionAll, kFactionAll);
  unit(T::FactionElect, kFactionElect);
  unit(T::FactionEnd, kFactionEnd);
  unit(T::SexUnknown, kSexUnknown);
  unit(T::SexMale, kSexMale);
  unit(T::SexFemale, kSexFemale);
  // Arcana tags are addressed by value: tag 201 stores 30 for bit 29, and tag 221 stores 50 for
  // bit 49.
  for (uint32_t a = 0; a < 21; ++a) bits[201 + a] = static_cast<uint8_t>(kArcanaFirst + a + 1);
  environment(T::TargetCloud, kCloud);
  environment(T::TargetRain, kRain);
  environment(T::TargetHeavyRain, kHeavyRain);
  environment(T::TargetFog, kFog);
  environment(T::TargetStrongWind, kStrongWind);
  environment(T::TargetStorm, kStorm);
  environment(T::TargetIsland, kIsland);
  environment(T::TargetRockReef, kRockReef);
  environment(T::TargetSwirl, kSwirl);
  environment(T::TargetSunkenRock, kSunkenRock);
  environment(T::TargetShallow, kShallow);
  environment(T::TargetBillow, kBillow);
  environment(T::TargetEarlyMorning, kEarlyMorning);
  environment(T::TargetNoon, kNoon);
  environment(T::TargetEvening, kEvening);
  environment(T::TargetNight, kNight);
  return bits;
}
constexpr auto kTagBits = MakeTagBits();

// The unit and environment masks of each tag.
constexpr auto kTagMasks = [] {
  // Splits each table entry into its word and bit, so that reading a list is two ORs per tag. The
  // stored value 65 becomes bit 0 of the environment word.
  std::array<std::array<uint64_t, 2>, kLastTag + 1> masks{};
  for (size_t v = 0; v <= kLastTag; ++v) {
    const int b = kTagBits[v];
    if (b == 0) continue;
    if (b <= 64) {
      masks[v][0] = Bit(static_cast<uint32_t>(b - 1));
    } else {
      masks[v][1] = Bit(static_cast<uint32_t>(b - 65));
    }
  }
  return masks;
}();

int TagBit(TagType tag) {
  // The tags checked here come from a unit's status and may have any value, so both ends are
  // tested before indexing.
  const auto v = static_cast<int32_t>(tag);
  return v >= 0 && v <= kLastTag ? kTagBits[static_cast<size_t>(v)] : 0;
}

// A target list as bits, with the bits it names in each group it touches.
struct Query {
  explicit Query(const TargetBits& bits) : unit(bits.unit), environment(bits.environment) {
    // Keeps only the groups the list touches, each narrowed to the named bits: front, ship S and
    // ship M give two groups, one with a single bit and one with two. An empty list gives no
    // group, so each unit passes and only the fleet condition is left to decide. Elements beyond
    // groupCount are not set.
    for (const GroupMask& g : kGroups) {
      const uint64_t named = g.mask & (g.environment ? environment : unit);
      if (named != 0) groups[groupCount++] = GroupMask{g.environment, named};
    }
  }
  uint64_t unit;
  uint64_t environment;
  size_t groupCount = 0;
  std::array<GroupMask, kGroupCount> groups;
  bool Relative() const { return (unit & kRelativeBits) != 0; }
  bool ReadsFlagship() const { return (unit & kFlagshipBits) != 0; }
  bool ReadsStatus() const { return (unit & kStatusBits) != 0; }
};

// The environment bits that hold in a battle.
uint64_t EnvironmentFacts(const BattleSystem* battle) {
  // Without a battle no environment bit holds, so a list that names one reaches nobody.
  if (!battle) return 0;
  uint64_t facts = 0;
  // Sets at most one bit per kind. A missing passive, or an id outside the table such as weather
  // 6, sets none.
  auto pick = [&](const auto& passive, auto table) {
    if (!passive) return;
    for (const auto& [id, b] : table) {
      if (passive->Id() == id) facts |= Bit(b);
    }
  };
  using P = std::pair<int32_t, uint32_t>;
  pick(battle->Weather,
       std::array<P, 6>{{{2, kCloud}, {3, kRain}, {4, kHeavyRain}, {5, kFog}, {7, kStrongWind}, {8, kStorm}}});
  pick(battle->Landform, std::array<P, 4>{{{2, kIsland}, {3, kRockReef}, {4, kSwirl}, {5, kSunkenRock}}});
  pick(battle->SeaLevel, std::array<P, 2>{{{2, kShallow}, {3, kBillow}}});
  pick(battle->DayPart, std::array<P, 4>{{{1, kEarlyMorning}, {2, kNoon}, {3, kEvening}, {4, kNight}}});
  return facts;
}

// The flagship is the unit standing at the position the fleet names, not a fixed index. The result
// is null without a trigger, a fleet or a unit at that position.
BattleUnit* FlagshipOf(BattleUnit* trigger) {
  BattleFleet* own = trigger ? trigger->Fleet() : nullptr;
  if (!own) return nullptr;
  for (const auto& u : own->Units) {
    if (u->Position == own->Flagship) return u.get();
  }
  return nullptr;
}

// What the answers for one trigger read: the trigger, its flagship and their places.
struct Viewpoint {
  BattleUnit* trigger;
  BattleUnit* flagship;
  // Read once per query instead of once per unit. The zeros left for a missing trigger or flagship
  // are not mistaken for a place, since UnitFacts tests the pointers first.
  int32_t triggerRow = 0, triggerColumn = 0, flagshipRow = 0, flagshipColumn = 0;
  Viewpoint(BattleUnit* t, BattleUnit* f) : trigger(t), flagship(f) {
    if (t) triggerRow = static_cast<int32_t>(t->Row()), triggerColumn = static_cast<int32_t>(t->Column());
    if (f) flagshipRow = static_cast<int32_t>(f->Row()), flagshipColumn = static_cast<int32_t>(f->Column());
  }
};

// The unit bits of the query's groups that hold for a unit.
uint64_t UnitFacts(const BattleUnit& u, const Viewpoint& v, const Query& q) {
  const int32_t row = static_cast<int32_t>(u.Row());
  const int32_t column = static_cast<int32_t>(u.Column());
  uint64_t f = 0;
  if (row == 0) f |= Bit(kFront);
  if (row == 1) f |= Bit(kBack);
  if (column == 0) f |= Bit(kHigh);
  if (column == 1) f |= Bit(kMiddle);
  if (column == 2) f |= Bit(kLow);
  // Without a trigger none of these bits is set, so a list naming a side, self, the flagship or
  // the choice reaches nobody. An environment passive, which has no trigger, therefore cannot use
  // side tags.
  if (q.Relative()) {
    if (BattleUnit* t = v.trigger) {
      const bool same = u.IsPlayer == t->IsPlayer;
      f |= same ? Bit(kPlayer) : Bit(kEnemy);
      if (t == &u) f |= Bit(kSelf);
      // A cross of the trigger's own side: units sharing its column or its row, itself included.
      if (same && (column == v.triggerColumn || row == v.triggerRow)) f |= Bit(kSelfCenterEvery);
      if (same && t != &u) f |= Bit(kOther);
      // Line and row tags do not look at the side, so they hold for matching places in both
      // fleets. A list that means one fleet has to name the side as well.
      if (row == v.triggerRow) f |= Bit(kSelfLine);
      if (column == v.triggerColumn) f |= Bit(kSelfRow);
      // The front-row opponent in the trigger's column: for a trigger in column 2 that is row 0,
      // column 2 of the other side.
      if (!same && row == 0 && column == v.triggerColumn) f |= Bit(kChoiceEnemy);
      // The flagship belongs to the trigger's fleet, so the comparison of sides with the trigger
      // serves for it too.
      if (BattleUnit* flagship = v.flagship) {
        if (flagship == &u) f |= Bit(kFlagshipBit);
        if (same && (column == v.flagshipColumn || row == v.flagshipRow)) f |= Bit(kFlagshipCenterEvery);
        if (row == v.flagshipRow) f |= Bit(kFlagshipLine);
        if (column == v.flagshipColumn) f |= Bit(kFlagshipRow);
      }
    }
  }
  if (q.ReadsStatus()) {
    const BattleUnitStatus& s = *u.Status;
    for (TagType tag : s.Tags) {
      const int b = TagBit(tag);
      // TagBit is the bit plus one, so this accepts bits from kFactionAll up to the last arcana.
      // Other tags in the list are passed over here; ship types in particular come from ShipType
      // below.
      if (b > static_cast<int>(kFactionAll) && b <= static_cast<int>(kUnitBits)) f |= Bit(static_cast<uint32_t>(b - 1));
    }
    for (TagType tag : s.ShipType) {
      if (tag == T::ShiptypeS) f |= Bit(kShipS);
      if (tag == T::ShiptypeM) f |= Bit(kShipM);
      if (tag == T::ShiptypeL) f |= Bit(kShipL);
    }
    // Has to follow the ship type loop, as it reads the bits set there. A weapon bit needs both a
    // count in its slot and the matching ship type: a count of 2 in slot 1 gives the middle weapon
    // only to a type M unit.
    if (s.Count[0] > 0 && (f & Bit(kShipS))) f |= Bit(kShortWeapon);
    if (s.Count[1] > 0 && (f & Bit(kShipM))) f |= Bit(kMiddleWeapon);
    if (s.Count[2] > 0 && (f & Bit(kShipL))) f |= Bit(kLongWeapon);
  }
  return f;
}

// Reads a list against the units of a battle, with the environment of each unit's battle.
class Matcher {
 public:
  // The query is held by reference and has to outlive the matcher.
  Matcher(const Query& q, BattleUnit* trigger)
      : _q(q), _view(trigger, q.ReadsFlagship() ? FlagshipOf(trigger) : nullptr) {}

  bool Matches(BattleUnit& u, ConditionType conditionType, int32_t conditionValue) {
    const uint64_t facts = UnitFacts(u, _view, _q);
    uint64_t environment = 0;
    if (_q.environment != 0) {
      const BattleSystem* battle = u.GetBattleSystem();
      // The environment is worked out once and reused while the units belong to the same battle. A
      // unit of another battle forces a new reading and marks the matcher as mixed, which later
      // keeps the answer out of the cache.
      if (!_environmentKnown || battle != _environmentOf) {
        if (_environmentKnown) _mixed = true;
        _environmentOf = battle;
        _environment = EnvironmentFacts(battle);
        _environmentKnown = true;
      }
      environment = _environment;
    }
    // A single group without a match rejects the unit.
    for (size_t g = 0; g < _q.groupCount; ++g) {
      const GroupMask& named = _q.groups[g];
      if ((named.mask & (named.environment ? environment : facts)) == 0) return false;
    }
    return CheckCondition(u.GetBattleSystem(), &u, conditionType, conditionValue);
  }
  // Whether only `battle`'s environment was read, if any.
  bool ReadEnvironmentOnlyOf(const BattleSystem* battle) const {
    return !_environmentKnown || (!_mixed && _environmentOf == battle);
  }

 private:
  const Query& _q;
  Viewpoint _view;
  const BattleSystem* _environmentOf = nullptr;
  uint64_t _environment = 0;
  // A separate flag, because a null battle is itself an environment that can have been read.
  bool _environmentKnown = false;
  bool _mixed = false;
};

// Visits the player fleet, then the enemy fleet, and stops once the visitor returns false. Missing
// fleets and empty places are skipped. The remembered answers number units by this order, so a
// change here changes the meaning of their bits.
template <class Visit>
void ForEachUnit(BattleSystem& battle, Visit visit) {
  for (BattleFleet* fleet : {battle.PlayerFleet.get(), battle.EnemyFleet.get()}) {
    if (!fleet) continue;
    for (const auto& u : fleet->Units) {
      if (u && !visit(*u)) return;
    }
  }
}

bool AnyTarget(BattleSystem& battle, Matcher& matcher, ConditionType conditionType, int32_t conditionValue) {
  bool any = false;
  ForEachUnit(battle, [&](BattleUnit& u) {
    // Returning false on a match ends the walk at the first hit.
    any = matcher.Matches(u, conditionType, conditionValue);
    return !any;
  });
  return any;
}

bool Holds(const std::vector<TagType>& tags, TagType tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

}  // namespace

TargetBits TargetBits::Of(const std::vector<TagType>& targets) {
  TargetBits bits;
  for (TagType tag : targets) {
    const auto v = static_cast<uint32_t>(tag);
    // The cast to unsigned turns negative tags into large numbers, so one comparison rejects both
    // ends.
    if (v > static_cast<uint32_t>(kLastTag)) continue;
    bits.unit |= kTagMasks[v][0];
    bits.environment |= kTagMasks[v][1];
  }
  return bits;
}

bool TargetBits::ReadsPositions() const { return (unit & kPositionBits) != 0; }

bool CheckCondition(BattleSystem*, BattleUnit* targetUnit, ConditionType type, int32_t value) {
  // Answered before the unit is looked at, so an absent condition passes even without a unit or
  // fleet.
  if (type == ConditionType::None) return true;
  BattleFleet* fleet = targetUnit ? targetUnit->Fleet() : nullptr;
  if (!fleet) return false;
  // The value is compared with the HP of the target's fleet, not of the unit itself, and both
  // limits are inclusive: at 500, a condition value of 500 satisfies the upper and the lower test.
  // Any other type fails.
  if (type == ConditionType::HpUpper) return fleet->Hp >= value;
  if (type == ConditionType::HpLower) return fleet->Hp <= value;
  return false;
}

bool IsTarget(BattleUnit* unit, const std::vector<TagType>& targets, BattleUnit* triggerUnit,
              ConditionType conditionType, int32_t conditionValue) {
  if (!unit) return false;
  const Query q(TargetBits::Of(targets));
  Matcher matcher(q, triggerUnit);
  return matcher.Matches(*unit, conditionType, conditionValue);
}

std::vector<BattleUnit*> GetTargets(BattleSystem& battleSystem, BattleUnit* triggerUnit,
                                    const std::vector<TagType>& targets, ConditionType conditionType,
                                    int32_t conditionValue) {
  std::vector<BattleUnit*> found;
  const Query q(TargetBits::Of(targets));
  Matcher matcher(q, triggerUnit);
  // Returns true for each unit so that the walk goes on; the result is in fleet order, players
  // first.
  ForEachUnit(battleSystem, [&](BattleUnit& u) {
    if (matcher.Matches(u, conditionType, conditionValue)) found.push_back(&u);
    return true;
  });
  return found;
}

bool ExistTargets(BattleSystem& battleSystem, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                  ConditionType conditionType, int32_t conditionValue) {
  const Query q(TargetBits::Of(targets));
  Matcher matcher(q, triggerUnit);
  return AnyTarget(battleSystem, matcher, conditionType, conditionValue);
}

namespace {
// The environment ids an answer read: -1 for a missing passive.
std::array<int32_t, 4> EnvironmentIds(const BattleSystem& battle) {
  auto id = [](const auto& passive) { return passive ? passive->Id() : -1; };
  return {id(battle.Weather), id(battle.Landform), id(battle.SeaLevel), id(battle.DayPart)};
}
// A snapshot compared by value: an answer that depended on fleet HP is good only while both pools
// are unchanged. A missing fleet counts as -1.
std::array<int32_t, 2> Pools(const BattleSystem& battle) {
  return {battle.PlayerFleet ? battle.PlayerFleet->Hp : -1, battle.EnemyFleet ? battle.EnemyFleet->Hp : -1};
}
bool ReadsPools(ConditionType type) { return type == ConditionType::HpUpper || type == ConditionType::HpLower; }
}  // namespace

const TargetAnswers::Entry& TargetAnswers::Find(BattleSystem& battle, BattleUnit* triggerUnit,
                                                const std::vector<TagType>& targets, ConditionType conditionType,
                                                int32_t conditionValue) {
  const TargetBits bits = TargetBits::Of(targets);
  // The value has no meaning without a condition; clearing it lets such queries share one entry.
  if (conditionType == ConditionType::None) conditionValue = 0;
  if (_entries.empty()) _entries.resize(kSlots);
  // The environment bits are shifted past the 50 unit bits. Bits pushed out at the top cost at
  // most a collision, because entries are compared field by field below.
  const uint64_t h = (bits.unit + (bits.environment << 50) + (reinterpret_cast<uintptr_t>(triggerUnit) >> 4) * 31 +
                      static_cast<uint32_t>(conditionValue) * 7 + static_cast<uint64_t>(conditionType)) *
                     0x9E3779B97F4A7C15ull;
  const size_t home = static_cast<size_t>(h >> (64 - kSlotBits));
  const uint64_t unitsEpoch = battle.UnitsEpoch();
  // Stays 0 for lists that read no positions, so a moved unit does not outdate their answers.
  const uint64_t positionsEpoch = bits.ReadsPositions() ? battle.PositionsEpoch() : 0;
  Entry* slot = nullptr;
  for (size_t probe = 0; probe < kProbes; ++probe) {
    Entry& e = _entries[(home + probe) & (kSlots - 1)];
    // An entry from another units epoch is free to be overwritten. The first one is noted, but the
    // search goes on, since a valid entry for this query may lie in a later probe.
    if (e.unitsEpoch != unitsEpoch) {
      if (!slot) slot = &e;
      continue;
    }
    if (e.bits.unit != bits.unit || e.bits.environment != bits.environment || e.trigger != triggerUnit ||
        e.conditionType != conditionType || e.conditionValue != conditionValue)
      continue;
    // The same query was found; its answer counts only if the positions, environment and fleet HP
    // it read are unchanged. Otherwise this entry is refreshed in place, which avoids a second one
    // for the same query.
    if (e.positionsEpoch == positionsEpoch && (bits.environment == 0 || e.environmentIds == EnvironmentIds(battle)) &&
        (!ReadsPools(conditionType) || e.pools == Pools(battle)))
      return e;
    slot = &e;
    break;
  }
  // With no match and no outdated entry among the probes, the home slot is overwritten.
  return Answer(slot ? *slot : _entries[home], battle, triggerUnit, targets, conditionType, conditionValue, bits,
                positionsEpoch);
}

const TargetAnswers::Entry& TargetAnswers::Answer(Entry& slot, BattleSystem& battle, BattleUnit* triggerUnit,
                                                  const std::vector<TagType>& targets, ConditionType conditionType,
                                                  int32_t conditionValue, const TargetBits& bits,
                                                  uint64_t positionsEpoch) {
  // Every unit is read, in the order of GetTargets.
  Entry answer;
  answer.bits = bits;
  answer.trigger = triggerUnit;
  answer.conditionType = conditionType;
  answer.conditionValue = conditionValue;
  answer.positionsEpoch = positionsEpoch;
  // Stored only when read, matching the test in Find that skips them for lists without environment
  // tags.
  if (bits.environment != 0) answer.environmentIds = EnvironmentIds(battle);
  if (ReadsPools(conditionType)) answer.pools = Pools(battle);
  const Query q(bits);
  Matcher matcher(q, triggerUnit);
  size_t at = 0;
  ForEachUnit(battle, [&](BattleUnit& u) {
    // The bit number is the unit's place in the walk. The limit guards the shift, which is
    // undefined from 64 on, while the count continues so that the excess is noticed.
    if (at < 64 && matcher.Matches(u, conditionType, conditionValue)) answer.reached |= uint64_t{1} << at;
    ++at;
    return true;
  });
  // Kept unless too many units or another battle's environment was read.
  const bool keep = at <= 64 && matcher.ReadEnvironmentOnlyOf(&battle);
  // Epoch 0 marks an answer that is not remembered; Targets looks for it.
  answer.unitsEpoch = keep ? battle.UnitsEpoch() : 0;
  if (!keep) {
    // The slot is left untouched, and the result goes to a member that the next such answer
    // overwrites, so the returned reference is for immediate use.
    _uncached = answer;
    // Beyond 64 units the bits cannot name everyone, so reached shrinks to a plain yes or no, 1 or
    // 0.
    if (at > 64) _uncached.reached = ExistTargets(battle, triggerUnit, targets, conditionType, conditionValue) ? 1 : 0;
    return _uncached;
  }
  slot = answer;
  return slot;
}

void TargetAnswers::Targets(BattleSystem& battle, BattleUnit* triggerUnit, const std::vector<TagType>& targets,
                            ConditionType conditionType, int32_t conditionValue, std::vector<BattleUnit*>& found) {
  const Entry& e = Find(battle, triggerUnit, targets, conditionType, conditionValue);
  // The bits of such an entry may be a mere yes or no, so the units are collected afresh.
  if (e.unitsEpoch == 0) {
    found = GetTargets(battle, triggerUnit, targets, conditionType, conditionValue);
    return;
  }
  found.clear();
  uint64_t reached = e.reached;
  found.reserve(static_cast<size_t>(std::popcount(reached)));
  size_t at = 0;
  // Repeats the walk that numbered the bits. With reached at binary 101 it takes units 0 and 2 and
  // stops, as each visited bit is cleared and the walk ends at zero. That also ends it before the
  // shift could reach 64.
  ForEachUnit(battle, [&](BattleUnit& u) {
    if (reached & (uint64_t{1} << at)) found.push_back(&u);
    reached &= ~(uint64_t{1} << at);
    ++at;
    return reached != 0;
  });
}

bool In(const std::vector<TagType>& targetTags, TagType tag) { return Holds(targetTags, tag); }

bool NotIn(const std::vector<TagType>& targetTags, const std::vector<TagType>& tags) {
  // An empty tag list gives true.
  return std::none_of(tags.begin(), tags.end(), [&](TagType t) { return Holds(targetTags, t); });
}

}  // namespace kavro::battle_system::BattleSkillUtil
