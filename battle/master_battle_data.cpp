/*
 * Answers the battle engine's questions about master data from the tables its source supplies, and
 * about badges from the user's data. Lookups fetch the tables anew and hold them for the length of
 * the call. Missing data is an ordinary result: tunables fall back to the IBattleMaster defaults,
 * and other lookups give null, an empty value or nullopt. Some const methods still update members,
 * namely the tables held for the settings and the effect index.
 */
#include "battle/master_battle_data.h"

#include <algorithm>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::battle_system {

namespace master = api::types::master;

// The raw pointer stays valid because _current holds the tables that own the setting. The next
// call replaces _current, so callers must not keep the pointer beyond their own use.
const master::Setting* MasterBattleData::CurrentSetting() const {
  _current = _source ? _source() : nullptr;
  return _current && _current->Setting() ? _current->Setting().get() : nullptr;
}

// Without a Setting table every tunable reads its default.
#define KAVRO_SETTING_RATE(Name, Field, Default)    \
  int32_t MasterBattleData::Name() const {             \
    const master::Setting* s = CurrentSetting();        \
    return s ? s->Name() : IBattleMaster::Name();       \
  }
// Defines one getter per entry of the tunables list. The fallback names IBattleMaster explicitly,
// which calls the base version and not this override again.
KAVRO_BATTLE_TUNABLES(KAVRO_SETTING_RATE)
#undef KAVRO_SETTING_RATE

BattleRates MasterBattleData::ReadRates() const {
  // Fetched once for the whole set, so the rates all come from the same tables even if the source
  // changes between calls.
  const master::Setting* s = CurrentSetting();
  if (!s) return IBattleMaster::ReadRates();
  BattleRates r;
#define KAVRO_READ_SETTING(Name, Field, Default) r.Field = s->Name();
  // Expands the same list as the getters, so a tunable added there is also copied here.
  KAVRO_BATTLE_TUNABLES(KAVRO_READ_SETTING)
#undef KAVRO_READ_SETTING
  return r;
}

namespace {
// The first row of an unkeyed table whose id equals `id`.
template <class Table, class Id>
auto FirstWithId(const std::shared_ptr<Table>& table, Id id)
    -> std::shared_ptr<const typename std::remove_cvref_t<decltype(*table->Items().front())>> {
  // The declared return type lets nullptr and a row be returned from one function. Null rows are
  // skipped, and the search is linear.
  if (!table) return nullptr;
  for (const auto& row : table->Items()) {
    if (row && row->Id() == id) return row;
  }
  return nullptr;
}
}  // namespace

IBattleMaster::SkillRelationRow MasterBattleData::FindSkillRelation(int32_t id) const {
  auto all = All();
  if (!all || !all->SkillRelations()) return nullptr;
  return (*all->SkillRelations())[id];
}

std::vector<IBattleMaster::SkillRow> MasterBattleData::SkillRows(const master::SkillRelation& relation) const {
  // The relation's own list, without the ids no row has.
  std::vector<SkillRow> rows;
  for (const auto& row : relation.Skills())
    if (row) rows.push_back(row);
  return rows;
}

std::shared_ptr<const master::Effect> MasterBattleData::FindEffect(int32_t id) const {
  auto all = All();
  if (!all || !all->Effects()) return nullptr;
  // Holding the indexed tables keeps other rows from taking their place in memory.
  if (_effectTables != all) {
    // Different tables make the index stale, so it is dropped before the search below can use it.
    // While the tables stay the same, the index is kept between calls.
    _effectIndex.Drop();
    _effectTables = all;
  }
  return _effectIndex.Find(all->Effects()->Items(), static_cast<master::EffectId>(id),
                           [](const master::Effect& row) { return row.Id(); });
}

std::shared_ptr<const master::IconType> MasterBattleData::FindIconType(int32_t id) const {
  auto all = All();
  return all ? FirstWithId(all->IconTypes(), id) : nullptr;
}

IBattleMaster::PassiveRow MasterBattleData::FindPassive(int32_t id) const {
  auto all = All();
  if (!all || !all->Passives()) return nullptr;
  return (*all->Passives())[id];
}

std::vector<IBattleMaster::PassiveRow> MasterBattleData::FindPassives(const std::vector<int32_t>& ids) const {
  std::vector<PassiveRow> rows;
  auto all = All();
  // An empty id list returns early, without a pass over the table.
  if (!all || !all->Passives() || ids.empty()) return rows;
  // Walks the table and not the ids, so rows come out in table order and a repeated id adds
  // nothing: ids 5, 2, 5 over rows 2, 3, 5 give 2, 5. Ids without a row are ignored.
  for (const auto& row : all->Passives()->Items()) {
    if (row && std::find(ids.begin(), ids.end(), row->Id()) != ids.end()) rows.push_back(row);
  }
  return rows;
}

