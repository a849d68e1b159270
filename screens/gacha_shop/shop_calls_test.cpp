/*
 * Buys shop rows with presents against a devserver process and checks what the server grants,
 * marks as used or refuses. Before each test the user record is set to one item stack and two
 * presents. Buy sends a batch with a single item and turns a failure into null, while Entry asks
 * the server afresh for its stored inventory. The tests look at both, so a purchase has to be
 * right in its answer and in what the server keeps.
 */
#include <gtest/gtest.h>

#include "api/testing/devserver_session.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::scenes::shop {
namespace {

// The devserver's purchase that a present pays: the AP recovery row of the home rows (7, goods
// item 133) bought with a present of item 133.
class ShopCallsTest : public api::testing::DevServerTest {
 protected:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options o;
    o.masterExtraNames.push_back("home_master");
    return o;
  }
  void SetUp() override {
    DevServerTest::SetUp();
    OpenSession();
    server->User({{"records",
                   "profile { stamina: 3 max_stamina: 50 }"
                   " Inventory { items { id: 31 item { item_id: 8 count: 100 } }"
                   " items { id: 50 present { detail_type: PRESENT_DETAIL_TYPE_ADMIN name: \"AP\""
                   "   reward { type: REWARD_TYPE_ITEM id: 133 count: 1 } } }"
                   " items { id: 51 present { detail_type: PRESENT_DETAIL_TYPE_ADMIN name: \"ticket\""
                   "   reward { type: REWARD_TYPE_ITEM id: 140 count: 1 } } } }"}});
  }
  // Null stands alike for a call error, an empty answer and a refused purchase, so the tests can
  // tell that nothing was bought but not why.
  std::shared_ptr<api::types::RpcResult> Buy(int32_t row, int64_t inventoryId, int32_t count = 1) {
    api::types::UseCountList request;
    auto item = std::make_shared<api::types::UseItemList>();
    item->SetItemId(row);
    item->SetInventoryId(inventoryId);
    item->SetCount(count);
    request.Items().push_back(item);
    auto [error, response] = RunBatch({{"ActionBuyShop", request.ToBytes()}});
    if (error || !response || response->Responses().empty() || !response->Responses().front()->BatchExecuteSuccess())
      return nullptr;
    return api::types::RpcResult::Parse(response->Responses().front()->Data());
  }
  // Gives null for an unknown id. The tests dereference the result, so the id must be one that
  // SetUp stored.
  std::shared_ptr<api::types::user::Inventory> Entry(int64_t id) {
    auto inventory = Answers({"GetUserInventory"}).front()->User()->Inventory();
    for (const auto& e : inventory->Items())
      if (e->Id() == id) return e;
    return nullptr;
  }
};

TEST_F(ShopCallsTest, APresentPaysItsRowOnceAndIsUsedUp) {
  auto result = Buy(7, 50);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->User()->Profile()->Stamina(), 50);
  const auto& changed = result->User()->Inventory()->Items();
  // The answer carries just the entry that changed; the stack 31 and the present 51 are not in it.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0]->Id(), 50);
  EXPECT_TRUE(changed[0]->Present()->ReceivedDate());
  EXPECT_TRUE(Entry(50)->Present()->ReceivedDate());
  EXPECT_FALSE(Buy(7, 50));  // used
}

TEST_F(ShopCallsTest, APresentThatDoesNotPayTheRowIsRefusedWithNothingApplied) {
  struct Case {
    const char* what;
    int32_t row;
    int64_t inventoryId;
    int32_t count;
  };
  const Case cases[] = {
      {"no such entry", 7, 99, 1},
      {"a stack, not a present", 7, 31, 1},
      {"its reward is none of the row's goods", 7, 51, 1},
      {"one present for two purchases", 7, 50, 2},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Buy(c.row, c.inventoryId, c.count)) << c.what;
  }
  // The four cases share one session, so checking the stored state once after the loop covers them
  // together: any applied row would have moved stamina off 3.
  auto profile = Answers({"GetUserProfile"}).front()->User()->Profile();
  EXPECT_EQ(profile->Stamina(), 3);
  EXPECT_FALSE(Entry(50)->Present()->ReceivedDate());
  EXPECT_FALSE(Entry(51)->Present()->ReceivedDate());
  EXPECT_EQ(Entry(31)->Item()->Count(), 100);
}

}  // namespace
}  // namespace kavro::scenes::shop
