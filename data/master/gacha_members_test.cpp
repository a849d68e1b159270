/*
 * Checks the odds table a gacha builds from its probability records, the order and date window of
 * public gachas, and which inventory entry pays a cost. The fixture installs a small master and a
 * fixed clock through a scoped context, and the code under test reads both from there, so tests
 * change the clock, culture or user on that context. Odds tests build records, wrap them in a
 * detail, hand it to a gacha and compare the finished rows as text. Expected shares are products:
 * type share, times rarity share, times the unit's part of what pickups leave.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/master_test_fixture.h"
#include "data/master/gacha_cost.h"
#include "data/master/probability_display.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::master {
namespace {

using ::base::DateTime;
using ::base::DateTimeKind;

using testing::Ts;

// The fixture's clock also starts at kStart, so a gacha dated with these two values is open from
// its first instant unless a test moves the clock.
const DateTime kStart(2026, 1, 1, 0, 0, 0, 0, DateTimeKind::kUtc);
const DateTime kEnd(2026, 1, 31, 0, 0, 0, 0, DateTimeKind::kUtc);

using testing::OddsRecord;

// A null p gives a detail with no items at all, which is how a draw without odds is set up.
std::shared_ptr<GachaDetail> Detail(std::shared_ptr<GachaProbability> p) {
  auto d = std::make_shared<GachaDetail>();
  if (p) {
    auto same = std::make_shared<GachaSameProbability>();
    same->SetProbability(std::move(p));
    d->Item().push_back(same);
  }
  return d;
}

// Admirals 1 to 9 and battlearks 101 to 109, three each of rarity 3, 4 and 5, so a unit's rarity
// can be read from its id.
class GachaTest : public ::testing::Test {
 protected:
  GachaTest() : master(std::make_shared<All>()), ctx(master, nullptr, kStart) {
    auto& admirals = master->MutableAdmirals();
    auto& battlearks = master->MutableBattlearks();
    for (int id = 1; id <= 9; ++id) {
      auto a = std::make_shared<Admiral>();
      a->SetId(id);
      a->SetName("A" + std::to_string(id));
      a->SetRarity(id <= 3 ? 3 : id <= 6 ? 4 : 5);
      admirals.Items().push_back(a);
      auto b = std::make_shared<Battleark>();
      b->SetId(100 + id);
      b->SetName("B" + std::to_string(id));
      b->SetRarity(id <= 3 ? 3 : id <= 6 ? 4 : 5);
      b->ShipType().push_back(TagType::ShiptypeM);
      battlearks.Items().push_back(b);
    }
    // Index 6 is admiral 7, the only one given factions; the others show that a row can lack a
    // type.
    admirals.Items()[6]->Faction() = {TagType::FactionEnd, TagType::FactionAll};
  }

  // The worked example: admirals 70, battlearks 30; rarity 3, 4, 5 records at 80, 15, 5.
  std::shared_ptr<GachaProbability> Example() {
    auto p = std::make_shared<GachaProbability>();
    p->SetAdmiralProbability(70);
    p->SetBattlearkProbability(30);
    p->Admiral().push_back(OddsRecord(3, 80, {1, 2, 3}, {1, 1, 1}));
    p->Admiral().push_back(OddsRecord(4, 15, {4, 5, 6}, {1, 1, 1}));
    // Admiral 7 is both a pickup and a list member. Its pickup takes 50000 of 100000, half of the
    // rarity's share, and the weights 1, 1, 3 divide the other half.
    p->Admiral().push_back(OddsRecord(5, 5, {7, 8, 9}, {1, 1, 3}, {{7, 50000}}));
    return p;
  }

  // master must stay declared before ctx: members are initialised in declaration order, and ctx is
  // built from master.
  std::shared_ptr<All> master;
  data::ScopedDataContext ctx;
};

std::vector<std::string> Captions(const ProbabilityDisplayList& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->Caption() + " " + r->Probability());
  return out;
}

TEST_F(GachaTest, WorkedExampleTable) {
  Gacha g;
  g.SetDetail1(Detail(Example()));
  // The returned pointer is a temporary; t stays valid because g keeps the table it built, so g
  // must outlive t.
  const auto& t = *g.ProbabilityTable();
  // 70 of 100 for admirals times 80, 15 and 5 of 100 gives 56, 10.5 and 3.5 percent.
  EXPECT_EQ(Captions(*t.AdmiralRarity),
            (std::vector<std::string>{"RARITY 3 56.000%", "RARITY 4 10.500%", "RARITY 5 3.500%"}));
  // The example has no battleark records, yet the three rarity rows are still there, at zero,
  // although battlearks hold 30 of the type weight.
  EXPECT_EQ(Captions(*t.BattlearkRarity),
            (std::vector<std::string>{"RARITY 3-1 0.000%", "RARITY 4 0.000%", "RARITY 5 0.000%"}));
  ASSERT_EQ(t.AdmiralPickup->size(), 1u);
  // Half of rarity 5's 3.5 percent is 1.75; the other 1.75 is split by fifths into 0.35, 0.35 and
  // 1.05 for the list below.
  EXPECT_EQ((*t.AdmiralPickup)[0]->Probability(), "1.750%");
  EXPECT_EQ((*t.AdmiralPickup)[0]->Rarity(), "★5");
  EXPECT_EQ((*t.AdmiralPickup)[0]->Type(), "全人派");
  ASSERT_EQ(t.Admirals->size(), 3u);  // reverse record order: 5, 4, 3
  EXPECT_EQ(Captions((*t.Admirals)[0]), (std::vector<std::string>{"A7 0.350%", "A8 0.350%", "A9 1.050%"}));
  EXPECT_EQ((*t.Admirals)[1][0]->Caption(), "A4");
  EXPECT_EQ((*t.Admirals)[2][0]->Caption(), "A1");
  EXPECT_FALSE((*t.Admirals)[2][0]->Type().has_value());
  EXPECT_TRUE(t.BattlearkPickup->empty());
  EXPECT_TRUE(t.Battlearks->empty());
  // Cached: the same object, also after the data changed.
  master->MutableAdmirals().Items().clear();
  EXPECT_EQ(g.ProbabilityTable().get(), &t);
  // A copy starts without the cache.
  Gacha copy(g);
  EXPECT_NE(copy.ProbabilityTable().get(), &t);
  // The two gachas now hold different tables, as the admirals were cleared in between, so equality
  // must not look at the cache.
  EXPECT_TRUE(copy == g);
}

TEST_F(GachaTest, VariantThresholdAndCaptions) {
  auto p = Example();
  // A rarity-6 record is what turns the third row's caption into the combined one.
  p->Admiral().push_back(OddsRecord(6, 1, {9}, {1}));
  auto b = std::make_shared<GachaProbabilityRecord>(*OddsRecord(3, 1, {101, 102}, {1, 1}, {{109, 100000}}));
  p->Battleark().push_back(b);
  Gacha g;
  g.SetDetail1(Detail(p));
  g.SetDetail10(Detail(nullptr));  // a ten draw without odds sets falls back to the single draw
  const auto& t = *g.ProbabilityTable();
  EXPECT_EQ((*t.AdmiralRarity)[2]->Caption(), "RARITY 6-5");
  // The pickup of a rarity-5 battleark comes out of rarity 5, which has no share here: a row of 0.
  ASSERT_EQ(t.BattlearkPickup->size(), 1u);
  EXPECT_EQ((*t.BattlearkPickup)[0]->Probability(), "0.000%");
  // Rarity 3 keeps its full 30 percent: the pickup in its record is a rarity-5 unit and takes
  // nothing from it, even at 100000.
  EXPECT_EQ((*t.BattlearkRarity)[0]->Probability(), "30.000%");
  ASSERT_EQ(t.Battlearks->size(), 1u);
  EXPECT_EQ((*t.Battlearks)[0][0]->Type(), "中型艦");
}

TEST_F(GachaTest, PickupTakesItsUnitsRarityAndWholeShares) {
  auto p = Example();
  // A pickup of a rarity-4 admiral in the rarity-5 record takes all of rarity 4.
  p->Admiral()[2]->Pickup().clear();
  auto pk = std::make_shared<Pickup>();
  pk->SetId(4);
  pk->SetProbability(100000);
  p->Admiral()[2]->Pickup().push_back(pk);
  Gacha g;
  g.SetDetail1(Detail(p));
  const auto& t = *g.ProbabilityTable();
  // The share follows the unit's own rarity: 10.5 percent from rarity 4, not 3.5 from the record
  // that lists the pickup.
  EXPECT_EQ((*t.AdmiralPickup)[0]->Probability(), "10.500%");
  ASSERT_EQ(t.Admirals->size(), 2u);  // the rarity-4 group is empty and left out
  EXPECT_EQ((*t.Admirals)[0][0]->Caption(), "A7");
  EXPECT_EQ((*t.Admirals)[1][0]->Caption(), "A1");
}

TEST_F(GachaTest, BadRecordsAreLoggedAndSkipped) {
  struct Case {
    const char* name;
    std::shared_ptr<GachaProbabilityRecord> record;
    const char* log;
    size_t rows;  // unit rows of the record's group (0: no group)
  } cases[] = {
      {"length mismatch", OddsRecord(4, 1, {4, 5, 6}, {1, 3}), "アドミラル確率一覧と重みの数が一致していません", 2},
      {"missing unit", OddsRecord(4, 1, {4, 99}, {1, 1}), "アドミラルが存在しません：99", 1},
      {"missing pickup", OddsRecord(4, 1, {4}, {1}, {{77, 10}}), "ピックアップ アドミラルが存在しません：77", 1},
      {"rarity out of range", OddsRecord(7, 1, {4}, {1}), "outside 0 to 6", 0},
      {"negative rarity", OddsRecord(-1, 1, {4}, {1}), "outside 0 to 6", 0},
      {"zero list weights", OddsRecord(4, 1, {4, 5}, {0, 0}), "sums to 0", 0},
  };
  // Each case has its own log capture, so a message from an earlier case can't satisfy a later
  // one.
  for (const auto& c : cases) {
    ::base::LogCapture log;
    auto p = std::make_shared<GachaProbability>();
    // A type weight above zero keeps the type total from being zero, so the record is the only
    // thing wrong in a case.
    p->SetAdmiralProbability(1);
    p->Admiral().push_back(c.record);
    Gacha g;
    g.SetDetail1(Detail(p));
    const auto& t = *g.ProbabilityTable();
    EXPECT_TRUE(log.Contains(::base::Level::kError, c.log)) << c.name;
    // Emptiness is tested first because index 0 exists only when a group was built. With three ids
    // and two weights, the rows stop at the shorter list and give 2.
    EXPECT_EQ(t.Admirals->empty() ? 0u : (*t.Admirals)[0].size(), c.rows) << c.name;
  }
}

TEST_F(GachaTest, ZeroWeightSumsGiveZeroShares) {
  ::base::LogCapture log;
  auto p = std::make_shared<GachaProbability>();
  p->Admiral().push_back(OddsRecord(3, 0, {1}, {1}));
  Gacha g;
  g.SetDetail1(Detail(p));
  const auto& t = *g.ProbabilityTable();
  // The exact comparison also rules out NaN, which a plain 0 / 0 would give and which equals
  // nothing.
  for (const auto& row : *t.AdmiralRarity) EXPECT_EQ(row->ProbabilityRaw(), 0.0);
  EXPECT_TRUE(t.Admirals->empty());
  EXPECT_TRUE(log.Contains(::base::Level::kError, "sum to 0"));
  // A gacha without any odds gets an empty, zero table.
  Gacha none;
  EXPECT_EQ((*none.ProbabilityTable()->AdmiralRarity)[0]->Probability(), "0.000%");
}

// The raw value is a fraction of 1, shown as a percentage with three decimals: 0.123456 becomes
// 12.346%, and 0.0000049 is 0.00049 percent, which rounds down to 0.000%.
TEST(ProbabilityDisplayTest, PercentText) {
  struct Case {
    double raw;
    const char* text;
  } cases[] = {
      {0.03, "3.000%"},      {0.123456, "12.346%"}, {0.0000049, "0.000%"}, {0.000003, "0.000%"},
      {0.0000125, "0.001%"},  // 1.25 thousandths: ties to even
      {0.0000135, "0.001%"},  {0.035, "3.500%"},    {-0.5, "-50.000%"},   {1.0, "100.000%"},
  };
  for (const auto& c : cases) EXPECT_EQ(ProbabilityDisplay("x", c.raw).Probability(), c.text) << c.raw;
}

std::shared_ptr<Gacha> PublicGacha(int32_t id, const char* code) {
  auto g = std::make_shared<Gacha>();
  g->SetId(id);
  g->SetCode(code);
  g->SetActive(ActiveStatus::Publish);
  g->SetStartDate(Ts(kStart));
  g->SetEndDate(Ts(kEnd));
  return g;
}

// The list is sorted by code and then rotated so that the requested id comes first: codes a, b, c
// belong to ids 1, 2, 3, and asking for 3 gives 3, 1, 2.
TEST_F(GachaTest, SortedPublicGachasRotate) {
  Gachas table;
  table.Items() = {PublicGacha(2, "b"), PublicGacha(1, "a"), PublicGacha(3, "c")};
  // The three gachas to be filtered out have code "0", which would sort ahead of the letters, so
  // one slipping through would show up at the front.
  auto hidden = PublicGacha(4, "0");
  hidden->SetHidden(HiddenStatus::Hidden);
  auto unpublished = PublicGacha(5, "0");
  unpublished->SetActive(ActiveStatus::Unpublish);
  auto undated = PublicGacha(6, "0");
  undated->SetEndDate(nullptr);
  table.Items().insert(table.Items().end(), {hidden, unpublished, undated});
  auto ids = [&](int32_t id) {
    std::vector<int32_t> out;
    for (const auto& g : table.GetSortedPublicGachas(id)) out.push_back(g->Id());
    return out;
  };
  EXPECT_EQ(ids(3), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(ids(0), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ids(1), (std::vector<int32_t>{1, 2, 3}));
  // Id 4 exists but is hidden, so it is handled like an unknown id and the order stays unrotated.
  EXPECT_EQ(ids(4), (std::vector<int32_t>{1, 2, 3}));
  // Both ends included, one tick outside excluded.
  ctx.SetNow(kEnd);
  EXPECT_EQ(ids(2), (std::vector<int32_t>{2, 3, 1}));
  ctx.SetNow(kEnd.AddTicks(1));
  EXPECT_TRUE(ids(2).empty());
  // The culture's order, not the ordinal one ("B" < "a" by code units); equal codes stay in order.
  ctx.SetNow(kStart);
  ctx.SetCulture("ja-JP");
  table.Items() = {PublicGacha(1, "B"), PublicGacha(2, "a"), PublicGacha(3, "b"), PublicGacha(4, "a")};
  EXPECT_EQ(ids(0), (std::vector<int32_t>{2, 4, 3, 1}));
}

TEST_F(GachaTest, IsHeldAtBothEnds) {
  auto g = PublicGacha(1, "a");
  // Hidden on purpose: being held depends on the dates alone, unlike the public list.
  g->SetHidden(HiddenStatus::Hidden);
  struct Case {
    DateTime now;
    bool held;
  } cases[] = {{kStart.AddTicks(-1), false}, {kStart, true}, {kEnd, true}, {kEnd.AddTicks(1), false}};
  for (const auto& c : cases) {
    ctx.SetNow(c.now);
    EXPECT_EQ(g->IsHeld(), c.held) << c.now.Ticks();
  }
  ctx.SetNow(kStart);
  g->SetStartDate(nullptr);
  EXPECT_FALSE(g->IsHeld());
}

// A cost's type is matched against the item id of a stack, or against the reward id of a present.
// Entries 1 and 5 are presents of item 8, and 2 and 3 are stacks of it.
TEST_F(GachaTest, CostLookups) {
  auto userAll = std::make_shared<user::All>();
  auto& inv = userAll->MutableInventory();
  auto stack = [&](int64_t id, int32_t itemId) {
    auto e = std::make_shared<user::Inventory>();
    e->SetId(id);
    e->MutableItem().SetItemId(itemId);
    inv.Items().push_back(e);
  };
  auto present = [&](int64_t id, int32_t rewardId) {
    auto e = std::make_shared<user::Inventory>();
    e->SetId(id);
    auto r = std::make_shared<Reward>();
    r->SetId(rewardId);
    e->MutablePresent().Reward().push_back(r);
    inv.Items().push_back(e);
  };
  present(1, 8);
  stack(2, 8);
  stack(3, 8);
  present(4, 30);
  present(5, 8);
  ctx.SetUser(userAll);
  GachaCost cost;
  cost.SetType(8);
  // Entry 1 comes earlier but is a present, so it is passed over; of the two stacks the first one
  // wins.
  EXPECT_EQ(UseCost(cost)->Id(), 2);
  EXPECT_EQ(UsePresentCost(cost, 5)->Id(), 5);
  EXPECT_EQ(UsePresentCost(cost, 4), nullptr);  // a present of another item
  EXPECT_EQ(UsePresentCost(cost, 2), nullptr);  // not a present
  cost.SetType(9);
  EXPECT_EQ(UseCost(cost), nullptr);
}

}  // namespace
}  // namespace kavro::api::types::master
