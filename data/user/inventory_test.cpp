/*
 * Tests the inventory members against a small master table, and the deadline, receipt and main
 * reward members of a present. Stack and Gift build the two kinds of entry, and Ids reduces a list
 * to entry ids so that content and order are compared together. The fixture supplies the master
 * rows; the PresentTest cases do without them, and the one about dates fixes the clock instead.
 */
#include "data/user/inventory.h"

#include <gtest/gtest.h>

#include "data/data_context.h"

namespace kavro::api::types::user {
namespace {

std::shared_ptr<master::Item> MasterRow(int32_t id, int32_t limit, master::ItemType type = master::ItemType::Normal,
                                        std::string code = "") {
  auto row = std::make_shared<master::Item>();
  row->SetId(id);
  row->SetLimit(limit);
  row->SetType(type);
  row->SetCode(std::move(code));
  return row;
}

// Makes an entry with a stack and no present; Gift makes the reverse.
std::shared_ptr<Inventory> Stack(int64_t id, int32_t itemId, int32_t count, int32_t addLimit = 0) {
  auto e = std::make_shared<Inventory>();
  e->SetId(id);
  e->MutableItem().SetItemId(itemId);
  e->MutableItem().SetCount(count);
  e->MutableItem().SetAddLimit(addLimit);
  return e;
}

std::shared_ptr<::kavro::api::types::Reward> ItemReward(int32_t id, int32_t count = 1) {
  auto r = std::make_shared<::kavro::api::types::Reward>();
  r->SetType(RewardType::Item);
  r->SetId(id);
  r->SetCount(count);
  return r;
}

std::shared_ptr<Inventory> Gift(int64_t id, std::vector<std::shared_ptr<::kavro::api::types::Reward>> rewards,
                                std::optional<int64_t> receivedSeconds = std::nullopt,
                                PresentDetailType type = PresentDetailType::Admin) {
  auto e = std::make_shared<Inventory>();
  e->SetId(id);
  auto& p = e->MutablePresent();
  p.SetDetailType(type);
  p.Reward() = std::move(rewards);
  // The date is touched just when a time is given, since its mere presence marks a present as
  // received. Calling the mutable accessor for the others would move them to the received list.
  if (receivedSeconds) p.MutableReceivedDate().SetSeconds(*receivedSeconds);
  return e;
}

std::vector<int64_t> Ids(const std::vector<std::shared_ptr<Inventory>>& list) {
  std::vector<int64_t> ids;
  for (const auto& e : list) ids.push_back(e->Id());
  return ids;
}

class InventoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SetUp runs after the context was built around _master, and the rows still count because both
    // refer to the same object.
    for (auto row : {MasterRow(71, 1000), MasterRow(82, 30), MasterRow(200, 0, master::ItemType::Instant),
                     MasterRow(201, 0, master::ItemType::Instant, "ap_recover"),
                     MasterRow(202, 0, master::ItemType::Normal, "special_gacha_ticket")})
      _master->MutableItems().Items_().push_back(row);
  }

  // Must stay declared before _context, which is initialised from it; members are built in
  // declaration order.
  std::shared_ptr<master::All> _master = std::make_shared<master::All>();
  data::ScopedDataContext _context{_master};
};

TEST_F(InventoryTest, CurrencyCountersReadTheFirstStack) {
  Inventorys inv;
  EXPECT_EQ(inv.RavEzedeFree(), 0);
  EXPECT_EQ(inv.RavEzedeDisplay(), "000000");
  // Items 8 and 7 supply the two parts of RavEzede, 120 + 30 = 150. Item 13 has two stacks on
  // purpose.
  inv.Items() = {Stack(1, 8, 120), Stack(2, 7, 30), Stack(3, 13, 5), Stack(4, 13, 9)};
  EXPECT_EQ(inv.RavEzede(), 150);
  EXPECT_EQ(inv.RavEzedeDisplay(), "000150");
  EXPECT_EQ(inv.GreenCrest(), 5);  // the first of two stacks
  EXPECT_EQ(inv.GetInventory(13)->Id(), 3);
  EXPECT_EQ(inv.GetInventory(99), nullptr);
  // 1234537 + 30 = 1234567, one digit more than the pattern's six, to show that nothing is cut
  // off.
  inv.Items()[0]->MutableItem().SetCount(1234537);
  EXPECT_EQ(inv.RavEzedeDisplay(), "1234567");
  inv.Items().push_back(Stack(5, 6, 42));
  EXPECT_EQ(inv.AdmiralPointDisplay(), "0000042");
  EXPECT_EQ(inv.RudPointDisplay(), "0000000");
}

