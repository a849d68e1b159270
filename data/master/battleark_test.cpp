/*
 * Checks a ship's derived values, first on bare messages and then against small hand-built tables.
 * The join test fills the tables, puts them in a scoped context and later empties one to see the
 * result change. Row orders, duplicates and missing ids are chosen so that a wrong order or a
 * wrong choice of row gives a different result.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;

TEST(BattlearkTest, KindsAndNames) {
  struct Case {
    std::vector<TagType> shipType;
    ExpItem expItem;
    const char *name, *tag;
    bool battleark, expItemKind;
  } cases[] = {
      {{TagType::ShiptypeC}, ExpItem::Normal, "資材艦", "Medium", false, true},
      {{TagType::ShiptypeM, TagType::ShiptypeS}, ExpItem::Normal, "小型艦", "Small", true, false},
      {{TagType::ShiptypeS}, ExpItem::Exponly, "小型艦", "Small", false, true},
      {{TagType::ShiptypeL}, ExpItem::Normal, "大型艦", "Large", true, false},
      {{TagType::ShiptypeP}, ExpItem::Normal, "強化素材", "Medium", true, false},
      {{}, ExpItem::Normal, "", "Medium", true, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Battleark b;
    b.ShipType() = cases[i].shipType;
    b.SetExpItem(cases[i].expItem);
    EXPECT_EQ(b.ShipTypeName(), cases[i].name) << i;
    EXPECT_EQ(b.ShipTypeTag(), cases[i].tag) << i;
    EXPECT_EQ(b.IsBattleark(), cases[i].battleark) << i;
    EXPECT_EQ(b.IsExpItem(), cases[i].expItemKind) << i;
  }

  Battleark b;
  // The index is the weapon number, and both ends, 0 and 6, lie outside the known range.
  const char* fireNames[] = {"", "ガトリングガン", "機関砲", "速射砲", "滑腔砲", "カノン砲", ""};
  for (int32_t f = 0; f <= 6; ++f) {
    b.SetFireType(f);
    EXPECT_EQ(b.FireTypeName(), fireNames[f]) << f;
  }
  b.ShipType() = {TagType::ShiptypeC};
  EXPECT_EQ(b.FireTypeName(), "");  // a container ship has no weapon
  EXPECT_EQ(b.ArmamentTypeDisplay(), "COMMON");
  b.Dedicated() = {0};
  EXPECT_EQ(b.ArmamentTypeDisplay(), "EXCLUSIVE");
  b.SetRarity(0);
  EXPECT_EQ(b.RarityStars(), "");
  b.SetRarity(3);
  b.SetName("アーク");
  EXPECT_EQ(b.RarityStars(), "★★★");
  EXPECT_EQ(b.ColummNameDisplay(), "【★3】アーク");
  b.SetEnglishName("Ark-one ü");
  EXPECT_EQ(b.ENGLISH_NAME(), "ARK-ONE ü");
}

TEST(BattlearkTest, StatusFollowsTheCurveWhateverTheStage) {
  auto b = MakeBattleark(1, {TagType::ShiptypeS}, 3);
  b->SetMinHp(1000);
  b->SetHp(3000);
  // Only the minimum is set, which is enough for the level 1 display checked below.
  b->SetMinAvd(5);
  b->SetShortCount(4);
  b->SetMinShortCount(2);
  for (int32_t stage : {-1, 0, 2}) {
    EXPECT_EQ(b->GetStatus(1, stage).Hp, 1000);
    EXPECT_EQ(b->GetStatus(90, stage).Hp, 3000);
    // A level past the end of the curve stays at the maximum of 4.
    EXPECT_EQ(b->GetStatus(200, stage).ShortCount, 4);
  }
  auto d = b->StatusMinDisplay();
  EXPECT_EQ(d.Hp, "1000");
  EXPECT_EQ(d.Avd, "1%");
  EXPECT_EQ(d.ShortCount, "2");
}

TEST(BattlearkTest, JoinsToOtherTables) {
  auto all = std::make_shared<All>();
  auto tag = [&](TagType id, TagGroupType group, const char* name, const char* english) {
    auto t = std::make_shared<Tag>();
    t->SetId(id);
    t->SetGroupId(group);
    t->SetName(name);
    t->SetEnglishName(english);
    all->MutableTags().Items().push_back(t);
  };
  // Makers 01 and 02 go in with a join tag between them, while the ship lists them in reverse. The
  // joined names must follow this order and skip the other groups.
  tag(TagType::Maker01, TagGroupType::Maker, "一社", "First works");
  tag(TagType::Admiral1, TagGroupType::JoinShip, "R1", "R1");
  tag(TagType::Maker02, TagGroupType::Maker, "二社", "Second yard");
  tag(TagType::Maker03, TagGroupType::Fleet, "他", "Other");  // another group
  all->MutablePassives().Items().push_back(MakePassive(7));
  // Two rows with the same rarity: the first, with cost 5, must win.
  for (auto [rarity, cost] : {std::pair{3, 5}, {3, 9}}) {
    auto row = std::make_shared<BattlearkRudPoint>();
    row->SetRarity(rarity);
    row->SetCost(cost);
    all->MutableBattlearkRudPoint().Items().push_back(row);
  }
  // The highest rank is neither first nor last, so taking either end row would fail.
  for (int32_t rank : {1, 3, 2}) {
    auto row = std::make_shared<BattlearkEvolutionRank>();
    row->SetBattlearkId(1);
    row->SetRank(rank);
    all->MutableBattlearkEvolutionRank().Items().push_back(row);
  }
  data::ScopedDataContext context(all);

  auto b = MakeBattleark(1, {TagType::ShiptypeS}, 3);
  b->MakerId() = {TagType::Maker03, TagType::Maker02, TagType::Maker01};
  b->JoinShip() = {TagType::Admiral1};
  EXPECT_EQ(b->ShipMakerName(), "一社 / 二社");  // the tag table's order
  EXPECT_EQ(b->ShipMakerEnglishName(), "First works / Second yard");
  EXPECT_EQ(b->ENGILISH_MAKER_NAME(), "FIRST WORKS / SECOND YARD");
  EXPECT_EQ(b->JoinShipName(), "R1");
  b->SituationCorrectionId() = {7, 999};
  auto passives = b->ShipPassives();
  ASSERT_EQ(passives.size(), 2u);
  EXPECT_EQ(passives[0]->Id(), 7);
  EXPECT_EQ(passives[1], nullptr);
  EXPECT_TRUE(b->HasSituationCorrectionId());
  EXPECT_EQ(b->MaxEvolveStage(), 3);
  EXPECT_EQ(b->PowerupCost(), 5);
  // The rarity 4 ship has no cost row and adds 0, and b counts twice: 5 + 0 + 5.
  EXPECT_EQ(Battleark::PowerupCostSum({b, MakeBattleark(2, {}, 4), b}), 10);

  // The context shares this object, so clearing the table shows at once that names are not cached.
  all->MutableTags().Items().clear();
  EXPECT_EQ(b->ShipMakerName(), "");
  EXPECT_EQ(MakeBattleark(2, {})->MaxEvolveStage(), 0);

  Battlearks list;
  list.Items() = {MakeBattleark(1, {}), b};
  list.Items()[0]->SetName("");
  // The list holds the same object as b, so naming it now also names the list's second row.
  b->SetName("アーク");
  ASSERT_EQ(list.DisplayBattlearks().size(), 1u);
  EXPECT_EQ(list.DisplayBattlearks()[0], b);
}

}  // namespace
}  // namespace kavro::api::types::master
