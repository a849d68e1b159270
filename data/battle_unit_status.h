#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/battle_enums.h"

// The stat block of one battle unit: the data layer builds it from the master and user rows, the
// battle engine plays it.
namespace kavro::battle_system {

struct BattleAdmiralVoice {
  std::string FileName;
  std::string Text;
};

struct BattleNormalBadge {
  int32_t Id = 0;
  int32_t Level = 0;
};

struct BattleColor {
  float r = 0, g = 0, b = 0, a = 0;
  bool operator==(const BattleColor&) const = default;
};

// Built before the battle (or the wave) and owned by one unit.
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
  std::array<int32_t, 3> Atk{};
  std::array<int32_t, 3> Acc{};
  int32_t Avd = 0;
  std::array<double, 3> Count{};
  int32_t Def = 0;
  int32_t Rep = 0;
  int32_t Hp = 0;
  int32_t Luk = 0;
  std::vector<TagType> ShipType;
  int32_t FireType = 0;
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

  // The battle-start voices and the player's badges of the unit: set by the builder, or filled
  // when the battle first asks (battle/battle_unit_status_lookups.h); empty until then.
  std::optional<std::vector<BattleAdmiralVoice>> BattleStartAdmiralVoicesCache;
  std::optional<std::vector<BattleNormalBadge>> NormalBadgesCache;
  void SetBattleStartAdmiralVoices(std::vector<BattleAdmiralVoice> voices) {
    BattleStartAdmiralVoicesCache = std::move(voices);
  }
};

}  // namespace kavro::battle_system
