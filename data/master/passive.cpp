// Hand-written members of the passive rows: the value at a badge level, lookups, texts and the
// badge power-up cost.
#include <optional>
#include <string>

#include "base/int32.h"
#include "data/data_context.h"
#include "data/master/effect_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

// Level 1 has its own field and levels 2 to 10 have optional ones. A level without a value, or
// outside 1 to 10, logs a warning and falls back to the level 1 value. With 100 at level 1, 0 at
// level 3 and nothing at level 4, level 3 gives 0 while levels 4 and 11 give 100 with a warning.
int32_t Passive::GetParam1Value(int32_t level) const {
  if (level == 1) return Params1Value();
  std::optional<int32_t> value;
  switch (level) {
    case 2: value = ParamsValueLevel2(); break;
    case 3: value = ParamsValueLevel3(); break;
    case 4: value = ParamsValueLevel4(); break;
    case 5: value = ParamsValueLevel5(); break;
    case 6: value = ParamsValueLevel6(); break;
    case 7: value = ParamsValueLevel7(); break;
    case 8: value = ParamsValueLevel8(); break;
    case 9: value = ParamsValueLevel9(); break;
    case 10: value = ParamsValueLevel10(); break;
    default: break;
  }
  // Tests for presence, not for a non-zero value, so a stored 0 is a valid answer.
  if (value) return *value;
  data::DataContext::LogWarning("Level" + std::to_string(level) + "は" + Name() + "に存在しないパッシブレベルです。");
  return Params1Value();
}

// The row is looked up by id on each call and not kept in this member. The result may be null, for
// instance when no master data is set.
std::shared_ptr<Effect> Passive::Effect() const { return FindEffect(EffectId()); }

// The numeric value of the skill type serves as the id of the icon row, so the two numberings must
// stay aligned.
std::shared_ptr<IconType> Passive::SkillPassiveType() const { return FindIconType(static_cast<int32_t>(Type())); }

// Builds a new map on each call, which the caller owns.
std::unordered_map<TagType, std::string> Passive::EnvironmentNameTable() {
  return {
      {TagType::TargetEarlyMorning, "早朝"}, {TagType::TargetHighWind, "強風"},    {TagType::TargetFog, "霧"},
      {TagType::TargetNight, "夜"},          {TagType::TargetRain, "雨"},          {TagType::TargetHeavyRain, "大雨"},
      {TagType::TargetThunderStorm, "雷雨"}, {TagType::TargetStorm, "嵐"},         {TagType::TargetHighStorm, "大嵐"},
      {TagType::TargetWave, "波浪"},         {TagType::TargetSwirl, "渦"},         {TagType::TargetShallow, "浅瀬"},
      {TagType::TargetRockReef, "岩磯"},     {TagType::TargetBillow, "大波"},      {TagType::TargetIsland, "島"},
  };
}

std::string Passive::BattleEnvironmentNameDisplay() const { return TagNames(Targets2(), EnvironmentNameTable()); }

// Values other than Buff and Debuff give an empty text. BuffTypeTag splits the same cases, so a
// new kind needs a branch in both.
std::string Passive::BuffTypeDisplay() const {
  switch (BuffType()) {
    case PassiveBuff::Buff: return "+";
    case PassiveBuff::Debuff: return "-";
    default: return {};
  }
}

std::string Passive::BuffTypeTag() const {
  switch (BuffType()) {
    case PassiveBuff::Buff: return "Plus";
    case PassiveBuff::Debuff: return "Minus";
    default: return {};
  }
}

// Sums the cost of raising by one level each base badge whose id also occurs in the material. The
// level is taken from the base badge; the material's level is ignored. An id repeated in the
// material counts once, but one repeated in the base is charged each time.
PassiveRanks::BadgePowerUpCost PassiveRanks::GetBadgePowerUpCost(
    const std::vector<std::shared_ptr<NormalBadge>>& base,
    const std::vector<std::shared_ptr<NormalBadge>>& material) const {
  BadgePowerUpCost cost;
  for (const auto& badge : base) {
    if (!badge) continue;
    bool shared = false;
    for (const auto& other : material)
      if (other && other->Id() == badge->Id()) {
        shared = true;
        break;
      }
    if (!shared) continue;
    // Costs are stored under the level being reached, so a badge at level 3 pays the row of level
    // 4.
    const int32_t next = base::WrapAdd(badge->Level(), 1);
    // The first row of that level is charged, whatever its rank, which makes the stored order of
    // the rows matter. Without such a row the badge adds nothing.
    for (const auto& row : Items()) {
      if (!row || row->Level() != next) continue;
      cost.AdmiralPoint = base::WrapAdd(cost.AdmiralPoint, row->AdmiralPoint());
      cost.Crest = base::WrapAdd(cost.Crest, row->Crest());
      break;
    }
  }
  return cost;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// GetParam1Value takes a level and is therefore registered as a method; the others need no
// argument and are properties.
void RegisterPassiveMembers() {
  r::Register<master::Passive>("kavro.api.types.master.Passive")
      .Property("Effect", &master::Passive::Effect)
      .Property("SkillPassiveType", &master::Passive::SkillPassiveType)
      .Property("BattleEnvironmentNameDisplay", &master::Passive::BattleEnvironmentNameDisplay)
      .Property("BuffTypeDisplay", &master::Passive::BuffTypeDisplay)
      .Property("BuffTypeTag", &master::Passive::BuffTypeTag)
      .Method("GetParam1Value", &master::Passive::GetParam1Value);
}

}  // namespace kavro::data::member_registration
