/*
 * Holds the stats, identity and skill setup of one unit, plus two lists fetched from master data
 * on demand. BattleStatus later copies the values for one distance out of the per-range arrays,
 * and targeting reads the tags, ship types and counts. The two lookups fill private caches and
 * return pointers into this object, so those pointers must not outlive it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/engine/battle_enums.h"
#include "battle/engine/battle_host.h"

namespace kavro::battle_system {

struct BattleColor {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const BattleColor&) const = default;
};

// Stat block of one unit, built before the battle (or the wave) and owned by one unit.
class BattleUnitStatus {
 public:
  std::string Name;
  std::string AdmiralName;
  std::map<std::string, std::vector<std::string>> BattleVoicePaths;
  std::vector<TagType> Sex;
  std::string AdmiralVoiceAddress;
  std::string AdmiralImageId;
  std::string BattlearkImageId;
  AdmiralColor AdmiralImageColor = AdmiralColor::None;
  bool ResistBind = false;
  BattleColor SerializableAdmiralColor;
  BattleColor SerializableCircleColor;
  int32_t AdmiralId = 0;
  int32_t AdmiralLevel = 0;
  int32_t AdmiralRarity = 0;
  // Atk, Acc and Count share one index, the distance: 0 short, 1 middle, 2 long.
  std::array<int32_t, 3> Atk{};
  std::array<int32_t, 3> Acc{};
  int32_t Avd = 0;
  // Fractions are meaningful: CalcAttackCount turns the part after the point into the chance of
  // one more attack.
  std::array<double, 3> Count{};
  int32_t Def = 0;
  int32_t Rep = 0;
  int32_t Hp = 0;
  int32_t Luk = 0;
  std::vector<TagType> ShipType;
  int32_t FireType = 0;
  // Targeting matches arcana, faction and sex tags against this list, but ship types against
  // ShipType.
  std::vector<TagType> Tags;
  int32_t Skill1Id = 0, Skill1Level = 0, Skill1OverCharge = 0, Skill1Charge = 0;
  int32_t Skill2Id = 0, Skill2Level = 0, Skill2OverCharge = 0, Skill2Charge = 0;
  int32_t LeaderBadge = 0;
  std::optional<std::vector<int32_t>> PersonalBadges;
  SpecialBadge SpecialBadgeId = SpecialBadge::Unknown;
  int32_t SpecialBadgeLevel = 0;
  int64_t UserAdmiralId = 0;
  std::optional<std::vector<int32_t>> SituationCollectionId;
  int32_t Attribute = 0;

  const BattleColor& AdmiralColorValue() const { return SerializableAdmiralColor; }
  void SetAdmiralColor(const BattleColor& c) { SerializableAdmiralColor = c; }
  const BattleColor& CircleColor() const { return SerializableCircleColor; }
  void SetCircleColor(const BattleColor& c) { SerializableCircleColor = c; }

  // An empty list also counts as set and stops the master lookup.
  void SetBattleStartAdmiralVoices(std::vector<BattleAdmiralVoice> voices) { _battleStartAdmiralVoices = std::move(voices); }
  // Set by the builder, else looked up once by AdmiralId; null while no such admiral exists.
  const std::vector<BattleAdmiralVoice>* BattleStartAdmiralVoices(const IBattleMaster& master) {
    // A failed lookup leaves the cache unset, so the next call asks again.
    if (!_battleStartAdmiralVoices) _battleStartAdmiralVoices = master.BattleStartVoices(AdmiralId);
    return _battleStartAdmiralVoices ? &*_battleStartAdmiralVoices : nullptr;
  }
  // The player's badges of the admiral record UserAdmiralId; null while no such record exists.
  const std::vector<BattleNormalBadge>* NormalBadges(const IBattleMaster& master) {
    // An empty cached list is fetched again on the next call; once it has entries it is kept.
    if (!_normalBadges || _normalBadges->empty()) {
      auto found = master.NormalBadges(UserAdmiralId);
      if (!found) return nullptr;
      _normalBadges = std::move(found);
    }
    return &*_normalBadges;
  }

 private:
  std::optional<std::vector<BattleAdmiralVoice>> _battleStartAdmiralVoices;
  std::optional<std::vector<BattleNormalBadge>> _normalBadges;
};

}  // namespace kavro::battle_system
