/*
 * Checks how rewards resolve against a small set of master rows, and the exact texts built from
 * them. The fixture installs those rows in a scoped data context, and Make builds the rewards that
 * are looked up there. One test runs tables of cases over the flags and then removes the master
 * data; the other compares display strings character by character, spaces included.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/master/reward.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/types.msg.h"

namespace kavro::api::types {
namespace {

namespace m = master;

struct RewardFixture : ::testing::Test {
  // Must stay above context: members are initialised in the order of declaration, and context is
  // built from this pointer. SetUp then adds rows to the same object.
  std::shared_ptr<m::All> all = std::make_shared<m::All>();
  data::ScopedDataContext context{all};

  // Ids overlap between tables on purpose of the lookups: 4 is both an admiral and an item, so a
  // search that ignored the type would return the wrong row.
  void SetUp() override {
    auto admiral = std::make_shared<m::Admiral>();
    admiral->SetId(3);
    admiral->SetName("リラ");
    admiral->SetImageId("Admiral/3/");
    admiral->SetRarity(4);
    admiral->Faction() = {m::TagType::FactionAll, m::TagType::FactionEnd};
    auto material = std::make_shared<m::Admiral>();
    material->SetId(4);
    // This admiral is the material case: the tests expect it to be an admiral and an exp item, but
    // not an admiral in the "not material" sense. Battleark 9 plays the same part through its ship
    // type.
    material->SetExpItem(m::ExpItem::Exponly);
    all->MutableAdmirals().Items() = {admiral, material};
    auto ship = std::make_shared<m::Battleark>();
    ship->SetId(7);
    ship->SetName("アーク");
    ship->SetImageId("Battleark/7/");
    ship->SetRarity(2);
    ship->ShipType() = {m::TagType::ShiptypeL};
    auto container = std::make_shared<m::Battleark>();
    container->SetId(9);
    container->ShipType() = {m::TagType::ShiptypeC};
    all->MutableBattlearks().Items() = {ship, container};
    // The first pair is spelled out because the element type of the list is deduced from it; the
    // bare braces after it are converted to that type.
    for (auto [id, detail] : {std::pair{8, m::ItemDetail::RavEzede2}, {6, m::ItemDetail::AdmiralPoint},
                              {71, m::ItemDetail::ShipbuidingMaterial}, {13, m::ItemDetail::GreenCrest},
                              {4, m::ItemDetail::RudPoint}, {11, m::ItemDetail::FriendPoint},
                              {14, m::ItemDetail::BlueCrest}, {15, m::ItemDetail::RedCrest},
                              {1, m::ItemDetail::RavEzede1}}) {
      auto item = std::make_shared<m::Item>();
      item->SetId(id);
      item->SetName("item" + std::to_string(id));
      item->SetImageId("Item/" + std::to_string(id));
      item->SetDetailId(detail);
      all->MutableItems().Items_().push_back(item);
    }
  }

  // Each call returns a new reward, so no item row held by an earlier one can affect a check.
  static Reward Make(RewardType type, int32_t id, int32_t count = 1) {
    Reward r;
    r.SetType(type);
    r.SetId(id);
    r.SetCount(count);
    return r;
  }
};

TEST_F(RewardFixture, KindsAndCounts) {
  using Test = bool (Reward::*)() const;
  // The order matters, since Case::kind is an index into this array: item 71 has kind 7, which is
  // IsMaterial. A new predicate belongs at the end, or the indexes below must change.
  const Test kinds[] = {&Reward::IsRavEzede,  &Reward::IsAdmiralPoint, &Reward::IsRudPoint, &Reward::IsFriendPoint,
                        &Reward::IsGreenCrest, &Reward::IsBlueCrest,   &Reward::IsRedCrest, &Reward::IsMaterial};
  struct Case {
    RewardType type;
    int32_t id, count;
    int kind;  // index into kinds, -1 for none
    bool point, countShown, resultCountShown;
    const char* itemType;
  } cases[] = {
      {RewardType::Item, 71, 2, 7, false, true, true, "Item"},
      {RewardType::Item, 8, 300, 0, false, true, true, "Item"},
      {RewardType::Item, 1, 300, -1, false, true, true, "Item"},  // paid currency: no kind
      {RewardType::Item, 6, 50, 1, true, true, false, "Item"},
      {RewardType::Item, 4, 2, 2, true, true, false, "Item"},
      {RewardType::Item, 11, 2, 3, true, true, false, "Item"},
      {RewardType::Item, 13, 2, 4, true, true, false, "Item"},
      {RewardType::Item, 14, 2, 5, true, true, false, "Item"},
      {RewardType::Item, 15, 1, 6, true, false, false, "Item"},
      {RewardType::Item, 99, 5, -1, false, true, true, ""},
      {RewardType::Admiral, 3, 2, -1, false, true, true, "Admiral"},
      {RewardType::Admiral, 8, 1, -1, false, false, false, ""},  // an item id under another type
      {RewardType::Battleark, 7, 1, -1, false, false, false, "Battleark"},
  };
  for (const auto& c : cases) {
    auto r = Make(c.type, c.id, c.count);
    // Compares all the predicates, not just the expected one, so an item that answers to two kinds
    // fails. With kind -1 no index matches and each must be false.
    for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k) EXPECT_EQ((r.*kinds[k])(), k == c.kind) << c.id << " " << k;
    EXPECT_EQ(r.IsPoint(), c.point) << c.id;
    EXPECT_EQ(r.IsCountDisplay(), c.countShown) << c.id;
    EXPECT_EQ(r.IsBattleResultItemCountDisplay(), c.resultCountShown) << c.id;
    EXPECT_EQ(r.RewardItemType(), c.itemType) << c.id;
    // *c.itemType reads the first character, which is zero for "", so item 99 is expected not to
    // be an item although its type says so.
    EXPECT_EQ(r.IsItem(), c.type == RewardType::Item && *c.itemType) << c.id;
  }
  // Zero and negative counts are printed as they are, and 300 gets no grouping or padding.
  for (int32_t count : {0, -3, 12, 300}) EXPECT_EQ(Make(RewardType::Item, 8, count).CountDisplay(), std::to_string(count));

  // Battleark 3 uses an id that exists only as an admiral, and is expected to match nothing.
  struct Unit {
    RewardType type;
    int32_t id;
    bool admiral, battleark, notMaterial, expItem;
  } units[] = {{RewardType::Admiral, 3, true, false, true, false},  {RewardType::Admiral, 4, true, false, false, true},
               {RewardType::Battleark, 7, false, true, true, false}, {RewardType::Battleark, 9, false, true, false, true},
               {RewardType::Battleark, 3, false, false, false, false}, {RewardType::Item, 8, false, false, false, false}};
  for (const auto& u : units) {
    auto r = Make(u.type, u.id);
    EXPECT_EQ(r.IsAdmiral(), u.admiral) << u.id;
    EXPECT_EQ(r.IsBattleark(), u.battleark) << u.id;
    // The two flags are joined because a reward has one type, so at most one of them can be true
    // for a row in this table.
    EXPECT_EQ(r.IsAdmiralNotMaterial() || r.IsBattlearkNotMaterial(), u.notMaterial) << u.id;
    EXPECT_EQ(r.IsExpItem(), u.expItem) << u.id;
  }
  // An admiral reward never searches the items.
  EXPECT_EQ(RewardItem(Make(RewardType::Admiral, 3)), nullptr);
  EXPECT_FALSE(Make(RewardType::Admiral, 3).IsMaterial());

  context.SetMaster(nullptr);  // no master data: nothing is found
  // The reward has to be new here: one that had already found its item would go on returning the
  // held row after the master data is gone.
  auto lost = Make(RewardType::Item, 8, 5);
  EXPECT_FALSE(lost.IsItem());
  EXPECT_FALSE(lost.IsRavEzede());
  EXPECT_EQ(lost.RewardName(), "");
  EXPECT_EQ(lost.RewardImageId(), "");
  EXPECT_EQ(lost.RewardItemTypeDisplay(), "");
  EXPECT_EQ(Make(RewardType::Admiral, 3).RewardItemAttribute(), "");
}

TEST_F(RewardFixture, Texts) {
  auto admiral = Make(RewardType::Admiral, 3);
  // The two factions are joined with " / " inside the brackets, while RewardItemAttribute below
  // gives the single tag "All".
  EXPECT_EQ(admiral.AdmiralDisplay(), "《【全人派 / 終末派】レアリティ4 リラ 》");
  EXPECT_EQ(admiral.AdmiralDisplaySimple(), "《 リラ 》");
  EXPECT_EQ(admiral.PresentAdmiralDisplay(), "【全人派 / 終末派】レアリティ4 リラ");
  EXPECT_EQ(admiral.RewardItemTypeDisplay(), "ADMIRAL");
  EXPECT_EQ(admiral.RewardItemAttribute(), "All");
  EXPECT_EQ(admiral.RewardName(), "リラ");
  EXPECT_EQ(admiral.RewardImageId(), "Admiral/3/");
  auto ship = Make(RewardType::Battleark, 7);
  EXPECT_EQ(ship.BattlearkDisplay(), "《【大型艦】レアリティ2 アーク 》");
  EXPECT_EQ(ship.BattlearkDisplaySimple(), "《 アーク 》");
  EXPECT_EQ(ship.PresentBattlearkDisplay(), "【大型艦】レアリティ2 アーク");
  EXPECT_EQ(ship.RewardItemAttribute(), "Large");
  EXPECT_EQ(ship.RewardItemTypeDisplay(), "BATTLEARK");
  EXPECT_EQ(ship.RewardImageId(), "Battleark/7/");
  auto item = Make(RewardType::Item, 71, 12);
  EXPECT_EQ(item.ItemDisplay(), "《 item71 》");
  // Two spaces stand before the × sign; the comparison is exact, so a change of spacing in the
  // code shows up here.
  EXPECT_EQ(item.PresentItemDisplay(), "item71  ×12");
  EXPECT_EQ(item.RewardName(), "item71");
  EXPECT_EQ(item.RewardImageId(), "Item/71");
  EXPECT_EQ(item.RewardItemTypeDisplay(), "ITEM");
  EXPECT_EQ(item.RewardItemAttribute(), "");
  // A reward whose row is missing joins empty parts.
  auto missing = Make(RewardType::Admiral, 99, -2);
  // The first space comes from the empty bracket line and the second from the closing " 》".
  EXPECT_EQ(missing.AdmiralDisplay(), "《【】  》");
  EXPECT_EQ(missing.PresentAdmiralDisplay(), "【】 ");
  EXPECT_EQ(missing.AdmiralDisplaySimple(), "《  》");
  // An admiral reward asked for its battleark text gets the same empty shape as one whose row is
  // missing.
  EXPECT_EQ(missing.BattlearkDisplay(), "《【】  》");
  EXPECT_EQ(missing.ItemDisplay(), "《  》");
  EXPECT_EQ(missing.PresentItemDisplay(), "  ×-2");
}

}  // namespace
}  // namespace kavro::api::types
