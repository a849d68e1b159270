// The game events of the analytics facade.
#include <algorithm>

#include "base/text.h"
#include "data/data_context.h"
#include "framework/analytics.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"
#include "kavro/types/user.msg.h"

namespace core {
namespace {

using kavro::api::types::RewardType;
using P = Analytics::Parameter;
using Params = std::vector<Analytics::Parameter>;

using kavro::data::DataContext;

// Event parameters hold only a number or a string, so a list travels as one bracketed text: ids
// 101, 102 and 103 become "[101,102,103]", and an empty list becomes "[]".
std::string ListText(const Analytics::IdList& ids) {
  std::vector<std::string> parts;
  parts.reserve(ids.size());
  for (std::int64_t id : ids) parts.push_back(std::to_string(id));
  return "[" + base::Join(",", parts) + "]";
}

// The name of the master row `id` of a keyed table of the store's master part; empty without one.
template <class TableOf>
std::string RowName(TableOf tableOf, std::int32_t id) {
  // A missing store, table or row ends in an empty name instead of a failure. The unit events that
  // ask for a name are still logged then, and their "id" parameter tells which row was meant.
  auto all = DataContext::Master();
  auto table = all ? tableOf(*all) : nullptr;
  auto row = table ? (*table)[id] : nullptr;
  return row ? row->Name() : "";
}

// Shared body of BattleWin and BattleLose, so both events carry the same eight parameters in the
// same order, after the three that the stage overload puts first. The number of continues goes out
// as text while the two indexes stay integers; changing either type changes what is reported under
// that key.
void BattleResult(std::string_view name, const Analytics::MasterStage& stage, const Analytics::IdList& admirals,
                  const Analytics::IdList& battlearks, const Analytics::IdList& admiralsLevel,
                  const Analytics::IdList& battlearksLevel, int flagshipIndex, int supportIndex,
                  const Analytics::IdList& turns, int continueCount) {
  Analytics::LogEvent(name, stage,
                      {P("admiral_ids", ListText(admirals)), P("battleark_ids", ListText(battlearks)),
                       P("admiral_levels", ListText(admiralsLevel)), P("battleark_levels", ListText(battlearksLevel)),
                       P("flagship_index", flagshipIndex), P("support_index", supportIndex),
                       P("turns", ListText(turns)), P("continue_count", std::to_string(continueCount))});
}

// The newest of the player's units whose master id is `masterId`.
template <class Unit, class TableOf, class MasterIdOf>
std::shared_ptr<const Unit> FindUnit(TableOf tableOf, std::int32_t masterId, MasterIdOf masterIdOf) {
  // The player's store is read at the moment of the call, so a granted unit has to be in it before
  // its reward is logged. No store, no table and no match all give null.
  auto all = DataContext::User();
  auto table = all ? tableOf(*all) : nullptr;
  if (!table) return nullptr;
  std::shared_ptr<const Unit> found;
  for (const auto& unit : table->Items()) {
    // The table is not assumed to be sorted, so the whole of it is scanned and the highest id
    // wins. With units 500 and 901 of master 7 and unit 900 of master 8, a search for 7 takes 500,
    // passes over 900 and ends on 901.
    if (unit && masterIdOf(*unit) == masterId && (!found || unit->Id() > found->Id())) found = unit;
  }
  return found;
}

}  // namespace

// The name comes from the master store through RowName, using the unit's master id. "id" is that
// master id, shared by all copies of the admiral, while "user_id" tells the player's own copy
// apart: unit 901 of master 7 gives id 7 and user_id 901.
void Analytics::LogEvent(std::string_view name, const UserAdmiral& unit, const std::vector<Parameter>& other) {
  LogEvent(name,
           {P("name", RowName([](const auto& all) { return all.Admirals(); }, unit.AdmiralId())), P("id", unit.AdmiralId()), P("user_id", unit.Id()),
            P("level", unit.Level())},
           other);
}

// Keeps the keys and their order equal to the admiral overload; only the table and the master id
// getter differ.
void Analytics::LogEvent(std::string_view name, const UserBattleark& unit, const std::vector<Parameter>& other) {
  LogEvent(name,
           {P("name", RowName([](const auto& all) { return all.Battlearks(); }, unit.BattlearkId())), P("id", unit.BattlearkId()),
            P("user_id", unit.Id()), P("level", unit.Level())},
           other);
}

// A stage is itself a master row, so its name is read from it directly and no store is needed.
void Analytics::LogEvent(std::string_view name, const MasterStage& stage, const std::vector<Parameter>& other) {
  LogEvent(name, {P("name", stage.Name()), P("id", stage.Id()), P("parent_id", stage.ParentId())}, other);
}

void Analytics::GetAdmiral(const UserAdmiral& unit, const std::string& from) {
  LogEvent("get_admiral", unit, {P("from", from)});
}
void Analytics::AdmiralLevelUp(const UserAdmiral& unit) { LogEvent("level_up_admiral", unit, {}); }
void Analytics::AdmiralBondsUp(const UserAdmiral& unit) {
  LogEvent("bonds_up_admiral", unit, {P("bonds_level", unit.BondsLevel())});
}
void Analytics::AdmiralEvolutionLevelUp(const UserAdmiral& unit) {
  LogEvent("evolution_admiral", unit, {P("evolve_stage", unit.EvolveStage())});
}
// The skill number is given twice, in the event name and under "no", and the level comes from the
// getter of that same skill. All three must agree here and in AdmiralSkill2.
void Analytics::AdmiralSkill1(const UserAdmiral& unit) {
  LogEvent("skill1_up_admiral", unit, {P("no", 1), P("skill_level", unit.Skill1Level())});
}
void Analytics::AdmiralSkill2(const UserAdmiral& unit) {
  LogEvent("skill2_up_admiral", unit, {P("no", 2), P("skill_level", unit.Skill2Level())});
}
void Analytics::AdmiralDismiss(const UserAdmiral& unit) { LogEvent("dismiss_admiral", unit, {}); }
void Analytics::GetBattleark(const UserBattleark& unit, const std::string& from) {
  LogEvent("get_battleark", unit, {P("from", from)});
}
void Analytics::BattlearkLevelUp(const UserBattleark& unit) { LogEvent("level_up_battleark", unit, {}); }
void Analytics::BattlearkEvolutionLevelUp(const UserBattleark& unit) {
  LogEvent("evolution_battleark", unit, {P("evolve_stage", unit.EvolveStage())});
}
void Analytics::BattlearkDismantle(const UserBattleark& unit) { LogEvent("dismantle_battleark", unit, {}); }

void Analytics::BattleStart(const MasterStage& stage) { LogEvent("battle_start", stage, {}); }

void Analytics::BattleWin(const MasterStage& stage, const IdList& admirals, const IdList& battlearks,
                          const IdList& admiralsLevel, const IdList& battlearksLevel, int flagshipIndex,
                          int supportIndex, const IdList& turns, int continueCount) {
  BattleResult("battle_win", stage, admirals, battlearks, admiralsLevel, battlearksLevel, flagshipIndex, supportIndex,
               turns, continueCount);
}

void Analytics::BattleLose(const MasterStage& stage, const IdList& admirals, const IdList& battlearks,
                           const IdList& admiralsLevel, const IdList& battlearksLevel, int flagshipIndex,
                           int supportIndex, const IdList& turns, int continueCount) {
  BattleResult("battle_lose", stage, admirals, battlearks, admiralsLevel, battlearksLevel, flagshipIndex, supportIndex,
               turns, continueCount);
}

void Analytics::BattleWave(const MasterStage& stage, int wave, int turn) {
  LogEvent("battle_wave", stage, {P("wave", wave), P("turn", turn)});
}
void Analytics::BattleContinue(const MasterStage& stage, int wave, int turn) {
  LogEvent("battle_continue", stage, {P("wave", wave), P("turn", turn)});
}
void Analytics::StoryStart(const MasterStage& stage) { LogEvent("story_start", stage, {}); }
void Analytics::StoryEnd(const MasterStage& stage) { LogEvent("story_end", stage, {}); }

// No paying item is passed in, so the currency is a fixed text and UseItem is not called: the draw
// shares the "gacha" event name with Gacha but logs no spending.
void Analytics::TutorialGacha(const kavro::api::types::master::GachaDetail& gacha) {
  LogEvent("gacha", {P("name", gacha.Name()), P("id", gacha.Id()), P("currency_name", "Tutorial"), P("amount", 10)});
  UpdateUserProperties();
}

void Analytics::Gacha(const kavro::api::types::master::GachaDetail& gacha, const MasterItem& item,
                      std::int64_t amount) {
  LogEvent("gacha",
           {P("name", gacha.Name()), P("id", gacha.Id()), P("currency_name", item.NotationName()), P("amount", amount)});
  // The cost is logged as an event of its own after the draw. A prism item turns into UseRavEzede
  // under the name "Gacha"; another item gives a use_item event.
  UseItem("Gacha", item, amount);
  UpdateUserProperties();
}

void Analytics::UseItem(const std::string& name, const MasterItem& item, std::int64_t amount) {
  // Prisms are reported as currency, and the return keeps the same cost from being logged a second
  // time as use_item. Only this branch uses `name`; use_item carries the item's own notation name.
  if (item.IsPrism()) {
    UseRavEzede(name, amount);
    return;
  }
  LogEvent("use_item", {P("name", item.NotationName()), P("id", item.Id()), P("amount", amount)});
}

void Analytics::Shipbuilding(const kavro::api::types::master::Shipbuilding& shipbuilding, int shipNo) {
  LogEvent("shipbuilding", {P("name", shipbuilding.Name()), P("id", shipbuilding.Id()), P("no", shipNo)});
}

void Analytics::Mission(const kavro::api::types::master::Mission& mission) {
  LogEvent("mission", {P("id", mission.Id()), P("name", mission.Name())});
}

void Analytics::Tarot(const kavro::api::types::user::TarotDrawStatus& status) {
  LogEvent("tarot", {P("no", status.No())});
  // The draw that completes the tarot gives two events: "tarot" with its number, then
  // "tarot_completed" without parameters.
  if (status.IsCompleted()) LogEvent("tarot_completed");
}

void Analytics::GetItem(const MasterItem& item, std::int64_t amount, const std::string& from) {
  // A zero or negative amount is no gain: nothing is logged and no user property is refreshed.
  if (amount < 1) return;
  if (item.IsPrism()) {
    GetRavEzede(amount, from);
    return;
  }
  LogEvent("get_item", {P("name", item.NotationName()), P("id", item.Id()), P("amount", amount), P("from", from)});
  // Gaining a crest or a point item also refreshes the user properties, once the event is logged.
  // Prisms have already returned above and do not reach this test.
  if (item.IsCrest() || item.IsPoint()) UpdateUserProperties();
}

// Resolves the id in the master store and hands over to the overload above. An id without a row
// logs nothing, and testing the amount first spares the lookup for empty rewards.
void Analytics::GetItem(std::int32_t itemId, std::int64_t amount, const std::string& from) {
  if (amount < 1) return;
  auto all = DataContext::Master();
  auto items = all ? all->Items() : nullptr;
  if (auto item = items ? (*items)[itemId] : nullptr) GetItem(*item, amount, from);
}

// The present is logged under its detail id ahead of its contents, so the events of its rewards
// follow it, marked with "Present" as their origin.
void Analytics::GetPresent(const kavro::api::types::user::Present& present) {
  LogEvent("present", {P("id", present.DetailId()), P("name", present.Name())});
  GetRewards(present.Reward(), "Present");
}

void Analytics::GetRewards(const std::vector<std::shared_ptr<kavro::api::types::Reward>>& rewards,
                           const std::string& from) {
  for (const auto& reward : rewards) {
    if (reward) GetReward(*reward, from);
  }
}

// The reward's id is read according to its type: an item id for items, a master id for units. The
// count matters for items only; a unit reward logs at most one event.
void Analytics::GetReward(const kavro::api::types::Reward& reward, const std::string& from) {
  switch (reward.Type()) {
    case RewardType::Item:
      GetItem(reward.Id(), reward.Count(), from);
      break;
    case RewardType::Admiral:
      // Without a unit of that master id the reward is passed over. The shared pointer keeps the
      // found unit alive while its event is built.
      if (auto unit = FindUnit<UserAdmiral>([](const auto& all) { return all.Admirals(); }, reward.Id(),
                                           [](const UserAdmiral& u) { return u.AdmiralId(); })) {
        GetAdmiral(*unit, from);
      }
      break;
    case RewardType::Battleark:
      if (auto unit =
              FindUnit<UserBattleark>([](const auto& all) { return all.Battlearks(); }, reward.Id(),
                                      [](const UserBattleark& u) { return u.BattlearkId(); })) {
        GetBattleark(*unit, from);
      }
      break;
    // Other reward types log nothing.
    default:
      break;
  }
}

}  // namespace core
