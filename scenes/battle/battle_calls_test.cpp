#include <gtest/gtest.h>

#include <vector>

#include "api/testing/devserver_session.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::battle {
namespace {

// The devserver's battle end: a win's experience raises the levels of the player and of the
// active deck's units by the master's level tables (stage 101: player 50, admirals and
// battlearks 100).
class BattleCallsTest : public api::testing::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    OpenSession();
  }
  std::shared_ptr<api::types::RpcResult> End(api::types::BattleScore score) {
    api::types::BattleEndRequest request;
    request.SetStageId(101);
    request.SetScore(score);
    auto [error, response] = RunBatch({{"ActionBattleEnd", request.ToBytes()}});
    if (error || !response || response->Responses().empty() || !response->Responses().front()->BatchExecuteSuccess())
      return nullptr;
    return api::types::RpcResult::Parse(response->Responses().front()->Data());
  }
};

TEST_F(BattleCallsTest, AWinLevelsThePlayerAndTheDecksUnitsByTheTables) {
  // Deck 1: admirals 11 (rarity 3, 0 points) and 12 (rarity 4, level 2 at 150), battlearks 21
  // (rarity 3, 30 points) and 22; deck 2 is not sent.
  server->User({{"records",
                 "profile { level: 1 experiment_point: 60 stamina: 10 max_stamina: 50 cost: 30 active_deck_no: 1 }"
                 " battlearks { items { id: 21 battleark_id: 1 level: 1 experiment_point: 30 }"
                 " items { id: 22 battleark_id: 2 level: 1 } items { id: 23 battleark_id: 3 level: 1 } }"}});
  auto result = End(api::types::BattleScore::S);
  ASSERT_TRUE(result);
  const auto& profile = *result->User()->Profile();
  EXPECT_EQ(profile.ExperimentPoint(), 110);
  EXPECT_EQ(profile.Level(), 2);  // the top level of the table
  EXPECT_EQ(profile.CurrentExperimentPoint(), 100);
  EXPECT_EQ(profile.NextExperimentPoint(), 250);
  EXPECT_EQ(profile.MaxStamina(), 52);  // the new level's stamina and cost, the stamina filled
  EXPECT_EQ(profile.Cost(), 32);
  EXPECT_EQ(profile.Stamina(), 52);

  struct Want {
    int64_t id;
    int32_t level, points, next;
  };
  auto expect = [](const auto& units, std::vector<Want> want) {
    ASSERT_EQ(units.size(), want.size());
    for (size_t i = 0; i < units.size(); ++i) {
      EXPECT_EQ(units[i]->Id(), want[i].id);
      EXPECT_EQ(units[i]->Level(), want[i].level) << want[i].id;
      EXPECT_EQ(units[i]->ExperimentPoint(), want[i].points) << want[i].id;
      EXPECT_EQ(units[i]->NextExperimentPoint(), want[i].next) << want[i].id;
    }
  };
  expect(result->User()->Admirals()->Items(), {{11, 2, 100, 300}, {12, 2, 250, 300}});
  expect(result->User()->Battlearks()->Items(), {{21, 2, 130, 360}, {22, 1, 100, 120}});

  // A second win keeps the top level; a loss gains nothing.
  auto again = End(api::types::BattleScore::S);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->User()->Profile()->Level(), 2);
  EXPECT_EQ(again->User()->Profile()->ExperimentPoint(), 160);
  auto lost = End(api::types::BattleScore::F);
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->User()->Profile()->ExperimentPoint(), 160);
  EXPECT_FALSE(lost->User()->Admirals());
}

}  // namespace
}  // namespace kavro::scenes::battle
