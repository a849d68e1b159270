/*
 * Derives display values from item and shop rows: item kinds from the detail id, the items that
 * have a name, a label for the shop type, and one list of shop rows per type. The list getters go
 * through CachedList, which filters and sorts the table on first use and then returns the stored
 * list, so the rows must be in place before the first call. The registration function binds the
 * members to names under their message types.
 */
#include <algorithm>
#include <array>

#include "data/member_registration.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types::master {
namespace {

bool DetailIn(const Item& item, std::initializer_list<ItemDetail> details) {
  return std::find(details.begin(), details.end(), item.DetailId()) != details.end();
}

// Goods count of a shop row: its first item's count, 0 without one.
int32_t GoodsCount(const Shop& shop) {
  // A null first entry also gives 0, even when later entries have counts.
  return !shop.Item().empty() && shop.Item().front() ? shop.Item().front()->Count() : 0;
}

}  // namespace

bool Item::IsPrism() const { return DetailIn(*this, {ItemDetail::RavEzede1, ItemDetail::RavEzede2}); }
bool Item::IsPoint() const {
  return DetailIn(*this, {ItemDetail::AdmiralPoint, ItemDetail::RudPoint, ItemDetail::FriendPoint});
}
bool Item::IsCrest() const { return DetailIn(*this, {ItemDetail::GreenCrest, ItemDetail::BlueCrest, ItemDetail::RedCrest}); }
bool Item::IsBlueprint() const { return DetailId() == ItemDetail::Blueprint; }

std::vector<std::shared_ptr<Item>> Items::DisplayItems() const {
  std::vector<std::shared_ptr<Item>> out;
  // Table order is kept. Only an empty name hides a row; a name of one space still shows.
  for (const auto& item : Items_())
    if (item && !item->Name().empty()) out.push_back(item);
  return out;
}

// Returns a reference, so the labels and the empty fallback are statics that outlive the row.
const std::string& Shop::ItemTypeNameDisplay() const {
  static const std::array<std::string, 14> kLabels = {
      "アドミラル強化素材", "アドミラル進化素材", "スキル強化素材", "バトルアーク強化素材", "バトルアーク進化素材",
      "造船時間短縮チケット 1h", "ADP", "AKP", "AP回復", "アドミラル保有枠拡張", "バトルアーク保有枠拡張",
      "フレンド上限拡張", "資材所上限拡張", "設計図上限拡張"};
  static const std::string kNone;
  const int32_t t = static_cast<int32_t>(Type());
  // Types count from 1 and the array from 0: type 7 reads kLabels[6], "ADP". Types such as 0 or 15
  // give the empty string.
  return t >= 1 && t <= 14 ? kLabels[t - 1] : kNone;
}

// The result refers to the list held by cache. An empty list is stored as well, so a type without
// rows is not searched again.
const Shops::ShopList& Shops::CachedList(std::shared_ptr<ShopList>& cache, ShopType type) const {
  if (cache) return *cache;
  auto list = std::make_shared<ShopList>();
  for (const auto& row : Items())
    if (row && row->Type() == type) list->push_back(row);
  // Null rows were filtered out above, so the comparison may dereference. Stable sorting keeps
  // table order for equal counts: 100, 100, 500 becomes 500, then the two 100s as they stood.
  std::stable_sort(list->begin(), list->end(),
                   [](const auto& a, const auto& b) { return GoodsCount(*a) > GoodsCount(*b); });
  cache = std::move(list);
  return *cache;
}

// Each getter needs its own cache member for its own type. Two getters sharing one would both
// return whichever list was built first.
const Shops::ShopList& Shops::AdmiralPointList() const { return CachedList(_admiralPointList, ShopType::Adp); }
const Shops::ShopList& Shops::RudPointList() const { return CachedList(_rudPointList, ShopType::Akp); }
const Shops::ShopList& Shops::AdmiralPowerupList() const {
  return CachedList(_admiralPowerupList, ShopType::AdmiralPowerup);
}
const Shops::ShopList& Shops::AdmiralEvolveList() const { return CachedList(_admiralEvolveList, ShopType::AdmiralEvolve); }
const Shops::ShopList& Shops::SkillPowerupList() const { return CachedList(_skillPowerupList, ShopType::SkillPowerup); }
const Shops::ShopList& Shops::BattlearkPowerupList() const {
  return CachedList(_battlearkPowerupList, ShopType::BattlearkPowerup);
}
const Shops::ShopList& Shops::BattlearkEvolveList() const {
  return CachedList(_battlearkEvolveList, ShopType::BattlearkEvolve);
}

}  // namespace kavro::api::types::master

namespace kavro::data::member_registration {

// The strings are independent of the C++ names, so renaming a method here does not rename its
// registered property.
void RegisterShopMembers() {
  using I = master::Item;
  r::Register<I>("kavro.api.types.master.Item")
      .Property("IsPrism", &I::IsPrism)
      .Property("IsPoint", &I::IsPoint)
      .Property("IsCrest", &I::IsCrest)
      .Property("IsBlueprint", &I::IsBlueprint);
  r::Register<master::Items>("kavro.api.types.master.Items")
      .Property("DisplayItems", &master::Items::DisplayItems);
  r::Register<master::Shop>("kavro.api.types.master.Shop")
      .Property("ItemTypeNameDisplay", &master::Shop::ItemTypeNameDisplay);
  using H = master::Shops;
  r::Register<H>("kavro.api.types.master.Shops")
      .Property("AdmiralPointList", &H::AdmiralPointList)
      .Property("RudPointList", &H::RudPointList)
      .Property("AdmiralPowerupList", &H::AdmiralPowerupList)
      .Property("AdmiralEvolveList", &H::AdmiralEvolveList)
      .Property("SkillPowerupList", &H::SkillPowerupList)
      .Property("BattlearkPowerupList", &H::BattlearkPowerupList)
      .Property("BattlearkEvolveList", &H::BattlearkEvolveList);
}

}  // namespace kavro::data::member_registration