std::shared_ptr<const master::Weather> MasterBattleData::FindWeather(int32_t id) const {
  auto all = All();
  if (!all || !all->Weathers()) return nullptr;
  return (*all->Weathers())[static_cast<master::WeatherId>(id)];
}

std::shared_ptr<const master::Landform> MasterBattleData::FindLandform(int32_t id) const {
  auto all = All();
  if (!all || !all->Landforms()) return nullptr;
  return (*all->Landforms())[static_cast<master::LandformId>(id)];
}

std::shared_ptr<const master::DayPart> MasterBattleData::FindDayPart(int32_t id) const {
  auto all = All();
  // This table is searched row by row, so if an id occurs twice the earlier row wins.
  return all ? FirstWithId(all->DayParts(), static_cast<master::DayPartId>(id)) : nullptr;
}

std::shared_ptr<const master::SeaLevel> MasterBattleData::FindSeaLevel(int32_t id) const {
  auto all = All();
  return all ? FirstWithId(all->SeaLevels(), static_cast<master::SeaLevelId>(id)) : nullptr;
}

int32_t MasterBattleData::SkillParam1Value(const master::Skill& skill, int32_t level, int32_t index) const {
  return skill.GetParam1Value(level, index);
}

int32_t MasterBattleData::SkillParam2Value(const master::Skill& skill, int32_t level, int32_t index) const {
  return skill.GetParam2Value(level, index);
}

int32_t MasterBattleData::PassiveParam1Value(const master::Passive& passive, int32_t level) const {
  return passive.GetParam1Value(level);
}

std::string MasterBattleData::PassiveEnvironmentNameDisplay(const master::Passive& passive) const {
  return passive.BattleEnvironmentNameDisplay();
}

std::optional<int32_t> MasterBattleData::SkillGrowthCharge(int32_t growthId, int32_t level) const {
  auto all = _source ? _source() : nullptr;
  // An empty result means that the table or the row is missing, which keeps it distinct from a
  // charge of 0.
  if (!all || !all->SkillGrowth()) return std::nullopt;
  auto row = (*all->SkillGrowth())[growthId];
  if (!row) return std::nullopt;
  // Levels outside 1 … 10 warn and give level1.
  return row->GetCharge(level);
}

std::optional<std::vector<BattleAdmiralVoice>> MasterBattleData::BattleStartVoices(int32_t admiralId) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->Admirals()) return std::nullopt;
  auto admiral = (*all->Admirals())[admiralId];
  // An unknown admiral gives nullopt, while a known one without start voices gives an empty list.
  if (!admiral) return std::nullopt;
  std::vector<BattleAdmiralVoice> voices;
  for (const auto& line : admiral->GetBattleStartVoiceList()) voices.push_back({line->FileName(), line->Text()});
  return voices;
}

std::optional<std::vector<BattleNormalBadge>> MasterBattleData::NormalBadges(int64_t userAdmiralId) const {
  auto user = _user ? _user() : nullptr;
  if (!user || !user->Admirals()) return std::nullopt;
  // Searches the user's own admirals by their 64-bit id, not the master table that
  // BattleStartVoices reads by a 32-bit id.
  for (const auto& admiral : user->Admirals()->Items()) {
    if (!admiral || admiral->Id() != userAdmiralId) continue;
    std::vector<BattleNormalBadge> badges;
    for (const auto& badge : admiral->NormalBadge())
      if (badge) badges.push_back({badge->Id(), badge->Level()});
    // The first match ends the search, even when its badge list is empty; nullopt is left for an
    // admiral the user does not have.
    return badges;
  }
  return std::nullopt;
}

std::string MasterBattleData::WeatherName(int32_t id) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->Weathers()) return {};
  auto row = (*all->Weathers())[static_cast<master::WeatherId>(id)];
  // The name is returned by value, so it stays usable after the tables are released.
  return row ? row->Name() : std::string();
}

std::string MasterBattleData::LandformName(int32_t id) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->Landforms()) return {};
  auto row = (*all->Landforms())[static_cast<master::LandformId>(id)];
  // An unknown id gives an empty name, just as a missing table does, so callers cannot tell the
  // two apart.
  return row ? row->Name() : std::string();
}

}  // namespace kavro::battle_system
