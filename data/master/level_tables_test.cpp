/*
 * Checks the lookups of the level, cap, bond and player tables, each on a small row set pushed
 * straight into the table's Items(), so no master data context is set up. The sets hold duplicate
 * rows, neighbouring groups and gaps, because the tests are about which row wins and what a miss
 * gives. A miss in a Find method yields nullopt or null, while NextLevel, GetMaxLevel and
 * NextMaxLevel fall back to 1 and log an error, which LogCapture counts.
 */
#include <gtest/gtest.h>

#include "base/log.h"
#include "data/master/master_test_fixture.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

using namespace testing;

TEST(LevelTablesTest, LevelReachedByATotal) {
  AdmiralLevels levels;
  // Rarity 3 comes first and shares the levels of rarity 4; a rarity-4 row with another curve.
  levels.Items() = {MakeLevel(3, GrowthType::Normal, 1, 0, 10),    MakeLevel(3, GrowthType::Normal, 2, 10, 30),
                    MakeLevel(4, GrowthType::Normal, 1, 0, 100),   MakeLevel(4, GrowthType::Normal, 2, 100, 300),
                    MakeLevel(4, GrowthType::Normal, 3, 300, 600), MakeLevel(4, GrowthType::Early, 4, 0, 1)};
  struct Case {
    int32_t rarity;
    GrowthType growth;
    int32_t total, cap, level;
  } cases[] = {
      {4, GrowthType::Normal, 100, 99, 2},  // exactly a row's total
      {4, GrowthType::Normal, 99, 99, 1},   // one below stays
      {4, GrowthType::Normal, 50, 99, 1},   // never reads the rarity-3 rows
      {4, GrowthType::Normal, 99999, 99, 3},
      {4, GrowthType::Normal, 99999, 2, 2},  // capped
      {3, GrowthType::Normal, 10, 99, 2},
      {4, GrowthType::Early, 5, 99, 4},  // the experience curve picks the group
  };
  for (const auto& c : cases) EXPECT_EQ(levels.NextLevel(c.rarity, c.growth, c.total, c.cap), c.level) << c.total;
  EXPECT_EQ(levels.FindLevel(4, GrowthType::Late, 1000), std::nullopt);
  // Starts after the table cases, so the count below covers the failed NextLevel call and none of
  // the earlier lookups.
  base::LogCapture log;
  EXPECT_EQ(levels.NextLevel(5, GrowthType::Normal, 1000, 50), 1);  // no group: logged, neutral
  EXPECT_EQ(log.Count(base::Level::kError), 1u);

  EXPECT_EQ(levels.FindLevelRow(4, GrowthType::Normal, 2)->NextLevelExperiment(), 300);
  EXPECT_EQ(levels.FindLevelRow(4, GrowthType::Normal, 9), nullptr);
  // The result is the row's current total, not its next one: level 3 starts at 300 and runs to
  // 600. A level without a row gives 0.
  EXPECT_EQ(levels.CalcExperiment(4, GrowthType::Normal, 3), 300);  // the total that reaches the cap
  EXPECT_EQ(levels.CalcExperiment(4, GrowthType::Normal, 9), 0);
}

TEST(LevelTablesTest, CapsByRarityAndStage) {
  BattlearkMaxLevels caps;
  // The second (3, 1) row repeats a pair with a higher cap. Lookups by stage must ignore it, yet
  // the final cap of rarity 3 is its 99 and not the 70 of stage 2.
  caps.Items() = {MakeCap(3, 0, 50), MakeCap(3, 1, 60), MakeCap(3, 2, 70), MakeCap(3, 1, 99), MakeCap(4, 0, 80)};
  EXPECT_EQ(caps.GetMaxLevel(3, 1), 60);  // the first row of the pair
  EXPECT_EQ(caps.NextMaxLevel(3, 1), 70);
  EXPECT_EQ(caps.NextMaxLevel(3, 2), 70);  // no stage 3: no further evolution
  EXPECT_EQ(caps.FindFinalMaxLevel(3), 99);
  EXPECT_EQ(caps.FindFinalMaxLevel(5), std::nullopt);
  base::LogCapture log;
  EXPECT_EQ(caps.GetMaxLevel(5, 0), 1);
  EXPECT_EQ(caps.NextMaxLevel(5, 0), 1);
  EXPECT_EQ(log.Count(base::Level::kError), 2u);
  EXPECT_EQ(caps.FindMaxLevel(5, 0), std::nullopt);
}

TEST(LevelTablesTest, BondAndPlayerRows) {
  AdmiralBondLevels bonds;
  // The element type is deduced from the first entry, so the later ones can be bare braces. The
  // third entry repeats level 1 of curve 2, and its 999 must lose to the earlier 100.
  for (auto [level, curve, next] : {std::tuple{1, 2, 100}, {1, 0, 5}, {1, 2, 999}, {2, 2, 200}}) {
    auto row = std::make_shared<AdmiralBondLevelInfo>();
    row->SetLevel(level);
    row->SetBonds(curve);
    row->SetNextLevelExperiment(next);
    bonds.Items().push_back(row);
  }
  // The arguments are curve, then level, the reverse of the tuples above.
  EXPECT_EQ(bonds.FindNextLevelExperience(2, 1), 100);
  EXPECT_EQ(bonds.FindNextLevelExperience(0, 1), 5);
  EXPECT_EQ(bonds.FindNextLevelExperience(0, 2), std::nullopt);  // other curves are skipped

  AdmiralBondMaxLevels bondCaps;
  auto cap = std::make_shared<AdmiralBondMaxLevel>();
  cap->SetBond(2);
  cap->SetMaxLevel(10);
  bondCaps.Items().push_back(cap);
  EXPECT_EQ(bondCaps.FindMaxLevel(2), 10);
  EXPECT_EQ(bondCaps.FindMaxLevel(3), std::nullopt);

  PlayerLevels players;
  auto row = std::make_shared<PlayerLevelInfo>();
  row->SetLevel(7);
  row->SetNextLevelExperiment(700);
  players.Items().push_back(row);
  // Rows are matched by their level, not by position: level 7 is the only row here.
  EXPECT_EQ(players.FindLevel(7)->NextLevelExperiment(), 700);
  EXPECT_EQ(players.FindLevel(8), nullptr);
}

}  // namespace
}  // namespace kavro::api::types::master
