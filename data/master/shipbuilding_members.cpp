/*
 * Works out costs, odds and public lists for shipbuildings, and owned counts and build times for
 * blueprints. The odds table is computed on first use and kept in the shipbuilding, with the
 * templates of the odds namespace doing the arithmetic. The public lists are built anew on each
 * call from publish status and period, then sorted by start date within a type. Blueprints join
 * master rows with the inventory of the current user. The last function publishes these members
 * under string names.
 */
#include <algorithm>
#include <cstdlib>

#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/master/master_time.h"
#include "data/master/probability_display.h"
#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

// The first cost entry for the item wins; later entries with the same id are not added. 0 means
// that the item is not part of the cost.
int32_t CountOf(const std::vector<std::shared_ptr<GachaCost>>& costs, int32_t itemId) {
  for (const auto& c : costs)
    if (c && c->Type() == itemId) return c->Count();
  return 0;
}

int32_t FirstCount(const std::vector<std::shared_ptr<GachaCost>>& costs) {
  // A null first entry gives 0, and the entries after it are not tried.
  return !costs.empty() && costs.front() ? costs.front()->Count() : 0;
}

// Status and period must both allow it. The period is tested on each call, so a list taken earlier
// can go out of date.
bool IsPublic(const Shipbuilding& s) {
  return s.Active() == ActiveStatus::Publish && data::WithinPeriod(s.StartDate(), s.EndDate());
}

int64_t StartTicks(const Shipbuilding& s) {
  auto start = data::Instant(s.StartDate());
  // A start date that gives no instant counts as 0, which puts the row behind those with a
  // positive start when sorting newest first.
  return start ? start->Ticks() : 0;
}

// Band rows from the highest rarity down to 1, each at least 0.000001.
ProbabilityDisplayList BandRows(const odds::RarityShares& band) {
  ProbabilityDisplayList rows;
  // band is indexed by the rarity itself, so index 0 is never shown.
  for (int n = 6; n >= 1; --n)
    if (band[n] >= 0.000001) rows.push_back(std::make_shared<ProbabilityDisplay>("RARITY " + std::to_string(n), band[n]));
  return rows;
}

}  // namespace

int32_t Shipbuilding::CostCount::operator[](int32_t itemId) const { return CountOf(_shipBuilding->NormalCost(), itemId); }

int32_t Shipbuilding::SpMaterialRareItemCost() const { return FirstCount(Rarity3Cost()); }
int32_t Shipbuilding::SpMaterialSpRareItemCost() const { return FirstCount(Rarity4Cost()); }

// Later calls return the same table object, so odds are not recalculated after the first call.
const std::shared_ptr<ProbabilityDisplayTable>& Shipbuilding::ProbabilityTable() const {
  if (_probabilityTable) return _probabilityTable;
  // Cached before it is filled; the lists are built aside and moved in at the end, so the
  // cached table is never left half filled.
  _probabilityTable = std::make_shared<ProbabilityDisplayTable>();
  // Both friend kinds keep the empty table, and since it is already cached they leave through the
  // first line next time.
  if (isFriendDefault() || isFriend()) return _probabilityTable;
  // records below is a reference, so the empty list used when NormalList is null must outlive that
  // statement; being static, it does.
  static const ShipbuildingProbability kNone;
  if (!NormalList()) data::DataContext::LogError("shipbuilding " + std::to_string(Id()) + " has no normal_list");
  const odds::Records& records = (NormalList() ? *NormalList() : kNone).Battleark();
  // The total of 1.0 makes the shares fractions, not percentages.
  odds::RarityShares band = odds::RecordShares(1.0, records);
  // The order of the next three steps matters. The rarity rows need the full bands, PickupRows
  // then lowers band, and UnitGroups divides the rest. With a band of 0.2 and one pickup of 25000,
  // the rarity row shows 0.2, the pickup 0.05, and the other units split 0.15.
  ProbabilityDisplayList rarity = BandRows(band);
  ProbabilityDisplayList pickup = odds::PickupRows<Battleark>(records, band, data::master_lookup::BattlearkById,
                                                              "ピックアップ バトルアークが存在しません：");
  std::vector<ProbabilityDisplayList> units =
      odds::UnitGroups<Battleark>(records, band, data::master_lookup::BattlearkById,
                                  "バトルアーク確率一覧と重みの数が一致していません", "バトルアークが存在しません：");
  _probabilityTable->BattlearkRarity = std::move(rarity);
  _probabilityTable->BattlearkPickup = std::move(pickup);
  _probabilityTable->Battlearks = std::move(units);
  return _probabilityTable;
}

// Keeps the order of the master rows, unlike the Sorted lists.
Shipbuildings::ShipbuildingList Shipbuildings::PublicShipbuildings() const {
  ShipbuildingList list;
  for (const auto& row : Items())
    if (row && IsPublic(*row)) list.push_back(row);
  return list;
}

Shipbuildings::ShipbuildingList Shipbuildings::SortedPublicOfType(ShipbuildingType type) const {
  ShipbuildingList list;
  for (const auto& row : Items())
    if (row && row->Type() == type && IsPublic(*row)) list.push_back(row);
  // The newest start comes first. The sort is stable, so rows with equal starts stay in master
  // order and the list does not shuffle between calls.
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& a, const auto& b) { return StartTicks(*a) > StartTicks(*b); });
  return list;
}

