/*
 * Answers questions about a player's inventory: how many of an item are held and allowed, which
 * presents wait or were received, and what kind a present is. An entry can carry an item stack or
 * a present, and each method skips entries lacking the part it needs. Stacks and rewards hold just
 * an item id, so limits, types and codes come from the master table through FindMasterItem. Lists,
 * counts and sums are computed afresh on each call. The registration at the end exposes these
 * members to bindings.
 */
#include "data/user/inventory.h"

#include <algorithm>

#include "base/format.h"
#include "base/int32.h"
#include "data/data_context.h"
#include "data/master/master_lookup.h"
#include "data/member_registration.h"

namespace kavro::api::types::user {
namespace {

using Entries = std::vector<std::shared_ptr<Inventory>>;

std::shared_ptr<master::Item> FindMasterItem(int32_t itemId) {
  return data::master_lookup::FirstInTable([](const master::All& a) { return a.Items(); }, itemId);
}

// The first stack with the id wins: stacks of 5 and 9 for one item give 5, not 14. The raw pointer
// borrows from the entry, so use it before the inventory changes.
const Item* FirstStack(const Inventorys& inventorys, int32_t itemId) {
  for (const auto& e : inventorys.Items())
    if (e && e->Item() && e->Item()->ItemId() == itemId) return e->Item().get();
  return nullptr;
}

// Presents of detail type None appear neither as unreceived nor as received; the lists and the
// counts both rely on this test.
bool IsListedPresent(const Inventory& e) { return e.Present() && e.Present()->DetailType() != PresentDetailType::None; }

// The master item of a present's main reward when that reward is an item.
std::shared_ptr<master::Item> MainRewardItem(const Inventory& e) {
  if (!e.Present()) return nullptr;
  auto reward = e.Present()->MainReward();
  if (!reward || reward->Type() != RewardType::Item) return nullptr;
  return FindMasterItem(reward->Id());
}

// Seconds, then nanos: a count of nanoseconds would overflow for dates after 2262.
bool Later(const wkt::Timestamp& a, const wkt::Timestamp& b) {
  if (a.Seconds() != b.Seconds()) return a.Seconds() > b.Seconds();
  // Equal times give false, the strict ordering std::stable_sort requires of its comparator.
  return a.Nanos() > b.Nanos();
}

}  // namespace

std::shared_ptr<master::Item> MasterItemOf(const Item& item) { return FindMasterItem(item.ItemId()); }

std::shared_ptr<master::Item> MasterItemOf(const Inventory& entry) {
  return entry.Item() ? MasterItemOf(*entry.Item()) : nullptr;
}

// The proxy stores no counts. It reads the inventory at each call, so a changed stack shows at
// once, and an item not held gives 0.
int32_t Inventorys::ItemCount::operator[](int32_t itemId) const {
  const Item* stack = FirstStack(*_inventorys, itemId);
  return stack ? stack->Count() : 0;
}

int32_t Inventorys::ItemLimitCount::operator[](int32_t itemId) const {
  auto row = FindMasterItem(itemId);
  // A missing master row counts as a limit of 0, leaving just the stack's allowance: no row and
  // AddLimit 7 give 7, while a limit of 1000 and AddLimit 200 give 1200.
  const int32_t base = row ? row->Limit() : 0;
  const Item* stack = FirstStack(*_inventorys, itemId);
  return stack ? base::WrapAdd(base, stack->AddLimit()) : base;
}

// WrapAdd is used for sums of server values because plain signed overflow is undefined in C++.
int32_t Inventorys::RavEzede() const { return base::WrapAdd(RavEzedeFree(), RavEzedePayed()); }
// The zeros set a minimum width, not a maximum: 150 gives "000150" and 1234567 keeps its seven
// digits.
std::string Inventorys::RavEzedeDisplay() const { return base::Format(RavEzede(), "000000"); }
std::string Inventorys::AdmiralPointDisplay() const { return base::Format(AdmiralPoint(), "0000000"); }
std::string Inventorys::RudPointDisplay() const { return base::Format(RudPoint(), "0000000"); }
std::string Inventorys::NotificationCountDisplay() const { return base::Format(NotificationCount(), "00"); }

// This is the master limit alone. With a limit of 30 and a stack whose AddLimit is 10 it gives 30,
// whereas LimitCount()[82] gives 40.
int32_t Inventorys::MaxFastBuildingTicket() const {
  auto row = FindMasterItem(82);
  return row ? row->Limit() : 0;
}

// Unlike the single-item counters, this adds up every matching stack, also several of one id.
// Blueprints inside presents don't count, since those entries have no stack.
int32_t Inventorys::TotalBlueprint() const {
  int32_t total = 0;
  for (const auto& e : Items()) {
    if (!e || !e->Item()) continue;
    auto row = MasterItemOf(*e);
    if (row && row->IsBlueprint()) total = base::WrapAdd(total, e->Item()->Count());
  }
  return total;
}

std::shared_ptr<Inventory> Inventorys::GetInventory(int32_t itemId) const {
  for (const auto& e : Items())
    if (e && e->Item() && e->Item()->ItemId() == itemId) return e;
  return nullptr;
}

// Both keys must match on the same entry, and just the main reward is compared. A present with
// rewards 1 and 87 is found under 1 but not under 87.
std::shared_ptr<Inventory> Inventorys::GetUsePresentInventory(int32_t itemId, int64_t id) const {
  for (const auto& e : Items()) {
    if (!e || !e->Present() || e->Id() != id) continue;
    auto reward = e->Present()->MainReward();
    if (reward && reward->Id() == itemId) return e;
  }
  return nullptr;
}

Entries Inventorys::UnreceivedPresents() const {
  Entries out;
  for (const auto& e : Items())
    if (e && IsListedPresent(*e) && !e->Present()->ReceivedDate()) out.push_back(e);
  // Highest entry id first, whatever order the inventory has.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->Id() > b->Id(); });
  return out;
}

Entries Inventorys::AcceptableUnreceivedPresents() const {
  Entries out = UnreceivedPresents();
  // Works on the copy returned above, so the inventory is untouched and the remaining presents
  // keep their order.
  std::erase_if(out, [](const auto& e) { return e->IsUsePresent(); });
  return out;
}

Entries Inventorys::ReceivedPresents() const {
  Entries out;
  for (const auto& e : Items())
    if (e && IsListedPresent(*e) && e->Present()->ReceivedDate()) out.push_back(e);
  // Dereferencing both dates is fine here because the loop admits just entries that have one.
  // Latest receipt comes first, and equal times keep their inventory order.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return Later(*a->Present()->ReceivedDate(), *b->Present()->ReceivedDate());
  });
  return out;
}

