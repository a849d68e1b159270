/*
 * Checks the reward lists, the stage lookup and the two RavEzede flags of BattleStatus against
 * small master tables built in memory. Each test sets fields on a fresh object and compares
 * rewards by value through Equals.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;

std::shared_ptr<Reward> MakeReward(RewardType type, int32_t id, int32_t count) {
  auto r = std::make_shared<Reward>();
  r->SetType(type);
  r->SetId(id);
  r->SetCount(count);
  return r;
}

// The context is built from master, so master must be declared first. SetUp then adds its rows
// through the same shared tables: item 6 as an admiral point item and stage 1001.
struct BattleStatusFixture : ::testing::Test {
  std::shared_ptr<m::All> master = MasterWithTables();
  data::ScopedDataContext context{master};
  void SetUp() override {
    auto point = std::make_shared<m::Item>();
    point->SetId(6);
    point->SetDetailId(m::ItemDetail::AdmiralPoint);
    master->Items()->Items_().push_back(point);
    auto stage = std::make_shared<m::Stage>();
    stage->SetId(1001);
    master->Stages()->Items().push_back(stage);
  }
};

// Amounts are set in a different order from the expected one, to show that the result follows the
// fixed table. The negative amount adds no entry, and neither do RavEzede and building material,
// so three of the six setters give a reward.
TEST_F(BattleStatusFixture, PointRewardsInTheirOrder) {
  BattleStatus s;
  EXPECT_TRUE(s.PointDropItem().empty());
  auto grid = s.DropItemDisplay();
  ASSERT_EQ(grid.size(), 10u);
  for (const auto& r : grid) EXPECT_TRUE(r->Equals(Reward()));

  s.SetRewardFriendPoint(5);
  s.SetRewardRedCrest(2);
  s.SetRewardAdmiralPoint(30);
  s.SetRewardRudPoint(-4);  // treated as 0
  s.SetRewardRavEzede(9);
  s.SetRewardBuildingMaterialA(3);
  auto points = s.PointDropItem();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[0]->Equals(*MakeReward(RewardType::Item, 6, 30)));
  EXPECT_TRUE(points[1]->Equals(*MakeReward(RewardType::Item, 15, 2)));
  EXPECT_TRUE(points[2]->Equals(*MakeReward(RewardType::Item, 11, 5)));
}

TEST_F(BattleStatusFixture, ResultGrid) {
  BattleStatus s;
  s.SetRewardAdmiralPoint(30);
  s.SetRewardFriendPoint(5);
  // Item 6 is also in the drops, yet the grid shows it once, from the admiral point amount; the
  // battleark follows the points at index 2.
  s.DropItem() = {MakeReward(RewardType::Item, 6, 30), MakeReward(RewardType::Battleark, 7, 1)};
  auto grid = s.DropItemDisplay();
  ASSERT_EQ(grid.size(), 10u);
  EXPECT_TRUE(grid[0]->Equals(*MakeReward(RewardType::Item, 6, 30)));
  EXPECT_TRUE(grid[1]->Equals(*MakeReward(RewardType::Item, 11, 5)));
  EXPECT_TRUE(grid[2]->Equals(*MakeReward(RewardType::Battleark, 7, 1)));
  EXPECT_NE(grid[2], s.DropItem()[1]);  // a copy
  for (size_t i = 3; i < 10; ++i) EXPECT_TRUE(grid[i]->Equals(Reward())) << i;

  BattleStatus many;
  // More drops than the 10 grid places: all 12 must survive, in order and without padding.
  for (int i = 0; i < 12; ++i) many.DropItem().push_back(MakeReward(RewardType::Battleark, 100 + i, 1));
  auto full = many.DropItemDisplay();
  ASSERT_EQ(full.size(), 12u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(full[i]->Id(), 100 + i);
}

TEST_F(BattleStatusFixture, StageAndRavEzedeFlags) {
  BattleStatus s;
  s.SetStageId(1001);
  EXPECT_EQ(s.Stage(), master->Stages()->Items()[0]);
  s.SetStageId(5);
  EXPECT_EQ(s.Stage(), nullptr);
  // The show flag needs both a positive amount and the Already status, while the exist flag
  // follows the amount alone.
  struct Case {
    int32_t amount;
    FirstRewardStatus first;
    bool exist, show;
  } cases[] = {{50, FirstRewardStatus::Clear, true, false},
               {50, FirstRewardStatus::Already, true, true},
               {0, FirstRewardStatus::Already, false, false}};
  for (const auto& c : cases) {
    s.SetRewardRavEzede(c.amount);
    s.SetFirstReward(c.first);
    EXPECT_EQ(s.IsRavEzedeExist(), c.exist) << c.amount;
    EXPECT_EQ(s.IsShowRavEzedeOnResult(), c.show) << c.amount;
  }
}

}  // namespace
}  // namespace kavro::api::types::user
