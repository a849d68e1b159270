/*
 * Checks the derived values of shipbuilding recipes and blueprints against a small master table
 * and a fixed clock: odds, recipes on offer, costs, stock and build times. The fixture installs
 * master data and time through ScopedDataContext, and the rows under test find both there, without
 * arguments. Small builders make rows with just the fields a case needs. Helpers flatten result
 * lists to strings or ids, so that one comparison covers content and order together.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "data/master/probability_display.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

using ::base::DateTime;
using ::base::DateTimeKind;
using testing::Ts;

// The offer test takes its dates as offsets from this instant, so results do not depend on the
// real clock.
const DateTime kShipyardNow(2026, 5, 1, 12, 0, 0, 0, DateTimeKind::kUtc);

using testing::OddsRecord;

// Touches normal_list even when bands is empty, so a recipe from here has the list, unlike a plain
// Shipbuilding.
std::shared_ptr<Shipbuilding> Recipe(int32_t id, ShipbuildingType type,
                                     std::vector<std::shared_ptr<GachaProbabilityRecord>> bands = {}) {
  auto s = std::make_shared<Shipbuilding>();
  s->SetId(id);
  s->SetType(type);
  s->MutableNormalList().Battleark() = std::move(bands);
  return s;
}

// Gives one string per row, such as "RARITY 5 75.000%", so expected values also pin the rounding
// to three decimals.
std::vector<std::string> Rows(const ProbabilityDisplayList& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->Caption() + " " + r->Probability());
  return out;
}

// master is declared before ctx because ctx is built from it and members initialise in declaration
// order. The user starts as null; a test that needs stock sets one.
class ShipyardTest : public ::testing::Test {
 protected:
  // The rows are added after ctx took the pointer; that works because the fixture and the context
  // share one All object.
  ShipyardTest() : master(std::make_shared<All>()), ctx(master, nullptr, kShipyardNow) {
    // Battlearks 1-3 of rarity 3, 4-6 of rarity 4, 7-9 of rarity 5.
    for (int32_t id = 1; id <= 9; ++id) {
      auto b = testing::MakeBattleark(id, {TagType::ShiptypeL}, id <= 3 ? 3 : id <= 6 ? 4 : 5);
      b->SetName("S" + std::to_string(id));
      // In minutes: battleark 1 gets 90, which a blueprint shows as 1:30:00.
      b->SetMaxShipbuildingDate(id * 90);
      master->MutableBattlearks().Items().push_back(b);
    }
  }

  std::shared_ptr<All> master;
  data::ScopedDataContext ctx;
};

// The band is the same one that gives a Normal recipe 100% for S1, so the missing lists come from
// the type alone. The table itself must still exist.
TEST_F(ShipyardTest, FriendRecipesShowNoOdds) {
  for (auto type : {ShipbuildingType::Friend, ShipbuildingType::FriendDefault}) {
    auto s = Recipe(1, type, {OddsRecord(3, 1, {1}, {1})});
    const auto& t = s->ProbabilityTable();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->BattlearkRarity || t->BattlearkPickup || t->Battlearks || t->AdmiralRarity || t->AdmiralPickup ||
                 t->Admirals);
  }
}

// A band's share is its weight over the sum of all band weights, overwritten ones included: with
// 10 and 30 for rarity 5, the later gives 30 / 40 = 75%. That share is then split by unit weight
// within each record.
TEST_F(ShipyardTest, OddsTable) {
  struct Case {
    const char* name;
    // A pickup rate counts in 1/100000: 50000 takes half of the 20% band for S8, and the other 10%
    // is split evenly over S7 and S8. The pickups 99, which is no battleark, and 9, with rate 0,
    // yield no row.
    std::vector<std::shared_ptr<GachaProbabilityRecord>> bands;
    std::vector<std::string> rarity, pickup;
    // One inner list per record that still has units to show. In the last case S5 takes all of the
    // rarity 4 band, so S4 is left with 0% and its group disappears.
    std::vector<std::vector<std::string>> units;
  } cases[] = {
      {"one band of rarity 3", {OddsRecord(3, 1, {1}, {1})}, {"RARITY 3 100.000%"}, {}, {{"S1 100.000%"}}},
      // The later band of a rarity overwrites the earlier one; both records' units divide it.
      {"overwritten band",
       {OddsRecord(5, 10, {7}, {1}), OddsRecord(5, 30, {8, 9}, {1, 1})},
       {"RARITY 5 75.000%"},
       {},
       {{"S8 37.500%", "S9 37.500%"}, {"S7 75.000%"}}},
      // Half of a 0.2 band goes to the pickup; the rarity row keeps the whole band, the units
      // divide the rest. Highest rarity first, groups in reverse record order.
      {"pickup",
       {OddsRecord(3, 4, {1, 2}, {1, 3}), OddsRecord(5, 1, {7, 8}, {1, 1}, {{8, 50000}, {99, 10}, {9, 0}})},
       {"RARITY 5 20.000%", "RARITY 3 80.000%"},
       {"S8 10.000%"},
       {{"S7 5.000%", "S8 5.000%"}, {"S1 20.000%", "S2 60.000%"}}},
      // A pickup takes its own rarity's band, not its record's.
      {"pickup of another rarity",
       {OddsRecord(4, 1, {4}, {1}), OddsRecord(5, 1, {7}, {1}, {{5, 100000}})},
       {"RARITY 5 50.000%", "RARITY 4 50.000%"},
       {"S5 50.000%"},
       {{"S7 50.000%"}}},
  };
  for (const auto& c : cases) {
    ::base::LogCapture log;
    auto s = Recipe(1, ShipbuildingType::Normal, c.bands);
    // s keeps the table it built, so the reference is valid as long as s lives.
    const auto& t = *s->ProbabilityTable();
    EXPECT_EQ(Rows(*t.BattlearkRarity), c.rarity) << c.name;
    EXPECT_EQ(Rows(*t.BattlearkPickup), c.pickup) << c.name;
    std::vector<std::vector<std::string>> units;
    for (const auto& g : *t.Battlearks) units.push_back(Rows(g));
    EXPECT_EQ(units, c.units) << c.name;
    // Null, not empty: a Normal recipe gets its battleark lists even without entries, but no
    // admiral lists here.
    EXPECT_FALSE(t.AdmiralRarity || t.AdmiralPickup || t.Admirals) << c.name;
  }
}

TEST_F(ShipyardTest, OddsThresholdCacheAndCopies) {
  // A band of exactly 0.000001 is shown; a unit share of exactly 0.000001 is not.
  auto bands = Recipe(2, ShipbuildingType::Pickup, {OddsRecord(6, 1, {}, {}), OddsRecord(3, 999999, {}, {})});
  // The weights sum to 1000000, so rarity 6 has 0.0001%, printed as 0.000%, and the 99.9999% of
  // rarity 3 rounds up to 100.000%.
  EXPECT_EQ(Rows(*bands->ProbabilityTable()->BattlearkRarity),
            (std::vector<std::string>{"RARITY 6 0.000%", "RARITY 3 100.000%"}));
  // S1 gets 1 / 1000000 of the whole band, exactly the limit, and is dropped; S2 stays.
  auto s = Recipe(1, ShipbuildingType::Pickup, {OddsRecord(3, 1, {1, 2}, {1, 999999})});
  const auto& t = s->ProbabilityTable();
  ASSERT_EQ(t->Battlearks->size(), 1u);
  ASSERT_EQ((*t->Battlearks)[0].size(), 1u);
  EXPECT_EQ((*t->Battlearks)[0][0]->Caption(), "S2");
  EXPECT_EQ((*t->Battlearks)[0][0]->Type(), "大型艦");
  EXPECT_EQ((*t->Battlearks)[0][0]->Rarity(), "★3");
  // Built once: the same table after the master changed; a copy builds its own.
  master->MutableBattlearks().Items().clear();
  EXPECT_EQ(s->ProbabilityTable().get(), t.get());
  Shipbuilding copy(*s);
  EXPECT_NE(copy.ProbabilityTable().get(), t.get());
  // The copy builds on its first call, after the battlearks were cleared, so none of its ids finds
  // a unit and no group is made.
  EXPECT_TRUE(copy.ProbabilityTable()->Battlearks->empty());
}

TEST_F(ShipyardTest, BadBandsAreLoggedAndSkipped) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<GachaProbabilityRecord>> bands;
    const char* log;
    // What survives the error. A missing unit keeps its rarity row but leaves no group; a band of
    // rarity 7 goes away entirely while the good band beside it stays; three ids against two
    // weights still give a group.
    size_t rarityRows, groups;
  } cases[] = {
      {"length mismatch", {OddsRecord(3, 1, {1, 2, 3}, {1, 1})}, "バトルアーク確率一覧と重みの数が一致していません", 1, 1},
      {"missing unit", {OddsRecord(3, 1, {42}, {1})}, "バトルアークが存在しません：42", 1, 0},
      {"missing pickup", {OddsRecord(3, 1, {1}, {1}, {{43, 1}})}, "ピックアップ バトルアークが存在しません：43", 1, 1},
      {"rarity above 6", {OddsRecord(7, 1, {1}, {1}), OddsRecord(3, 1, {2}, {1})}, "outside 0 to 6", 1, 1},
      {"band weights sum to 0", {OddsRecord(3, 0, {1}, {1})}, "sum to 0", 0, 0},
      {"list weights sum to 0", {OddsRecord(3, 1, {1}, {0})}, "sums to 0", 1, 0},
  };
  for (const auto& c : cases) {
    ::base::LogCapture log;
    // The table is built, and its errors logged, on the first ProbabilityTable call, so the
    // capture has to exist before it. A new capture per case keeps an earlier message from
    // satisfying a later check.
    auto s = Recipe(1, ShipbuildingType::Normal, c.bands);
    const auto& t = *s->ProbabilityTable();
    EXPECT_TRUE(log.Contains(::base::Level::kError, c.log)) << c.name;
    EXPECT_EQ(t.BattlearkRarity->size(), c.rarityRows) << c.name;
    EXPECT_EQ(t.Battlearks->size(), c.groups) << c.name;
  }
  // A recipe without normal_list gets empty lists.
  Shipbuilding none;
  // The type matters: a friend recipe would give a null list, and the check below dereferences it.
  none.SetType(ShipbuildingType::Normal);
  EXPECT_TRUE(none.ProbabilityTable()->BattlearkRarity->empty());
}

// Published by default, so that a case differs only in type and dates unless it says otherwise.
std::shared_ptr<Shipbuilding> Offered(int32_t id, ShipbuildingType type, DateTime start, DateTime end,
                                      ActiveStatus active = ActiveStatus::Publish) {
  auto s = Recipe(id, type);
  s->SetActive(active);
  s->SetStartDate(Ts(start));
  s->SetEndDate(Ts(end));
  return s;
}

std::vector<int32_t> Ids(const std::vector<std::shared_ptr<Shipbuilding>>& list) {
  std::vector<int32_t> out;
  for (const auto& s : list) out.push_back(s->Id());
  return out;
}

TEST_F(ShipyardTest, OfferedRecipes) {
  // day1 is the earlier start, so lists sorted by latest start put day2 recipes first.
  const DateTime day1 = kShipyardNow.AddDays(-3), day2 = kShipyardNow.AddDays(-2), later = kShipyardNow.AddDays(5);
  Shipbuildings table;
  table.Items() = {
      Offered(1, ShipbuildingType::Normal, day1, later),
      Offered(2, ShipbuildingType::FriendDefault, day1, later),
      Offered(3, ShipbuildingType::Normal, day2, later),
      Offered(4, ShipbuildingType::FriendDefault, day2, kShipyardNow),  // ends now: still offered
      Offered(5, ShipbuildingType::Pickup, day1, later),
      Offered(6, ShipbuildingType::Normal, day1, later),  // same start as 1: table order
      Offered(7, ShipbuildingType::Normal, kShipyardNow.AddTicks(1), later),  // starts one tick later
      Offered(8, ShipbuildingType::Pickup, day2, later, ActiveStatus::Unpublish),
      Offered(9, ShipbuildingType::Tutorial, day1, later),
      Offered(10, ShipbuildingType::Unknown, day1, later),
  };
  table.Items().push_back(Recipe(11, ShipbuildingType::Normal));  // no dates: never public
  table.Items().back()->SetActive(ActiveStatus::Publish);
  // Table order, without 7 (not started), 8 (unpublished) and 11 (no dates). Tutorial and Unknown
  // recipes count as public, though the sorted lists below leave them out.
  EXPECT_EQ(Ids(table.PublicShipbuildings()), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 9, 10}));
  EXPECT_EQ(Ids(table.SortedPubliciFriendDefaultShipbuildings()), (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(Ids(table.SortedPublicNormalShipbuildings()), (std::vector<int32_t>{3, 1, 6}));
  // No FRIEND recipe: the FRIEND_DEFAULT ones stand in.
  EXPECT_EQ(Ids(table.SortedPublicShipbuildings()), (std::vector<int32_t>{4, 2, 5, 3, 1, 6}));
  // A public FRIEND recipe replaces them.
  table.Items().push_back(Offered(12, ShipbuildingType::Friend, day1, later));
  EXPECT_EQ(Ids(table.SortedPublicFriendShipbuildings()), (std::vector<int32_t>{12}));
  // Groups come as friend, pickup, normal, and the start date sorts only within a group: 5 from
  // day1 stands before 3 from day2.
  EXPECT_EQ(Ids(table.SortedPublicShipbuildings()), (std::vector<int32_t>{12, 5, 3, 1, 6}));
  // The clock is read on every call.
  ctx.SetNow(kShipyardNow.AddTicks(1));
  // One tick on, 4 is past its end, and 7 has reached its start and leads as the newest. Start and
  // end are both inclusive.
  EXPECT_EQ(Ids(table.SortedPubliciFriendDefaultShipbuildings()), (std::vector<int32_t>{2}));
  EXPECT_EQ(Ids(table.SortedPublicNormalShipbuildings()), (std::vector<int32_t>{7, 3, 1, 6}));
}

// The type is the key by which the cost views look up a count.
std::shared_ptr<GachaCost> Cost(int32_t type, int32_t count) {
  auto c = std::make_shared<GachaCost>();
  c->SetType(type);
  c->SetCount(count);
  return c;
}

TEST_F(ShipyardTest, CostViewsAndSpecialCosts) {
  Shipbuilding s;
  s.NormalCost() = {Cost(71, 300), Cost(72, 200), Cost(71, 999), Cost(11, 20)};
  // Taken before the row is changed further down, so the later read of 250 shows that the view
  // holds no copied counts.
  auto view = s.ItemCostCount();
  EXPECT_EQ(view[71], 300);  // the first entry of the item
  EXPECT_EQ(view[11], 20);
  EXPECT_EQ(view[74], 0);
  s.NormalCost()[1]->SetCount(250);  // the view reads the row live
  EXPECT_EQ(view[72], 250);
  EXPECT_EQ(s.SpMaterialRareItemCost(), 0);
  EXPECT_EQ(s.SpMaterialSpRareItemCost(), 0);
  // The first entry decides: 3, neither 7 nor the sum 10.
  s.Rarity3Cost() = {Cost(90, 3), Cost(90, 7)};
  s.Rarity4Cost() = {Cost(91, 5)};
  EXPECT_EQ(s.SpMaterialRareItemCost(), 3);
  EXPECT_EQ(s.SpMaterialSpRareItemCost(), 5);
  // Each type turns on at most one predicate; Unknown turns on none.
  struct Case {
    ShipbuildingType type;
    bool normal, friendDefault, friend_, pickup, tutorial;
  } kinds[] = {{ShipbuildingType::Unknown, false, false, false, false, false},
               {ShipbuildingType::Normal, true, false, false, false, false},
               {ShipbuildingType::FriendDefault, false, true, false, false, false},
               {ShipbuildingType::Friend, false, false, true, false, false},
               {ShipbuildingType::Pickup, false, false, false, true, false},
               {ShipbuildingType::Tutorial, false, false, false, false, true}};
  for (const auto& k : kinds) {
    s.SetType(k.type);
    EXPECT_EQ((std::vector<bool>{s.isNormal(), s.isFriendDefault(), s.isFriend(), s.isPickup(), s.isTutorial()}),
              (std::vector<bool>{k.normal, k.friendDefault, k.friend_, k.pickup, k.tutorial}));
  }
  Blueprint b;
  // Same rule as for recipes: 40, not 41.
  b.Cost() = {Cost(72, 40), Cost(72, 1)};
  EXPECT_EQ(b.ItemCostCount()[72], 40);
  EXPECT_EQ(b.ItemCostCount()[4], 0);
}

TEST_F(ShipyardTest, Blueprints) {
  auto userAll = std::make_shared<user::All>();
  auto stack = [&](int32_t itemId, int32_t count) {
    auto e = std::make_shared<user::Inventory>();
    e->MutableItem().SetItemId(itemId);
    e->MutableItem().SetCount(count);
    userAll->MutableInventory().Items().push_back(e);
  };
  stack(500, 2);
  stack(500, 9);  // a second entry of the same item is not counted
  stack(502, 0);
  // The fixture starts without a user, and ItemCount reads the stock from the context's user.
  ctx.SetUser(userAll);
  auto print = [](int32_t id, int32_t item, int32_t battleark) {
    auto b = std::make_shared<Blueprint>();
    b->SetId(id);
    b->SetItemId(item);
    b->SetBattlearkId(battleark);
    return b;
  };
  Blueprints table;
  // Item 501 has no stock entry and 502 has one with count 0; neither counts as held. Battleark 77
  // is not in the master.
  table.Items() = {print(1, 500, 1), print(2, 501, 9), print(3, 502, 2), print(4, 500, 77)};
  EXPECT_EQ(table.Items()[0]->ItemCount(), 2);
  EXPECT_EQ(table.Items()[1]->ItemCount(), 0);
  EXPECT_EQ(table.Items()[0]->MasterBattleark()->Id(), 1);
  EXPECT_EQ(table.Items()[3]->MasterBattleark(), nullptr);
  std::vector<int32_t> held;
  for (const auto& b : table.HasBlueprintList()) held.push_back(b->Id());
  // Only the stock decides: 4 is listed although its battleark does not exist.
  EXPECT_EQ(held, (std::vector<int32_t>{1, 4}));
  // Build times in hours past 24; empty without the battleark.
  struct Case {
    int32_t minutes;
    // Hours are not padded, minutes and seconds are: 61 gives 1:01:00. A negative time carries a
    // single sign in front.
    const char* text;
  } times[] = {{90, "1:30:00"}, {1500, "25:00:00"}, {0, "0:00:00"}, {600, "10:00:00"}, {61, "1:01:00"}, {-61, "-1:01:00"}};
  // This is the row blueprint 1 looks up, so each change must show in its next Time() call.
  auto ark = master->Battlearks()->Items()[0];
  for (const auto& c : times) {
    ark->SetMaxShipbuildingDate(c.minutes);
    EXPECT_EQ(table.Items()[0]->Time(), c.text) << c.minutes;
  }
  EXPECT_EQ(table.Items()[3]->Time(), "");
}

}  // namespace
}  // namespace kavro::api::types::master
