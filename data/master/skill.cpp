// Hand-written members of the skill rows: parameter values, charges, costs, lookups and texts.
#include <algorithm>
#include <string>

#include "base/int32.h"
#include "base/round.h"
#include "data/data_context.h"
#include "data/master/effect_lookup.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

namespace {

using data::master_lookup::FirstInTable;
using data::master_lookup::JoinDistinct;
using data::master_lookup::Table;

// Interpolates linearly from min at level 1 to max at level 10 for index 0, or at level 6 for any
// other index. With 100 to 200 at level 5, index 0 gives 100 + 100 * 4/9 = 144 and index 1 gives
// 100 + 100 * 4/5 = 180.
int32_t ParamAtLevel(int32_t min, int32_t max, int32_t level, int32_t index) {
  const float steps = index == 0 ? 9.0f : 5.0f;
  // Wrapping avoids signed overflow: INT32_MIN - 1 becomes INT32_MAX, which ends up at the max
  // value.
  float t = static_cast<float>(base::WrapSub(level, 1)) / steps;
  // Levels outside the scale stick to its ends: level 0 gives min, level 99 gives max.
  t = std::clamp(t, 0.0f, 1.0f);
  const float from = static_cast<float>(min), to = static_cast<float>(max);
  // The difference is taken in float, so max - min cannot overflow int32. The fraction is cut
  // toward zero: -50 to 0 at level 2 is -44.4 and gives -44.
  return base::SaturatingToInt32(from + (to - from) * t);
}

}  // namespace

// Searches the effects table of the current master and gives null when no row has the id, so
// callers must check the result.
std::shared_ptr<Effect> FindEffect(EffectId id) {
  return FirstInTable([](const All& a) { return a.Effects(); }, id);
}

// When several rows share an id, the first one in the table is returned.
std::shared_ptr<IconType> FindIconType(int32_t id) {
  return FirstInTable([](const All& a) { return a.IconTypes(); }, id);
}

int32_t Skill::GetParam1Value(int32_t level, int32_t index) const {
  return ParamAtLevel(Params1MinValue(), Params1MaxValue(), level, index);
}

int32_t Skill::GetParam2Value(int32_t level, int32_t index) const {
  return ParamAtLevel(Params2MinValue(), Params2MaxValue(), level, index);
}

// The enum's number is the index into kCodes, so the order of the codes must follow the enum. 18
// gives "ATTACK"; 19 and -1 lie outside and give an empty string.
std::string Skill::SkillType() const {
  static const char* const kCodes[] = {"NONE",     "ATTACKUP",   "ACCUP",      "AVDUP",         "CRITICALUP",
                                       "SKILLGAUGE", "SKILLCHARGE", "REDUCTION", "HITUP",         "ATTACKDOWN",
                                       "ACCDOWN",  "AVDDOWN",    "CRITICALDOWN", "HITDOWN",     "HPRECURE",
                                       "HPRECURECONTINUE", "REPAIRUP", "BIND",  "ATTACK"};
  const auto n = static_cast<int32_t>(Type());
  return n >= 0 && n < static_cast<int32_t>(std::size(kCodes)) ? kCodes[n] : std::string();
}

// The skill type's number doubles as the icon type id: type 18 looks up icon row 18.
std::shared_ptr<IconType> Skill::SkillPassiveType() const { return FindIconType(static_cast<int32_t>(Type())); }

std::shared_ptr<Effect> Skill::Effect() const { return FindEffect(EffectId()); }

// The text comes from the data source installed in DataContext, not from this row, and is absent
// when the source has none. SkillEffect, in contrast, builds its text from its own tags.
std::optional<std::string> Skill::TargetNameDisplay() const { return data::DataContext::SkillTargetText(*this); }

std::shared_ptr<IconType> Effect::IconType() const { return FindIconType(IconTypeId()); }

std::shared_ptr<Effect> SkillEffect::Effect() const { return FindEffect(EffectId()); }

