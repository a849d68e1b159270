#include <gtest/gtest.h>

#include "api/testing/devserver_session.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::shop {
namespace {

namespace user = api::types::user;

// The devserver's draws, batch by batch: the units set for the player come back created, and the
// cost entry pays the detail's row of its item.
class GachaCallsTest : public api::testing::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    OpenSession();
    server->User({{"records",
                   "Inventory { items { id: 31 item { item_id: 8 count: 600 } } }"
                   " user_api_response { gacha { items { admiral_id: 2 } items { battleark_id: 1 } } }"}});
  }
  std::pair<bool, std::shared_ptr<api::types::RpcResult>> Draw(const std::string& name, int32_t detail, int64_t cost) {
    user::GachaRequest request;
    request.SetId(detail);
    request.SetCost(cost);
    auto [error, response] = RunBatch({{name, name == "ActionInitGachaEnd" ? std::string() : request.ToBytes()}});
    if (error || !response || response->Responses().empty()) return {false, nullptr};
    const auto& item = response->Responses().front();
    if (!item->BatchExecuteSuccess()) return {false, nullptr};
    return {true, api::types::RpcResult::Parse(item->Data())};
  }
};

TEST_F(GachaCallsTest, ADrawCreatesTheSetUnitsAndPaysItsCostRow) {
  auto [ok, result] = Draw("ActionGacha", 12, 31);  // the ten-draw of gacha 1: 500 of item 8
  ASSERT_TRUE(ok);
  const auto& items = result->User()->UserApiResponse()->Gacha()->Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->AdmiralId(), 2);
  EXPECT_GT(items[0]->UserAdmiralId(), 0);
  EXPECT_EQ(items[1]->BattlearkId(), 1);
  EXPECT_GT(items[1]->UserBattlearkId(), 0);
  EXPECT_EQ(result->User()->Inventory()->Items().front()->Item()->Count(), 100);
  EXPECT_EQ(result->User()->Admirals()->Items().back()->Id(), items[0]->UserAdmiralId());
  // A second draw is short of the currency: refused, nothing paid.
  EXPECT_FALSE(Draw("ActionGacha", 12, 31).first);
  EXPECT_FALSE(Draw("ActionGacha", 99, 0).first);  // no such detail
  EXPECT_FALSE(Draw("ActionGacha", 12, 77).first);  // no such entry
  auto [free, answer] = Draw("ActionGacha", 11, 0);  // no cost named: nothing paid
  ASSERT_TRUE(free);
  EXPECT_FALSE(answer->User()->Inventory());
}

TEST_F(GachaCallsTest, TheTutorialDrawCreatesItsUnitsOnlyWhenKept) {
  auto [ok, start] = Draw("ActionInitGachaStart", 12, 0);
  ASSERT_TRUE(ok);
  EXPECT_EQ(start->User()->UserApiResponse()->Gacha()->Items().front()->UserAdmiralId(), 0);
  EXPECT_FALSE(start->User()->Admirals());
  auto [kept, end] = Draw("ActionInitGachaEnd", 0, 0);
  ASSERT_TRUE(kept);
  EXPECT_GT(end->User()->UserApiResponse()->Gacha()->Items().front()->UserAdmiralId(), 0);
  EXPECT_EQ(end->User()->Admirals()->Items().size(), 1u);
}

}  // namespace
}  // namespace kavro::scenes::shop
