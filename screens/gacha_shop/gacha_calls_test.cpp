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

// A waiting present whose main reward is a cost item of the detail pays one draw (a special
// gacha's ticket) and is used up; a used or unfitting present is refused with nothing applied.
TEST_F(GachaCallsTest, APresentOfACostItemPaysOneDrawAndIsUsedUp) {
  server->User({{"records",
                 "Inventory { items { id: 31 item { item_id: 8 count: 600 } }"
                 " items { id: 40 present { detail_type: PRESENT_DETAIL_TYPE_ADMIN name: \"ticket\""
                 "   reward { type: REWARD_TYPE_ITEM id: 8 count: 1 } } }"
                 " items { id: 41 present { detail_type: PRESENT_DETAIL_TYPE_ADMIN name: \"other\""
                 "   reward { type: REWARD_TYPE_ITEM id: 90 count: 1 } } } }"}});
  auto [ok, result] = Draw("ActionGacha", 11, 40);
  ASSERT_TRUE(ok);
  ASSERT_TRUE(result->User()->Inventory());
  const auto& changed = result->User()->Inventory()->Items();
  ASSERT_EQ(changed.size(), 1u);  // the present only: the currency stack is not charged
  EXPECT_EQ(changed[0]->Id(), 40);
  EXPECT_TRUE(changed[0]->Present()->ReceivedDate());
  EXPECT_EQ(result->User()->UserApiResponse()->Gacha()->Cost(), 40);
  EXPECT_FALSE(Draw("ActionGacha", 11, 40).first);  // used
  EXPECT_FALSE(Draw("ActionGacha", 11, 41).first);  // its reward is no cost of the detail
  auto inventory = Answers({"GetUserInventory"}).front()->User()->Inventory();
  for (const auto& entry : inventory->Items()) {
    if (entry->Id() == 31) {
      EXPECT_EQ(entry->Item()->Count(), 600);
    }
    if (entry->Id() == 41) {
      EXPECT_FALSE(entry->Present()->ReceivedDate());
    }
  }
}

}  // namespace
}  // namespace kavro::scenes::shop