// Repeats the filter of UnreceivedPresents to spare building and sorting a list; change the two
// together or the count and the list will disagree.
int32_t Inventorys::UnreceivedPresentsCount() const {
  int32_t n = 0;
  for (const auto& e : Items())
    if (e && IsListedPresent(*e) && !e->Present()->ReceivedDate()) ++n;
  return n;
}

// The condition must likewise stay equal to the one in ReceivedPresents.
int32_t Inventorys::ReceivedPresentsCount() const {
  int32_t n = 0;
  for (const auto& e : Items())
    if (e && IsListedPresent(*e) && e->Present()->ReceivedDate()) ++n;
  return n;
}

bool Inventory::IsUsePresent() const {
  // The empty case needs its own test: with no rewards the loop would never run and the result
  // would be true.
  if (!Present() || Present()->Reward().empty()) return false;
  for (const auto& reward : Present()->Reward()) {
    if (!reward || reward->Type() != RewardType::Item) return false;
    auto row = FindMasterItem(reward->Id());
    // One reward that is not an Instant item, or has no master row, disqualifies the whole
    // present. An Instant item together with a Normal one gives false.
    if (!row || row->Type() != master::ItemType::Instant) return false;
  }
  return true;
}

// Looks at the main reward alone, so a ticket in second place is not noticed. IsApRecover works
// the same way with another code.
bool Inventory::IsSpecialGachaTicket() const {
  auto row = MainRewardItem(*this);
  return row && row->Code() == "special_gacha_ticket";
}

bool Inventory::IsApRecover() const {
  auto row = MainRewardItem(*this);
  return row && row->Code() == "ap_recover";
}

}  // namespace kavro::api::types::user