TEST_F(InventoryTest, LimitsAddTheStacksAllowance) {
  Inventorys inv;
  EXPECT_EQ(inv.LimitCount()[71], 1000);
  EXPECT_EQ(inv.LimitCount()[999], 0);
  // Item 999 has no master row, so its limit comes wholly from the stack's 7.
  inv.Items() = {Stack(1, 71, 5, 200), Stack(2, 82, 3, 10), Stack(3, 999, 1, 7)};
  EXPECT_EQ(inv.LimitCount()[71], 1200);
  EXPECT_EQ(inv.LimitCount()[82], 40);
  EXPECT_EQ(inv.MaxFastBuildingTicket(), 30);  // add_limit not added
  EXPECT_EQ(inv.LimitCount()[999], 7);
  EXPECT_EQ(inv.FastBuildTicket(), 3);
  EXPECT_EQ(MasterItemOf(*inv.Items()[0])->Limit(), 1000);
  EXPECT_EQ(MasterItemOf(*inv.Items()[2]), nullptr);
}

TEST_F(InventoryTest, BlueprintsAreSummedOverTheirStacks) {
  for (int32_t id : {300, 301}) {
    auto row = MasterRow(id, 0);
    row->SetDetailId(master::ItemDetail::Blueprint);
    _master->MutableItems().Items_().push_back(row);
  }
  Inventorys inv;
  EXPECT_EQ(inv.TotalBlueprint(), 0);
  // The expected 9 is 2 + 3 + 4 from the stacks of 300 and 301. Item 71 is no blueprint, the gift
  // has no stack, and 999 has no master row.
  inv.Items() = {Stack(1, 300, 2), Stack(2, 71, 50), Stack(3, 301, 3), Stack(4, 300, 4), Gift(5, {ItemReward(300)}),
                 Stack(6, 999, 8)};
  EXPECT_EQ(inv.TotalBlueprint(), 9);
}

TEST_F(InventoryTest, PresentListsOrderAndFilter) {
  Inventorys inv;
  EXPECT_EQ(inv.NotificationCountDisplay(), "00");
  // The ids are out of order so that sorting shows. Entry 20 has detail type None and entry 30 is
  // a stack, so neither may appear in any list.
  inv.Items() = {
      Gift(7, {ItemReward(200), ItemReward(200)}),   // use present: two instant items
      Gift(12, {ItemReward(200), ItemReward(71)}),   // instant and normal
      Gift(9, {}),                                  // no rewards
      Gift(20, {}, std::nullopt, PresentDetailType::None),
      Gift(3, {ItemReward(71)}, 500), Gift(4, {ItemReward(71)}, 900), Gift(5, {ItemReward(71)}, 500),
      Stack(30, 71, 1),
  };
  EXPECT_EQ(Ids(inv.UnreceivedPresents()), (std::vector<int64_t>{12, 9, 7}));
  // Just 7 drops out, as both its rewards are Instant. Entry 12 mixes in a Normal item and entry 9
  // has no rewards, so neither is a use present.
  EXPECT_EQ(Ids(inv.AcceptableUnreceivedPresents()), (std::vector<int64_t>{12, 9}));
  EXPECT_EQ(Ids(inv.ReceivedPresents()), (std::vector<int64_t>{4, 3, 5}));  // equal times keep their order
  EXPECT_EQ(inv.UnreceivedPresentsCount(), 3);
  EXPECT_EQ(inv.ReceivedPresentsCount(), 3);
  EXPECT_EQ(inv.NotificationCount(), 3);
  EXPECT_EQ(inv.NotificationCountDisplay(), "03");
  EXPECT_EQ(MasterItemOf(*inv.Items()[0]), nullptr);  // a present has no stack

  // These have no received date, so they join the 3 already waiting: 3 + 120 = 123.
  for (int i = 0; i < 120; ++i) inv.Items().push_back(Gift(100 + i, {}));
  EXPECT_EQ(inv.NotificationCountDisplay(), "123");
}

TEST_F(InventoryTest, ReceiptsOrderBySecondsThenNanosWhateverTheYear) {
  Inventorys inv;
  constexpr int64_t kYear9999 = 253'402'300'799;  // far past the range of a count of nanoseconds
  auto late = Gift(1, {ItemReward(71)}, kYear9999);
  auto later = Gift(2, {ItemReward(71)}, kYear9999);
  later->MutablePresent().MutableReceivedDate().SetNanos(5);
  auto early = Gift(3, {ItemReward(71)}, 10);
  // The largest nanos value sits on the older time, so comparing nanos before seconds would put
  // this entry too far forward.
  early->MutablePresent().MutableReceivedDate().SetNanos(999'999'999);
  inv.Items() = {early, late, later, Gift(4, {ItemReward(71)}, -kYear9999)};
  // Entries 2 and 1 share their seconds and differ by 5 nanos; then comes 3, and the negative time
  // of 4 goes last.
  EXPECT_EQ(Ids(inv.ReceivedPresents()), (std::vector<int64_t>{2, 1, 3, 4}));
}

