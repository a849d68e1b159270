/*
 * Answers the battle's master data queries from whatever table set the source returns at that
 * moment. Tables are fetched anew on each call, so a replaced set takes effect at the next read. A
 * missing source, table or row is an ordinary case and ends in a default, an empty optional or an
 * empty string.
 */
#include "battle/engine/master_battle_data.h"

namespace kavro::battle_system {

namespace master = api::types::master;

const master::Setting* MasterBattleData::CurrentSetting() const {
  // Storing the set in _current keeps the tables alive behind the raw pointer returned here. That
  // pointer is good only until the next call, which may release the set.
  _current = _source ? _source() : nullptr;
  return _current && _current->Setting() ? _current->Setting().get() : nullptr;
}

// Without a Setting table every tunable reads its default.
#define KAVRO_BATTLE_TUNABLE(Name)                  \
  int32_t MasterBattleData::Name() const {          \
    const master::Setting* s = CurrentSetting();    \
    return s ? s->Name() : IBattleMaster::Name();   \
  }
// Each getter fetches the tables for itself, so two calls in a row can read different sets if a
// sync falls between them.
KAVRO_BATTLE_TUNABLE(BattleBaseHitRate)
KAVRO_BATTLE_TUNABLE(BattleCriticalRate)
KAVRO_BATTLE_TUNABLE(BattleCriticalLukRate)
KAVRO_BATTLE_TUNABLE(BattleCriticalDamageRate)
KAVRO_BATTLE_TUNABLE(BattleResistRate)
KAVRO_BATTLE_TUNABLE(BattleWeakRate)
KAVRO_BATTLE_TUNABLE(BattleAttributeRate)
KAVRO_BATTLE_TUNABLE(BattleMinimumDamage)
#undef KAVRO_BATTLE_TUNABLE

BattleRates MasterBattleData::ReadRates() const {
  // One fetch serves all the rates, so they come from the same set of tables.
  const master::Setting* s = CurrentSetting();
  if (!s) return IBattleMaster::ReadRates();
  BattleRates r;
  r.BaseHitRate = s->BattleBaseHitRate();
  r.CriticalRate = s->BattleCriticalRate();
  r.CriticalLukRate = s->BattleCriticalLukRate();
  r.CriticalDamageRate = s->BattleCriticalDamageRate();
  r.ResistRate = s->BattleResistRate();
  r.WeakRate = s->BattleWeakRate();
  r.AttributeRate = s->BattleAttributeRate();
  r.MinimumDamage = s->BattleMinimumDamage();
  return r;
}

std::optional<IBattleMaster::SkillText> MasterBattleData::FindSkill(int32_t skillId) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->SkillRelations()) return std::nullopt;
  auto row = (*all->SkillRelations())[skillId];
  if (!row) return std::nullopt;
  return SkillText{row->Name(), row->Description()};
}

// BattleSkill passes its skillCharge as growthId and turns an empty result into a charge of 0.
std::optional<int32_t> MasterBattleData::SkillGrowthCharge(int32_t growthId, int32_t level) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->SkillGrowth()) return std::nullopt;
  auto row = (*all->SkillGrowth())[growthId];
  if (!row) return std::nullopt;
  // Levels 0 and 11 both end in the Level1 column, so a level out of range still yields a charge.
  switch (level) {
    case 2: return row->Level2();
    case 3: return row->Level3();
    case 4: return row->Level4();
    case 5: return row->Level5();
    case 6: return row->Level6();
    case 7: return row->Level7();
    case 8: return row->Level8();
    case 9: return row->Level9();
    case 10: return row->Level10();
    default: return row->Level1();  // level 1, and the fallback for levels outside 1 … 10
  }
}

std::optional<std::vector<BattleAdmiralVoice>> MasterBattleData::BattleStartVoices(int32_t admiralId) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->Admirals()) return std::nullopt;
  auto admiral = (*all->Admirals())[admiralId];
  // An unknown admiral gives nullopt, while a known one without start lines gives an empty list.
  // BattleUnitStatus caches the second but retries the first.
  if (!admiral) return std::nullopt;
  std::vector<BattleAdmiralVoice> voices;
  for (const auto& line : admiral->GetBattleStartVoiceList()) voices.push_back({line->FileName(), line->Text()});
  return voices;
}

std::string MasterBattleData::WeatherName(int32_t id) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->Weathers()) return {};
  // The id is cast without a range check; one that has no row gives an empty name.
  auto row = (*all->Weathers())[static_cast<master::WeatherId>(id)];
  return row ? row->Name() : std::string();
}

std::string MasterBattleData::LandformName(int32_t id) const {
  auto all = _source ? _source() : nullptr;
  if (!all || !all->Landforms()) return {};
  auto row = (*all->Landforms())[static_cast<master::LandformId>(id)];
  return row ? row->Name() : std::string();
}

}  // namespace kavro::battle_system
