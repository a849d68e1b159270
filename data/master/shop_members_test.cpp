/*
 * Checks the kind tests and display filter of items, the shop type labels, and the shop lists per
 * type with their sorting and caching. Rows are built in memory and no data context is installed,
 * since these members read only their own row or table.
 */
#include <gtest/gtest.h>

#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types::master {
namespace {

TEST(ItemTest, KindTests) {
  struct Case {
    // Raw numbers cast to the enum, so the test also pins the numeric values behind the kinds,
    // including the gaps at 3, 4 and 8.
    int32_t detail;
    bool prism, point, crest, blueprint;
  } cases[] = {
      {0, false, false, false, false},  {1, true, false, false, false},  {2, true, false, false, false},
      {3, false, false, false, false},  {4, false, false, false, false}, {5, false, true, false, false},
      {6, false, true, false, false},   {7, false, true, false, false},  {8, false, false, false, false},
      {9, false, false, true, false},   {10, false, false, true, false}, {11, false, false, true, false},
      {20, false, false, false, true},  {99, false, false, false, false},
  };
  for (const auto& c : cases) {
    Item item;
    item.SetDetailId(static_cast<ItemDetail>(c.detail));
    EXPECT_EQ(item.IsPrism(), c.prism) << c.detail;
    EXPECT_EQ(item.IsPoint(), c.point) << c.detail;
    EXPECT_EQ(item.IsCrest(), c.crest) << c.detail;
    EXPECT_EQ(item.IsBlueprint(), c.blueprint) << c.detail;
  }
}

TEST(ItemTest, DisplayItemsKeepNamedRowsInOrder) {
  Items items;
  // The single space tells an empty name from a blank one: only the empty ones are dropped.
  for (const char* name : {"", "b", " ", "", "a"}) {
    auto i = std::make_shared<Item>();
    i->SetName(name);
    items.Items_().push_back(i);
  }
  auto shown = items.DisplayItems();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0]->Name(), "b");
  EXPECT_EQ(shown[1]->Name(), " ");
  EXPECT_EQ(shown[2]->Name(), "a");
}

TEST(ShopTest, ItemTypeNameDisplay) {
  struct Case {
    // Covers both ends of the label range, 1 and 14, and the first values outside it.
    int32_t type;
    const char* label;
  } cases[] = {{-1, ""},   {0, ""},      {1, "アドミラル強化素材"}, {6, "造船時間短縮チケット 1h"},
               {7, "ADP"}, {8, "AKP"},   {14, "設計図上限拡張"},    {15, ""}};
  for (const auto& c : cases) {
    Shop s;
    s.SetType(static_cast<ShopType>(c.type));
    EXPECT_EQ(s.ItemTypeNameDisplay(), c.label) << c.type;
  }
}

// Without goods the item list stays empty, which is a different path from a first item with count
// 0.
std::shared_ptr<Shop> Row(int32_t id, ShopType type, std::optional<int32_t> goods) {
  auto s = std::make_shared<Shop>();
  s->SetId(id);
  s->SetType(type);
  if (goods) {
    auto r = std::make_shared<Reward>();
    r->SetCount(*goods);
    s->Item().push_back(r);
  }
  return s;
}

std::vector<int32_t> Ids(const Shops::ShopList& list) {
  std::vector<int32_t> out;
  for (const auto& s : list) out.push_back(s->Id());
  return out;
}

TEST(ShopTest, ListsPerTypeSortedStablyAndCached) {
  Shops shops;
  shops.Items() = {Row(1, ShopType::Adp, 100), Row(2, ShopType::Akp, 5), Row(3, ShopType::Adp, 100),
                   Row(4, ShopType::Adp, 500), Row(5, ShopType::Adp, std::nullopt), Row(6, ShopType::AdmiralPowerup, 1),
                   Row(7, ShopType::BattlearkEvolve, 2), Row(8, ShopType::BattlearkEvolve, 3)};
  // 500 leads, 1 and 3 tie at 100 and keep table order, and 5 sorts last because a row without
  // items counts as 0.
  EXPECT_EQ(Ids(shops.AdmiralPointList()), (std::vector<int32_t>{4, 1, 3, 5}));
  EXPECT_EQ(Ids(shops.RudPointList()), (std::vector<int32_t>{2}));
  EXPECT_EQ(Ids(shops.AdmiralPowerupList()), (std::vector<int32_t>{6}));
  EXPECT_EQ(Ids(shops.BattlearkEvolveList()), (std::vector<int32_t>{8, 7}));
  EXPECT_TRUE(shops.AdmiralEvolveList().empty());
  EXPECT_TRUE(shops.SkillPowerupList().empty());
  EXPECT_TRUE(shops.BattlearkPowerupList().empty());
  // Filled once: later rows do not show, the same list object comes back.
  const auto* cached = &shops.AdmiralPointList();
  shops.Items().push_back(Row(9, ShopType::Adp, 900));
  // This list was already asked for while empty, and that empty result was cached, so row 10 must
  // not appear below.
  shops.Items().push_back(Row(10, ShopType::AdmiralEvolve, 1));
  EXPECT_EQ(&shops.AdmiralPointList(), cached);
  EXPECT_EQ(shops.AdmiralPointList().size(), 4u);
  EXPECT_TRUE(shops.AdmiralEvolveList().empty());
  // A copy (a new table) starts without caches.
  Shops copy(shops);
  // The copy holds all ten rows and builds its own list, so row 9 with 900 now comes first.
  EXPECT_EQ(Ids(copy.AdmiralPointList()), (std::vector<int32_t>{9, 4, 1, 3, 5}));
  // The two have different cached lists, four rows against five, and are still equal: caches take
  // no part in the comparison.
  EXPECT_TRUE(copy == shops);
}

}  // namespace
}  // namespace kavro::api::types::master