TEST_F(InventoryTest, PresentKindsTestTheMainReward) {
  auto admiral = std::make_shared<::kavro::api::types::Reward>();
  admiral->SetType(RewardType::Admiral);
  // The id equals that of the "ap_recover" item, so the reward type alone keeps this present from
  // passing as one.
  admiral->SetId(201);
  // In the second case the main reward is the ticket. The "ap_recover" item behind it must not
  // count, and the Normal type of 202 rules out a use present.
  struct Case {
    std::shared_ptr<Inventory> entry;
    bool use, ap, ticket;
  } cases[] = {
      {Gift(1, {ItemReward(201)}), true, true, false},
      {Gift(2, {ItemReward(202), ItemReward(201)}), false, false, true},
      {Gift(3, {admiral}), false, false, false},
      {Gift(4, {}), false, false, false},
      {Stack(5, 201, 1), false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry->Id());
    EXPECT_EQ(c.entry->IsUsePresent(), c.use);
    EXPECT_EQ(c.entry->IsApRecover(), c.ap);
    EXPECT_EQ(c.entry->IsSpecialGachaTicket(), c.ticket);
  }
}

TEST_F(InventoryTest, UsePresentLookupMatchesTheMainRewardOnly) {
  Inventorys inv;
  // Item 87 has no master row in the fixture; the lookup compares ids and needs none.
  inv.Items() = {Gift(4, {ItemReward(87)}), Gift(5, {ItemReward(1), ItemReward(87)}), Gift(6, {ItemReward(87)})};
  EXPECT_EQ(inv.GetUsePresentInventory(87, 5), nullptr);
  EXPECT_EQ(inv.GetUsePresentInventory(87, 6)->Id(), 6);
  EXPECT_EQ(inv.GetUsePresentInventory(1, 5)->Id(), 5);
}

TEST(PresentTest, DeadlineAndReceiptTexts) {
  // Now: 2025-03-01 00:00 UTC.
  data::ScopedDataContext context(nullptr, nullptr, base::DateTime(2025, 3, 1, 0, 0, 0));
  const int64_t now = base::ToUnixSeconds(base::DateTime(2025, 3, 1, 0, 0, 0));
  Present p;
  // No end date is set yet, which gives the text for a year or more.
  EXPECT_EQ(p.EndDateDisplay(), "受け取り期限：1年以上");
  // Exactly seven days left is still plain text, and one hour less adds the colour, as does a
  // deadline already past. Dates are shown in Japan time, nine hours ahead of UTC: 60 seconds
  // before the fixed time is still February in UTC but March 1 in Japan.
  struct Case {
    int64_t offsetSeconds;
    std::string text;
  } cases[] = {
      {7 * 86400, "受け取り期限：2025/3/8"},
      {7 * 86400 - 3600, "<color=#FF4443>受け取り期限：2025/3/8</color>"},
      {-60, "<color=#FF4443>受け取り期限：2025/3/1</color>"},
      {3 * 86400 + 16 * 3600 + 1800, "<color=#FF4443>受け取り期限：2025/3/5</color>"},  // 16:30 UTC is the next Japan day
      {4 * 86400 + 3 * 3600, "<color=#FF4443>受け取り期限：2025/3/5</color>"},
  };
  for (const auto& c : cases) {
    p.MutableEndDate().SetSeconds(now + c.offsetSeconds);
    EXPECT_EQ(p.EndDateDisplay(), c.text) << c.offsetSeconds;
  }
  // 20:04:05 UTC plus nine hours is 05:04:05 on the next day. Month and day are padded here,
  // unlike in the deadline text.
  p.MutableReceivedDate().SetSeconds(base::ToUnixSeconds(base::DateTime(2025, 1, 2, 20, 4, 5)));
  EXPECT_EQ(p.ReceivedDateDisplay(), "2025/01/03 05:04:05");
  // Midnight UTC is hour 9 in Japan.
  EXPECT_EQ(p.ServerTime().Hour(), 9);
}

TEST(PresentTest, MainReward) {
  Present p;
  EXPECT_EQ(p.MainReward(), nullptr);
  EXPECT_EQ(p.MainRewardCount(), "");
  auto admiral = std::make_shared<::kavro::api::types::Reward>();
  admiral->SetType(RewardType::Admiral);
  admiral->SetCount(1);
  // The first reward is the main one, whatever its type, so the 50 of the second never shows.
  p.Reward() = {admiral, ItemReward(8, 50)};
  EXPECT_EQ(p.MainReward(), admiral);
  // A count of 1 gives an empty text; the number appears from 2, as the last check shows.
  EXPECT_EQ(p.MainRewardCount(), "");
  admiral->SetCount(2);
  EXPECT_EQ(p.MainRewardCount(), "2");
}

}  // namespace
}  // namespace kavro::api::types::user
