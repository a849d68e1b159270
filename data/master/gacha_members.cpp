/*
 * Builds the odds table shown for a gacha, picks and orders the gachas open to the player, and
 * finds the inventory entries that can pay a cost. The odds go from the chosen draw variant to a
 * share per kind, then to shares per rarity, and from those to the rarity, pickup and unit lists.
 * Gacha keeps the finished table, while the gacha list and the inventory lookups read the current
 * context on each call.
 */
#include <algorithm>

#include "base/culture_compare.h"
#include "base/log.h"
#include "data/data_context.h"
#include "data/master/gacha_cost.h"
#include "data/master/master_lookup.h"
#include "data/master/master_time.h"
#include "data/master/probability_display.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

// The odds shown for a gacha: the ten draw's first set when it has one, else the single draw's.
std::shared_ptr<GachaProbability> ShownOdds(const Gacha& g) {
  // The single draw is used only when the ten draw is absent or has no sets. A ten draw whose
  // first set is null gives no odds and does not fall back.
  const auto& variant = (g.Detail10() && !g.Detail10()->Item().empty()) ? g.Detail10() : g.Detail1();
  if (!variant || variant->Item().empty() || !variant->Item().front()) return nullptr;
  return variant->Item().front()->Probability();
}

// The share index is the rarity, and everything up to 3 is merged into the first row. Rarity 6 is
// added to the rarity 5 row, whose caption mentions it only when its share is not zero: shares of
// 0.02 and 0.01 show as one "RARITY 6-5" row of 0.03.
ProbabilityDisplayList RarityRows(const odds::RarityShares& s, const char* firstCaption) {
  ProbabilityDisplayList rows;
  rows.push_back(std::make_shared<ProbabilityDisplay>(firstCaption, s[0] + s[1] + s[2] + s[3]));
  rows.push_back(std::make_shared<ProbabilityDisplay>("RARITY 4", s[4]));
  rows.push_back(std::make_shared<ProbabilityDisplay>(s[6] == 0 ? "RARITY 5" : "RARITY 6-5", s[5] + s[6]));
  return rows;
}

std::shared_ptr<ProbabilityDisplayTable> BuildTable(const Gacha& g) {
  // An empty record stands in when there are no odds, so a table is still returned after the error
  // is logged and callers never get null.
  static const GachaProbability kNone;
  auto shown = ShownOdds(g);
  if (!shown) data::DataContext::LogError("gacha " + std::to_string(g.Id()) + " has no odds to show");
  const GachaProbability& p = shown ? *shown : kNone;

  auto table = std::make_shared<ProbabilityDisplayTable>();
  // Widened to 64 bits before adding, so two large weights cannot overflow a 32-bit sum.
  const int64_t kinds = static_cast<int64_t>(p.AdmiralProbability()) + p.BattlearkProbability();
  const double sA = odds::Share(p.AdmiralProbability(), kinds, "gacha kind");
  // Dividing 0 by 0 would give NaN and spread through the rows below, hence the check. Weights of
  // 30 and 70 give 0.7 here.
  const double sB = kinds == 0 ? 0.0 : p.BattlearkProbability() / static_cast<double>(kinds);
  odds::RarityShares admiral = odds::RecordShares(sA, p.Admiral());
  odds::RarityShares battleark = odds::RecordShares(sB, p.Battleark());
  table->AdmiralRarity = RarityRows(admiral, "RARITY 3");
  table->BattlearkRarity = RarityRows(battleark, "RARITY 3-1");
  table->AdmiralPickup = odds::PickupRows<Admiral>(p.Admiral(), admiral, data::master_lookup::AdmiralById, "ピックアップ アドミラルが存在しません：");
  table->BattlearkPickup =
      odds::PickupRows<Battleark>(p.Battleark(), battleark, data::master_lookup::BattlearkById, "ピックアップ バトルアークが存在しません：");
  // The unit lists use the same rarity shares as the rarity rows, so both must be computed first.
  table->Admirals = odds::UnitGroups<Admiral>(p.Admiral(), admiral, data::master_lookup::AdmiralById,
                                              "アドミラル確率一覧と重みの数が一致していません", "アドミラルが存在しません：");
  table->Battlearks = odds::UnitGroups<Battleark>(p.Battleark(), battleark, data::master_lookup::BattlearkById,
                                                  "バトルアーク確率一覧と重みの数が一致していません",
                                                  "バトルアークが存在しません：");
  return table;
}

}  // namespace

// Built on the first call and kept, so later changes to the draw details do not show and missing
// odds are logged only by the building call. The reference is to the member and must not outlive
// the gacha.
const std::shared_ptr<ProbabilityDisplayTable>& Gacha::ProbabilityTable() const {
  if (!_probabilityTable) _probabilityTable = BuildTable(*this);
  return _probabilityTable;
}

// Looks at the period alone. A hidden or unpublished gacha can be held and still be missing from
// the public list.
bool Gacha::IsHeld() const { return data::WithinPeriod(StartDate(), EndDate()); }

std::vector<std::shared_ptr<Gacha>> Gachas::GetSortedPublicGachas(int32_t gachaId) const {
  std::vector<std::shared_ptr<Gacha>> list;
  for (const auto& g : Items()) {
    if (g && g->Active() == ActiveStatus::Publish && g->Hidden() == HiddenStatus::Visible &&
        data::WithinPeriod(g->StartDate(), g->EndDate()))
      list.push_back(g);
  }
  const std::string culture = data::DataContext::Culture();
  ::base::CultureLess less{culture};
  // Sorting is stable, so gachas whose codes compare equal keep their table order.
  std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return less(a->Code(), b->Code()); });
  // Brings the requested gacha to the front and moves those before it to the end, so the cyclic
  // order survives: A, B, C with C requested becomes C, A, B. An id that was filtered out is not
  // found.
  auto first = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g->Id() == gachaId; });
  // No match takes every row aside and appends it again: the order stays.
  if (first != list.end()) std::rotate(list.begin(), first, list.end());
  return list;
}

// Null also when no player data or no inventory is loaded, so callers cannot tell that from an
// item the player lacks.
std::shared_ptr<user::Inventory> UseCost(const GachaCost& cost) {
  auto all = data::DataContext::User();
  return all && all->Inventory() ? all->Inventory()->GetInventory(cost.Type()) : nullptr;
}

std::shared_ptr<user::Inventory> UsePresentCost(const GachaCost& cost, int64_t id) {
  auto all = data::DataContext::User();
  return all && all->Inventory() ? all->Inventory()->GetUsePresentInventory(cost.Type(), id) : nullptr;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

void RegisterGachaMembers() {
  r::Register<master::Gacha>("kavro.api.types.master.Gacha")
      .Property("ProbabilityTable", &master::Gacha::ProbabilityTable)
      .Property("IsHeld", &master::Gacha::IsHeld);
  r::Register<master::Gachas>("kavro.api.types.master.Gachas")
      .Method("GetSortedPublicGachas", &master::Gachas::GetSortedPublicGachas);
  // The cost lookups are free functions, so lambdas wrap them to be reached like members of the
  // cost.
  r::Register<master::GachaCost>("kavro.api.types.master.GachaCost")
      .Property("UseCost", [](const master::GachaCost& c) { return master::UseCost(c); })
      .Method("UsePresentCost", [](const master::GachaCost& c, int64_t id) { return master::UsePresentCost(c, id); });

}

}  // namespace kavro::data::member_registration
