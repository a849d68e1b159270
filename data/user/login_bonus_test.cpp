/*
 * Checks how login bonus rewards are chosen and sorted into slots. The fixture installs a small
 * master item table, because a reward of type Item gets its kind from the master row with its id.
 * One test walks the total bonus through absent, received, unreceived and empty states; the other
 * fills the continuing bonus with duplicate, mixed and unknown rewards.
 */
#include <gtest/gtest.h>

#include "data/data_context.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {
namespace {

using RewardPtr = LoginBonus::RewardPtr;

RewardPtr Make(RewardType type, int32_t id, int32_t count) {
  auto r = std::make_shared<::kavro::api::types::Reward>();
  r->SetType(type);
  r->SetId(id);
  r->SetCount(count);
  return r;
}

class LoginBonusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using D = master::ItemDetail;
    // The tests rely on these ids: 8 fills the RavEzede slot, 6 AdmiralPoint, 13 GreenCrest, and
    // 71 goes to the materials. Id 999, used below, must stay out of this table.
    for (auto [id, detail] : {std::pair{8, D::RavEzede2}, {6, D::AdmiralPoint}, {71, D::ShipbuidingMaterial},
                              {13, D::GreenCrest}}) {
      auto row = std::make_shared<master::Item>();
      row->SetId(id);
      row->SetDetailId(detail);
      _master->MutableItems().Items_().push_back(row);
    }
  }
  std::shared_ptr<master::All> _master = std::make_shared<master::All>();
  // Must be declared after _master, since members are initialised in declaration order. The rows
  // added later in SetUp go into the same shared object.
  data::ScopedDataContext _context{_master};
};

TEST_F(LoginBonusTest, TotalBonusFollowsItsReceiveStatus) {
  LoginBonus bonus;
  EXPECT_FALSE(bonus.IsTotalLoginReceived());
  EXPECT_EQ(bonus.TotalLoginDayDisplay(), "0");
  EXPECT_FALSE(bonus.TotalLoginBonusList());
  EXPECT_FALSE(bonus.TotalLoginBonusItem());
  EXPECT_FALSE(bonus.ContinueLoginBonusList());
  EXPECT_FALSE(bonus.NextLoginBonusItem());
  EXPECT_EQ(bonus.NextDayDisplay(), "0");

  auto& total = bonus.MutableTotalLoginBonus();
  total.SetReceiveStatus(LoginBonusReceiveStatus::Received);
  total.SetRewardCount(30);
  total.SetNextRewardCount(35);
  // The two rewards are of different kinds, so the slot that gets filled reveals which list was
  // used.
  auto granted = Make(RewardType::Item, 6, 100), next = Make(RewardType::Item, 13, 5);
  total.Reward() = {granted};
  total.NextReward() = {next};
  EXPECT_TRUE(bonus.IsTotalLoginReceived());
  EXPECT_EQ(bonus.TotalLoginDayDisplay(), "30");
  EXPECT_EQ(*bonus.TotalLoginBonusList(), std::vector<RewardPtr>{granted});
  EXPECT_EQ(bonus.TotalLoginBonusItem()->AdmiralPoint, granted);
  // Changing the status alone must switch both the day and the list.
  total.SetReceiveStatus(LoginBonusReceiveStatus::Nothing);
  EXPECT_EQ(bonus.TotalLoginDayDisplay(), "35");
  EXPECT_EQ(*bonus.TotalLoginBonusList(), std::vector<RewardPtr>{next});
  EXPECT_EQ(bonus.TotalLoginBonusItem()->GreenCrest, next);

  total.SetReceiveStatus(LoginBonusReceiveStatus::Received);
  // Received but with no rewards: the list must be present and empty, not absent.
  total.Reward().clear();
  ASSERT_TRUE(bonus.TotalLoginBonusList());
  EXPECT_TRUE(bonus.TotalLoginBonusList()->empty());
  auto empty = *bonus.TotalLoginBonusItem();
  // Slots that were never filled can still be dereferenced and hold a blank reward, so readers
  // need no null check.
  EXPECT_EQ(empty.RavEzede->Type(), RewardType::None);
  EXPECT_EQ(empty.RedCrest->Count(), 0);
  EXPECT_TRUE(empty.Materials.empty());
}

TEST_F(LoginBonusTest, ContinueBonusSortsIntoSlots) {
  LoginBonus bonus;
  auto first = std::make_shared<LoginBonusDetail>();
  first->SetReceiveStatus(LoginBonusReceiveStatus::Unreceived);
  first->SetNextRewardCount(7);
  auto small = Make(RewardType::Item, 8, 50), large = Make(RewardType::Item, 8, 100);
  // The admiral shares id 8 with the RavEzede item and comes last. Were the type ignored, it would
  // replace large in that slot.
  auto material = Make(RewardType::Item, 71, 300), admiral = Make(RewardType::Admiral, 8, 1);
  first->Reward() = {small, large, material, admiral};
  first->NextReward() = {Make(RewardType::Item, 999, 1)};
  // The second, blank detail shows that entries after the first have no effect.
  bonus.ContinueLoginBonus() = {first, std::make_shared<LoginBonusDetail>()};

  EXPECT_EQ(bonus.ContinueLoginBonusList()->size(), 4u);  // whatever its status
  auto item = *bonus.ContinueLoginBonusItem();
  EXPECT_EQ(item.RavEzede, large);  // a later reward of a kind replaces an earlier one
  EXPECT_EQ(item.Materials, std::vector<RewardPtr>{material});
  EXPECT_EQ(item.AdmiralPoint->Id(), 0);
  EXPECT_EQ(bonus.NextDayDisplay(), "7");
  auto next = *bonus.NextLoginBonusItem();  // an item without a master row is left out
  EXPECT_EQ(next.RavEzede->Type(), RewardType::None);
  EXPECT_TRUE(next.Materials.empty());
}

}  // namespace
}  // namespace kavro::api::types::user