// Builds a new map on each call. A tag without an entry, such as Arcana22, is left out of the
// joined text without any message.
std::unordered_map<TagType, std::string> SkillEffect::TargetNameTable() {
  return {
      {TagType::TargetPlayer, "自軍"},
      {TagType::TargetEnemy, "敵軍"},
      {TagType::TargetSelf, "自身"},
      {TagType::TargetSelfCenterEvery, "自身を中心とした四方"},
      {TagType::TargetFlagship, "旗艦"},
      {TagType::TargetFlagshipCenterEvery, "旗艦を中心とした四方"},
      {TagType::TargetOther, "自身以外"},
      {TagType::TargetFront, "前衛"},
      {TagType::TargetBack, "後衛"},
      {TagType::TargetSelfRow, "自身のいる行"},
      {TagType::TargetFlagshipRow, "旗艦のいる行"},
      {TagType::TargetHigh, "奥列"},
      {TagType::TargetMiddle, "中列"},
      {TagType::TargetLow, "手前列"},
      {TagType::TargetSelfLine, "自身のいる列"},
      {TagType::TargetFlagshipLine, "旗艦のいる列"},
      {TagType::TargetShortWeapon, "短距離砲"},
      {TagType::TargetMiddleWeapon, "中距離砲"},
      {TagType::TargetLongWeapon, "長距離砲"},
      {TagType::ShiptypeS, "小型艦"},
      {TagType::ShiptypeM, "中型艦"},
      {TagType::ShiptypeL, "大型艦"},
      {TagType::FactionAll, "全人派"},
      {TagType::FactionElect, "選民派"},
      {TagType::FactionEnd, "終末派"},
      {TagType::SexUnknown, "不明アドミラル"},
      {TagType::SexMale, "男アドミラル"},
      {TagType::SexFemale, "女アドミラル"},
      {TagType::Arcana01, "愚者"},
      {TagType::Arcana02, "魔術師"},
      {TagType::Arcana03, "女教皇"},
      {TagType::Arcana04, "女帝"},
      {TagType::Arcana05, "皇帝"},
      {TagType::Arcana06, "法王"},
      {TagType::Arcana07, "恋人"},
      {TagType::Arcana08, "戦車"},
      {TagType::Arcana09, "力"},
      {TagType::Arcana10, "隠者"},
      {TagType::Arcana11, "運命の輪"},
      {TagType::Arcana12, "正義"},
      {TagType::Arcana13, "刑死者"},
      {TagType::Arcana14, "節制"},
      {TagType::Arcana15, "悪魔"},
      {TagType::Arcana16, "塔"},
      {TagType::Arcana17, "星"},
      {TagType::Arcana18, "月"},
      {TagType::Arcana19, "太陽"},
      {TagType::Arcana20, "審判"},
      {TagType::Arcana21, "世界"},
  };
}

// Keeps the order of the tags, skips those not in the table and shows each text once: player,
// flagship, player and an unknown tag become "自軍 / 旗艦".
std::string TagNames(const std::vector<TagType>& tags, const std::unordered_map<TagType, std::string>& table) {
  std::vector<std::string> texts;
  for (TagType tag : tags) {
    auto it = table.find(tag);
    if (it != table.end()) texts.push_back(it->second);
  }
  return JoinDistinct(texts);
}

std::string SkillEffect::TargetNameDisplay() const { return TagNames(Targets(), TargetNameTable()); }

// Resolves the ids on the first call and keeps the list for the life of the row. Later changes to
// the ids or to the master do not reach it, so the ids must be set before the first call.
const std::vector<std::shared_ptr<Skill>>& SkillRelation::Skills() const {
  if (!_skills) {
    auto table = Table([](const All& a) { return a.Skills(); });
    auto list = std::make_shared<std::vector<std::shared_ptr<Skill>>>();
    list->reserve(SkillId().size());
    // An id without a skill leaves a null entry, so positions match SkillId(). Without a skills
    // table all entries are null, and that result is kept too.
    for (int32_t id : SkillId()) list->push_back(table ? (*table)[id] : nullptr);
    _skills = std::move(list);
  }
  return *_skills;
}

