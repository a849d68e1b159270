/*
 * Checks a player's battleark record against the master tables that the fixture installs in the
 * data context. A test adds master rows first, makes a record that names one of them by id, then
 * reads derived values such as status, combat power, level caps, sort order and filter results.
 * The record finds its row through the current context at the time of the read, so changes to the
 * tables show up in later reads. The computed status is the exception, because it stays cached
 * until it is recalculated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "data/data_context.h"
#include "data/master/growth_curve.h"
#include "data/master/master_test_fixture.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;
using m::TagType;

// Members are initialised in declaration order, so master must stay above context, which is built
// from it.
struct BattlearkFixture : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  data::ScopedDataContext context{master, UserWithLists()};

  // The returned pointer is the stored row itself, so setters called on it afterwards change the
  // table the record reads. Rarity 3 is the default because the cap and level rows in the
  // experience test are keyed to it.
  std::shared_ptr<m::Battleark> AddMaster(int32_t id, std::initializer_list<TagType> shipType = {TagType::ShiptypeM},
                                          int32_t rarity = 3) {
    auto b = FlatBattleark(id, shipType, rarity);
    master->Battlearks()->Items().push_back(b);
    return b;
  }
};

// The record's own ShortCount of 5 must not reach the sum. With the master's 2 shots the short
// term is 0.76 x 100 x 2 = 152; with 5 it would be 380. The mean of 152 and 150 is 151, and 151 +
// 1000 + 13 x 100 + 30 x 10 gives the 2751.
TEST_F(BattlearkFixture, CombatPowerCountsShotsAndKeepsTheMasterCounts) {
  SetCounts(*AddMaster(1), 2, 0, 1);
  auto b = PlayerBattleark(10, 1);
  b->SetHp(1000);
  b->SetDef(30);
  b->SetAvd(125);
  b->SetRep(21);
  b->SetShortAtk(100);
  b->SetShortAcc(755);
  b->SetLongAtk(50);
  b->SetLongAcc(1200);
  b->SetShortCount(5);  // carried, never added
  EXPECT_EQ(b->Status().ShortCount, 2);
  EXPECT_EQ(b->Status().LongCount, 1);
  EXPECT_EQ(b->TotalValue(), 2783);  // terms 152, 0, 150; 31.5 + 2751 rounds up

  // The remaining stats stay 0, so the total is the range value alone. A term of 0 is left out of
  // the mean, which is why one working range keeps its full 200 or 300 instead of being halved.
  struct Case {
    int32_t shortAcc, longAcc, shortAtk, longAtk, total;
  } cases[] = {
      {0, 0, 0, 0, 0},          // no term: the attack adds 0
      {1005, 0, 100, 0, 200},   // 101 % is capped at 100: 200 from one term
      {0, 755, 0, 100, 227},    // long accuracy unrounded: 0.755 x 100 x 3 = 226.5
      {0, 1200, 0, 100, 300},   // and capped
  };
  for (const auto& c : cases) {
    auto r = PlayerBattleark(11, 1);
    r->SetShortAcc(c.shortAcc);
    r->SetLongAcc(c.longAcc);
    r->SetShortAtk(c.shortAtk);
    r->SetLongAtk(c.longAtk);
    EXPECT_EQ(r->TotalValue(), c.total) << c.shortAcc << " " << c.longAcc;
  }
}

// Status and its display texts are built on the first read, and a setter does not refresh them. A
// clone carries neither the cache nor the annotation, so it already shows 7 while the source still
// answers 5. Equality ignores both of these as well.
TEST_F(BattlearkFixture, StatusIsCachedUntilRecalcAndCopiesStartFresh) {
  AddMaster(1);
  auto b = PlayerBattleark(10, 1);
  b->SetHp(5);
  EXPECT_EQ(b->Status().Hp, 5);
  EXPECT_EQ(b->StatusDisplay().Hp, "5");
  b->SetHp(7);
  EXPECT_EQ(b->Status().Hp, 5);
  b->HasLvMaxAnnotation = true;
  auto copy = b->Clone();
  EXPECT_EQ(copy->Status().Hp, 7);
  EXPECT_FALSE(copy->HasLvMaxAnnotation);
  EXPECT_TRUE(copy->Equals(*b));
  b->RecalcStatus();
  EXPECT_EQ(b->Status().Hp, 7);
  EXPECT_EQ(b->StatusDisplay().Hp, "7");
}

// A record whose row is missing still answers from an empty row: cost 0, and a total of 1000 that
// comes from its own hp. Four reads leave three warnings, which fits TotalValue using the status
// cached by the read before it.
TEST_F(BattlearkFixture, MissingMasterRowWarnsOnEveryReadAndAnswersFromAnEmptyRow) {
  auto b = PlayerBattleark(10, 99);
  b->SetHp(1000);
  base::LogCapture log;
  EXPECT_NE(b->Master(), nullptr);
  EXPECT_EQ(b->Cost(), 0);
  EXPECT_EQ(b->Status().Hp, 1000);
  EXPECT_EQ(b->TotalValue(), 1000);
  EXPECT_EQ(log.Count(base::Level::kWarning), 3u);
  EXPECT_TRUE(log.Contains(base::Level::kWarning, "Battleark is null!"));
}

TEST_F(BattlearkFixture, LevelCapsAndExperience) {
  AddMaster(1);
  auto& caps = master->BattlearkMaxLevel()->Items();
  // The arguments are rarity, evolve stage and cap. Stage 0 appears twice, so the test can tell
  // that the first row wins and the 99 is ignored.
  caps = {m::testing::MakeCap(3, 0, 3), m::testing::MakeCap(3, 1, 5), m::testing::MakeCap(3, 0, 99)};
  auto& levels = master->BattlearkLevel()->Items();
  // Level n covers experience from (n - 1) x 100 up to n x 100. Levels run to 6, past the cap of
  // 3, so that a lookup can overshoot it.
  for (int32_t lv = 1; lv <= 6; ++lv) levels.push_back(m::testing::MakeLevel(3, m::GrowthType{}, lv, (lv - 1) * 100, lv * 100));

  // Level 2 with 150 points lies inside the row from 100 to 200. Adding 500 gives 650, beyond the
  // whole table, yet the answer stops at the cap of 3. Gained experience likewise stops at 200,
  // where level 3 begins.
  auto b = PlayerBattleark(10, 1, 2);
  b->SetExperimentPoint(150);
  b->SetNextExperimentPoint(200);
  EXPECT_EQ(b->MaxLevel(), 3);       // the first row of the stage
  EXPECT_EQ(b->NextMaxLevel(), 5);
  EXPECT_EQ(b->NextLevel(0), 2);
  EXPECT_EQ(b->NextLevel(500), 3);   // the table goes further, the cap does not
  EXPECT_EQ(b->CalcExperiment(20), 170);
  EXPECT_EQ(b->CalcExperiment(5000), 200);  // next_level_experiment of level 2
  EXPECT_EQ(b->NextLevelExperiment(), 50);
  b->SetLevel(3);
  b->SetExperimentPoint(200);
  EXPECT_EQ(b->NextLevelExperiment(), 200);  // at the cap: the raw value
  EXPECT_EQ(b->CalcExperiment(0), 200);
  b->SetEvolveStage(1);
  EXPECT_EQ(b->NextMaxLevel(), b->MaxLevel());  // no further stage

  // A stage or a curve without rows: an error and the record's level, never a failure.
  base::LogCapture log;
  b->SetEvolveStage(7);
  EXPECT_EQ(b->MaxLevel(), 3);
  master->BattlearkLevel()->Items().clear();
  // Going back to stage 0 gives the record a cap row again, so the second error comes from the
  // emptied level table and not from the cap lookup.
  b->SetEvolveStage(0);
  EXPECT_EQ(b->NextLevel(10), 3);
  EXPECT_EQ(log.Count(base::Level::kError), 2u);
}

// Differences compare the stats at the record's level with those at the given level and stage. The
// row's Min values apply at level 1 and the plain ones at the top level, so hp going from 100 to
// 90 reads -10. No change is shown as a single space, not as +0.
TEST_F(BattlearkFixture, DifferenceTexts) {
  auto row = AddMaster(1);
  row->SetMinHp(100);
  row->SetHp(90);
  row->SetMinAvd(0);
  row->SetAvd(5);
  row->SetMinShortAcc(0);
  row->SetShortAcc(4);
  row->SetMinDef(0);
  row->SetDef(25);
  auto b = PlayerBattleark(10, 1);
  const int32_t top = m::GrowthCurve::GetBattlearkMaxLv(3);
  auto same = b->GetDifferenceStatus(1, 0);
  for (const auto* t : {&same.Hp, &same.Def, &same.Rep, &same.Avd, &same.ShortAtk, &same.MiddleAtk, &same.LongAtk,
                        &same.ShortAcc, &same.MiddleAcc, &same.LongAcc, &same.ShortCount, &same.MiddleCount,
                        &same.LongCount})
    EXPECT_EQ(*t, " ");
  auto up = b->GetDifferenceStatus(top, 0);
  EXPECT_EQ(up.Hp, "-10");
  EXPECT_EQ(up.Def, "+25");   // a plain number for a battleark
  EXPECT_EQ(up.Avd, "+1%");   // 5 tenths round up
  EXPECT_EQ(up.ShortAcc, " ");  // 4 tenths round to nothing
}

// Ties on the sort key fall through to the master id and then to the record id, so two different
// records do not compare as equal here.
TEST_F(BattlearkFixture, SortKeysAndCompare) {
  AddMaster(1, {TagType::ShiptypeL}, 2);
  AddMaster(2, {TagType::ShiptypeS}, 2);
  AddMaster(3, {TagType::ShiptypeC}, 5);  // a container ship is a material
  auto a = PlayerBattleark(10, 1, 4), b = PlayerBattleark(11, 2, 4), c = PlayerBattleark(12, 2, 4);
  auto material = PlayerBattleark(13, 3, 1);
  // Keys 10 and -1 give the same answer as key 1, the rarity of 2.
  for (int32_t key : {1, 10, -1}) EXPECT_EQ(a->SortOrder(key), 2) << key;
  EXPECT_EQ(a->SortOrder(9), 603);
  EXPECT_EQ(a->SortOrder(0), 10);
  EXPECT_EQ(a->SortOrder(4), 4);

  const int32_t rarity = 1;
  EXPECT_EQ(a->Compare(*b, rarity, false, false), -1);  // same rarity: master id
  EXPECT_EQ(b->Compare(*c, rarity, false, false), -1);  // same row: record id
  EXPECT_EQ(b->Compare(*c, rarity, true, false), 1);    // reverse turns the tie-breaks too
  EXPECT_EQ(material->Compare(*a, rarity, false, true), -1);  // materials first with expFirst
  EXPECT_EQ(material->Compare(*a, rarity, true, true), -1);   // whatever reverse says
  // Without expFirst the material loses its privilege: in reverse its rarity of 5 puts it behind
  // the rarity 2 ship.
  EXPECT_EQ(material->Compare(*a, rarity, true, false), 1);
  EXPECT_EQ(a->Compare(*material, rarity, false, true), 1);
  // Comparing with another record type answers 0 instead of failing.
  Admiral notAShip;
  EXPECT_EQ(a->Compare(notAShip, rarity, false, false), 0);

  std::vector<std::shared_ptr<Battleark>> list{c, material, a, b};
  // std::sort needs a strict ordering, so the test is Compare below 0, which is false for an
  // element against itself. In reverse the ids run downwards: record 12 before 11, and master row
  // 2 before 1.
  std::sort(list.begin(), list.end(), [&](const auto& x, const auto& y) { return x->Compare(*y, rarity, true, true) < 0; });
  EXPECT_EQ(list, (std::vector<std::shared_ptr<Battleark>>{material, c, b, a}));
}

TEST_F(BattlearkFixture, FilterGroups) {
  AddMaster(1, {TagType::ShiptypeS}, 3);
  AddMaster(2, {TagType::ShiptypeC}, 3);
  AddMaster(3, {TagType::ShiptypeP}, 3)->SetExpItem(m::ExpItem::Exponly);
  AddMaster(4, {TagType::ShiptypeM}, 9);
  auto ship = PlayerBattleark(1, 1), container = PlayerBattleark(2, 2), powerUp = PlayerBattleark(3, 3),
       odd = PlayerBattleark(4, 4);
  // Bits of different groups must hold together. 0x1104 joins rarity 3, Small and Battleark: the
  // container matches the rarity bit alone and fails, while the plain small ship meets the three.
  // A key of 0 filters nothing.
  struct Case {
    int32_t key;
    bool ship, container, powerUp, odd;
  } cases[] = {
      {0, true, true, true, true},
      {0x4, true, true, true, false},       // rarity 3; rarity 9 has no bit
      {0x800, false, true, false, false},   // Container only
      {0x100, true, false, false, false},   // Small
      {0x2000, false, true, false, false},  // Material: container ships, not power-up items
      {0x4000, false, false, true, false},  // the unnamed power-up bit
      {0x1000, true, false, false, true},   // Battleark: neither materials nor power-up items
      {0x8000, false, false, false, false}, // bit 15 selects nothing
      {0x1104, true, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ship->Filter(c.key), c.ship) << std::hex << c.key;
    EXPECT_EQ(container->Filter(c.key), c.container) << std::hex << c.key;
    EXPECT_EQ(powerUp->Filter(c.key), c.powerUp) << std::hex << c.key;
    EXPECT_EQ(odd->Filter(c.key), c.odd) << std::hex << c.key;
  }
}

// Cost looks the row up again in the present tables, so after the swap id 1 is missing and the
// answer is 0. The pointer taken before the swap still shows the old cost of 7.
TEST_F(BattlearkFixture, KeptMasterRowOutlivesAMasterMerge) {
  auto row = AddMaster(1);
  row->SetCost(7);
  auto b = PlayerBattleark(10, 1);
  auto kept = b->Master();
  context.SetMaster(MasterWithTables());
  EXPECT_EQ(kept->Cost(), 7);
  base::LogCapture log;
  EXPECT_EQ(b->Cost(), 0);
}

}  // namespace
}  // namespace kavro::api::types::user
