/*
 * Checks how a gacha item joins to master rows, which colour each rarity gets, and how a
 * GachaResponse is written as bytes. The first test builds a small master table, then points one
 * item at different ids in turn, so its steps depend on their order.
 */
#include "data/user/gacha_item.h"

#include <gtest/gtest.h>

#include "data/data_context.h"

namespace kavro::api::types::user {
namespace {

TEST(GachaItemTest, JoinsTheMasterRows) {
  auto master = std::make_shared<master::All>();
  auto admiral = std::make_shared<master::Admiral>();
  admiral->SetId(11);
  admiral->SetRarity(5);
  admiral->Faction() = {master::TagType::FactionElect};
  admiral->SetExpItem(master::ExpItem::Normal);
  auto material = std::make_shared<master::Admiral>();
  material->SetId(12);
  material->SetRarity(4);
  material->SetExpItem(master::ExpItem::Exponly);
  auto battleark = std::make_shared<master::Battleark>();
  battleark->SetId(21);
  battleark->SetRarity(6);
  battleark->ShipType() = {master::TagType::ShiptypeL};
  master->MutableAdmirals().Items() = {admiral, material};
  master->MutableBattlearks().Items() = {battleark};
  // The context shares the master object instead of taking a snapshot, so the row pushed near the
  // end of this test is found too.
  data::ScopedDataContext context(master);

  GachaItem item;
  item.SetAdmiralId(11);
  EXPECT_EQ(AdmiralOf(item), admiral);
  EXPECT_EQ(BattlearkOf(item), nullptr);
  EXPECT_EQ(ResultItemOf(item), admiral);
  EXPECT_EQ(item.GachaItemType(), "Admiral");
  EXPECT_TRUE(item.IsAdmiral());
  EXPECT_TRUE(item.IsAdmiralNotMaterial());
  EXPECT_FALSE(item.IsAdmiralArmament());
  EXPECT_EQ(item.Id(), 11);
  EXPECT_EQ(item.Rarity(), 5);
  EXPECT_EQ(item.GachaItemAttribute(), "Elect");
  EXPECT_EQ(item.GachaItemIcon(), "Elect");
  // The item has rarity 5; comparing with the colour of 6 also checks that the two share yellow.
  EXPECT_EQ(GachaRarityColorOf(item), GetRarityColor(6));

  item.SetAdmiralId(12);  // an experience material
  EXPECT_TRUE(item.IsAdmiral());
  EXPECT_FALSE(item.IsAdmiralNotMaterial());

  item.SetAdmiralId(13);  // no master row: Id reads the battleark id of an admiral result
  EXPECT_EQ(item.Id(), 0);
  EXPECT_EQ(item.GachaItemType(), "");
  EXPECT_EQ(item.Rarity(), 0);
  EXPECT_EQ(ResultItemOf(item), nullptr);

  // Setting the battleark id switches the oneof, so the admiral id set before no longer counts.
  item.SetBattlearkId(21);
  EXPECT_EQ(AdmiralOf(item), nullptr);
  EXPECT_EQ(ResultItemOf(item), battleark);
  EXPECT_EQ(item.GachaItemType(), "Battleark");
  EXPECT_EQ(item.Id(), 21);
  EXPECT_EQ(item.Rarity(), 6);
  EXPECT_EQ(item.GachaItemAttribute(), "Large");

  // A battleark result never finds an admiral row of id 0.
  auto zero = std::make_shared<master::Admiral>();
  // The new row keeps its default id of 0, the value an unset admiral id reads as.
  master->MutableAdmirals().Items().push_back(zero);
  EXPECT_EQ(AdmiralOf(item), nullptr);
  item.SetAdmiralId(0);
  EXPECT_EQ(AdmiralOf(item), zero);
}

TEST(GachaItemTest, RarityColours) {
  const data::Color32 white{255, 255, 255, 255}, yellow{253, 255, 54, 255}, blue{105, 204, 255, 255};
  struct Case {
    int32_t rarity;
    data::Color32 colour;
  } cases[] = {{4, white}, {5, yellow}, {6, yellow}, {7, blue}, {3, blue}, {0, blue}, {-1, blue}};
  for (const auto& c : cases) EXPECT_EQ(GetRarityColor(c.rarity), c.colour) << c.rarity;
}

TEST(GachaItemTest, ResponseWritesInFieldNumberOrder) {
  GachaResponse r;
  r.SetId(5);
  r.SetCost(7);
  r.Items().push_back(std::make_shared<GachaItem>());
  // The explicit length is needed because the bytes contain a zero, where a plain C string would
  // end. The cost is set before the item is added, yet its 7 comes last: call order does not
  // decide the output.
  EXPECT_EQ(r.ToBytes(), std::string("\x08\x05\x1a\x00\x20\x07", 6));
}

}  // namespace
}  // namespace kavro::api::types::user