// Only the first skill counts. If it is missing or has no text, the result is empty even when a
// later skill has one.
std::string SkillRelation::TargetNameDisplay() const {
  const auto& skills = Skills();
  if (skills.empty() || !skills.front()) return {};
  return skills.front()->TargetNameDisplay().value_or(std::string());
}

int32_t SkillGrowth::GetCharge(int32_t level) const {
  switch (level) {
    case 1: return Level1();
    case 2: return Level2();
    case 3: return Level3();
    case 4: return Level4();
    case 5: return Level5();
    case 6: return Level6();
    case 7: return Level7();
    case 8: return Level8();
    case 9: return Level9();
    case 10: return Level10();
    // Any level outside 1 to 10 is logged and charged as level 1, so the caller still gets a
    // usable number.
    default:
      data::DataContext::LogWarning("Level" + std::to_string(level) + "は存在しないスキルレベルです。");
      return Level1();
  }
}

// Finds the cost of raising an admiral's first skill from skillLevel to the next level. Found
// stays false when there is no such row, which tells that case from a row with empty lists.
SkillRanks::SkillMaterial SkillRanks::GetSkillMaterial(int32_t admiralId, int32_t skillLevel) const {
  SkillMaterial cost;
  // Level 9 is the cap: nothing is returned even if the table has a row for level 10.
  if (skillLevel == 9) return cost;
  const int32_t next = base::WrapAdd(skillLevel, 1);
  for (const auto& row : Items()) {
    // Rows are stored under the level they lead to, so a skill at level 3 needs the row for 4.
    // Rows with a Number other than 1 are passed over.
    if (!row || row->Level() != next || row->AdmiralId() != admiralId || row->Number() != 1) continue;
    cost.Found = true;
    cost.Crest = row->Crest();
    const auto& ids = row->ItemId();
    const auto& counts = row->ItemCount();
    // Entry 0 is skipped because its count is already reported as Crest. Ids {1, 0, 77, 78} with
    // counts {30, 5, 2, 0} give Crest 30 and a single material, two of item 77.
    for (size_t i = 1; i < ids.size(); ++i) {
      // item_count may be shorter than item_id; an id without a count is taken as 0 and dropped by
      // the next check.
      const int32_t count = i < counts.size() ? counts[i] : 0;
      if (ids[i] == 0 || count <= 0) continue;
      auto item = std::make_shared<ItemList>();
      item->SetItemId(ids[i]);
      item->SetCount(count);
      cost.Material.push_back(std::move(item));
    }
    // The first matching row wins, so a later duplicate of the same step is ignored and its cost
    // is not added.
    break;
  }
  return cost;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

void RegisterSkillMembers() {
  // TargetNameDisplay goes through OptionalText because, unlike the other texts registered here,
  // it can be absent.
  r::Register<master::Skill>("kavro.api.types.master.Skill")
      .Property("SkillType", &master::Skill::SkillType)
      .Property("SkillPassiveType", &master::Skill::SkillPassiveType)
      .Property("Effect", &master::Skill::Effect)
      .Property("TargetNameDisplay", [](const master::Skill& s) { return OptionalText(s.TargetNameDisplay()); })
      .Method("GetParam1Value", &master::Skill::GetParam1Value)
      .Method("GetParam2Value", &master::Skill::GetParam2Value);
  r::Register<master::SkillRelation>("kavro.api.types.master.SkillRelation")
      .Property("Skills", [](const master::SkillRelation& s) { return s.Skills(); })
      .Property("TargetNameDisplay", &master::SkillRelation::TargetNameDisplay);
  r::Register<master::SkillGrowth>("kavro.api.types.master.SkillGrowth")
      .Method("GetCharge", &master::SkillGrowth::GetCharge);
  r::Register<master::SkillRank>("kavro.api.types.master.SkillRank").Property("Crest", &master::SkillRank::Crest);
  r::Register<master::Effect>("kavro.api.types.master.Effect").Property("IconType", &master::Effect::IconType);
  r::Register<master::SkillEffect>("kavro.api.types.master.SkillEffect")
      .Property("Effect", &master::SkillEffect::Effect)
      .Property("TargetNameDisplay", &master::SkillEffect::TargetNameDisplay);
}

}  // namespace kavro::data::member_registration