namespace kavro::data::member_registration {

void RegisterInventoryMembers() {
  using I = user::Inventorys;
  // The two proxy types are registered with an indexer, which lets bindings subscript what Count
  // and LimitCount return.
  r::Register<I::ItemCount>("kavro.api.types.user.Inventorys.ItemCount")
      .Indexer([](const I::ItemCount& c, int32_t id) { return c[id]; });
  r::Register<I::ItemLimitCount>("kavro.api.types.user.Inventorys.ItemLimitCount")
      .Indexer([](const I::ItemLimitCount& c, int32_t id) { return c[id]; });
  r::Register<I>("kavro.api.types.user.Inventorys")
      .StaticField("SP_MATERIAL_RARE", &I::SP_MATERIAL_RARE)
      .StaticField("SP_MATERIAL_SP_RARE", &I::SP_MATERIAL_SP_RARE)
      .StaticField("TICKET_GACHA_01", &I::TICKET_GACHA_01)
      .StaticField("TICKET_GACHA_10", &I::TICKET_GACHA_10)
      .StaticField("USE_ITEM_ALL_AP_RECOVER", &I::USE_ITEM_ALL_AP_RECOVER)
      .StaticField("USE_ITEM_RATIO_AP_RECOVER", &I::USE_ITEM_RATIO_AP_RECOVER)
      .StaticField("USE_ITEM_FIXED_AP_RECOVER", &I::USE_ITEM_FIXED_AP_RECOVER)
      .Property("Count", &I::Count)
      .Property("LimitCount", &I::LimitCount)
      .Property("RavEzedeFree", &I::RavEzedeFree)
      .Property("RavEzedePayed", &I::RavEzedePayed)
      .Property("RavEzede", &I::RavEzede)
      .Property("AdmiralPoint", &I::AdmiralPoint)
      .Property("RudPoint", &I::RudPoint)
      .Property("FriendPoint", &I::FriendPoint)
      .Property("GreenCrest", &I::GreenCrest)
      .Property("BlueCrest", &I::BlueCrest)
      .Property("RedCrest", &I::RedCrest)
      .Property("FastBuildTicket", &I::FastBuildTicket)
      .Property("BuildingMaterialA", &I::BuildingMaterialA)
      .Property("BuildingMaterialB", &I::BuildingMaterialB)
      .Property("BuildingMaterialC", &I::BuildingMaterialC)
      .Property("BuildingMaterialD", &I::BuildingMaterialD)
      .Property("RavEzedeDisplay", &I::RavEzedeDisplay)
      .Property("AdmiralPointDisplay", &I::AdmiralPointDisplay)
      .Property("RudPointDisplay", &I::RudPointDisplay)
      .Property("MaxFastBuildingTicket", &I::MaxFastBuildingTicket)
      .Property("TotalBlueprint", &I::TotalBlueprint)
      .Method("GetInventory", &I::GetInventory)
      .Method("GetUsePresentInventory", &I::GetUsePresentInventory)
      .Property("UnreceivedPresents", &I::UnreceivedPresents)
      .Property("AcceptableUnreceivedPresents", &I::AcceptableUnreceivedPresents)
      .Property("ReceivedPresents", &I::ReceivedPresents)
      .Property("UnreceivedPresentsCount", &I::UnreceivedPresentsCount)
      .Property("ReceivedPresentsCount", &I::ReceivedPresentsCount)
      .Property("NotificationCount", &I::NotificationCount)
      .Property("NotificationCountDisplay", &I::NotificationCountDisplay);
  r::Register<user::Inventory>("kavro.api.types.user.Inventory")
      .Property("MasterItem", [](const user::Inventory& e) { return user::MasterItemOf(e); })
      .Property("IsUsePresent", &user::Inventory::IsUsePresent)
      .Property("IsSpecialGachaTicket", &user::Inventory::IsSpecialGachaTicket)
      .Property("IsApRecover", &user::Inventory::IsApRecover);
  r::Register<user::Item>("kavro.api.types.user.Item")
      .Property("Master", [](const user::Item& i) { return user::MasterItemOf(i); });
}

}  // namespace kavro::data::member_registration