Shipbuildings::ShipbuildingList Shipbuildings::SortedPublicFriendShipbuildings() const {
  return SortedPublicOfType(ShipbuildingType::Friend);
}
Shipbuildings::ShipbuildingList Shipbuildings::SortedPubliciFriendDefaultShipbuildings() const {
  return SortedPublicOfType(ShipbuildingType::FriendDefault);
}
Shipbuildings::ShipbuildingList Shipbuildings::SortedPublicPickupShipbuildings() const {
  return SortedPublicOfType(ShipbuildingType::Pickup);
}
Shipbuildings::ShipbuildingList Shipbuildings::SortedPublicNormalShipbuildings() const {
  return SortedPublicOfType(ShipbuildingType::Normal);
}

// Default friend shipbuildings appear only when no friend one is public. Pickup rows and then
// normal rows follow, so the start date orders rows inside a type but not across types. Other
// types are left out.
Shipbuildings::ShipbuildingList Shipbuildings::SortedPublicShipbuildings() const {
  ShipbuildingList list = SortedPublicFriendShipbuildings();
  if (list.empty()) list = SortedPubliciFriendDefaultShipbuildings();
  for (auto group : {SortedPublicPickupShipbuildings(), SortedPublicNormalShipbuildings()})
    list.insert(list.end(), group.begin(), group.end());
  return list;
}

int32_t Blueprint::CostCount::operator[](int32_t itemId) const { return CountOf(_blueprint->Cost(), itemId); }

std::shared_ptr<Battleark> Blueprint::MasterBattleark() const {
  return data::master_lookup::BattlearkById(BattlearkId());
}

// Counts how many of the blueprint's item the current user holds; with no user or no inventory
// loaded it is 0, not an error.
int32_t Blueprint::ItemCount() const {
  auto all = data::DataContext::User();
  return all && all->Inventory() ? all->Inventory()->Count()[ItemId()] : 0;
}

// Formats the battleark's minutes as hours, minutes and fixed zero seconds. Hours do not roll over
// into days: 1505 minutes give "25:05:00". Without a battleark row the text is empty.
std::string Blueprint::Time() const {
  auto battleark = MasterBattleark();
  if (!battleark) return {};
  const int64_t minutes = battleark->MaxShipbuildingDate();
  // Negating in unsigned arithmetic stays defined even for the smallest int64, where a signed
  // negation would overflow. The sign is put back as text, so -5 gives "-0:05:00".
  const uint64_t magnitude = minutes < 0 ? 0 - static_cast<uint64_t>(minutes) : static_cast<uint64_t>(minutes);
  std::string out = minutes < 0 ? "-" : "";
  out += std::to_string(magnitude / 60);
  out += magnitude % 60 < 10 ? ":0" : ":";
  out += std::to_string(magnitude % 60);
  out += ":00";
  return out;
}

// Returns the rows themselves, not a yes or no: those whose item the user holds at least one of,
// in master order.
std::vector<std::shared_ptr<Blueprint>> Blueprints::HasBlueprintList() const {
  std::vector<std::shared_ptr<Blueprint>> list;
  for (const auto& row : Items())
    if (row && row->ItemCount() > 0) list.push_back(row);
  return list;
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// The strings are the public names, so the odd spelling in SortedPubliciFriendDefaultShipbuildings
// has to match whatever looks it up.
void RegisterShipbuildingMembers() {
  using S = master::Shipbuilding;
  auto recipe = r::Register<S>("kavro.api.types.master.Shipbuilding");
  recipe.Property("isNormal", &S::isNormal)
      .Property("isFriendDefault", &S::isFriendDefault)
      .Property("isFriend", &S::isFriend)
      .Property("isPickup", &S::isPickup)
      .Property("isTutorial", &S::isTutorial)
      .Property("SpMaterialRareItemCost", &S::SpMaterialRareItemCost)
      .Property("SpMaterialSpRareItemCost", &S::SpMaterialSpRareItemCost)
      .Property("ProbabilityTable", &S::ProbabilityTable);
  // ItemCostCount hands out a CostCount, whose own registration below supplies the lookup by item
  // id. Blueprint follows the same pattern with its own CostCount type.
  AddView(recipe, "ItemCostCount", [](const S& s) { return s.ItemCostCount(); });
  r::Register<S::CostCount>("kavro.api.types.master.Shipbuilding.CostCount")
      .Indexer([](const S::CostCount& c, int32_t itemId) { return c[itemId]; });
  using L = master::Shipbuildings;
  r::Register<L>("kavro.api.types.master.Shipbuildings")
      .Property("PublicShipbuildings", &L::PublicShipbuildings)
      .Property("SortedPublicFriendShipbuildings", &L::SortedPublicFriendShipbuildings)
      .Property("SortedPubliciFriendDefaultShipbuildings", &L::SortedPubliciFriendDefaultShipbuildings)
      .Property("SortedPublicPickupShipbuildings", &L::SortedPublicPickupShipbuildings)
      .Property("SortedPublicNormalShipbuildings", &L::SortedPublicNormalShipbuildings)
      .Property("SortedPublicShipbuildings", &L::SortedPublicShipbuildings);
  using B = master::Blueprint;
  auto blueprint = r::Register<B>("kavro.api.types.master.Blueprint");
  blueprint.Property("MasterBattleark", &B::MasterBattleark)
      .Property("ItemCount", &B::ItemCount)
      .Property("Time", &B::Time);
  AddView(blueprint, "ItemCostCount", [](const B& b) { return b.ItemCostCount(); });
  r::Register<B::CostCount>("kavro.api.types.master.Blueprint.CostCount")
      .Indexer([](const B::CostCount& c, int32_t itemId) { return c[itemId]; });
  r::Register<master::Blueprints>("kavro.api.types.master.Blueprints")
      .Property("HasBlueprintList", &master::Blueprints::HasBlueprintList);
}

}  // namespace kavro::data::member_registration
