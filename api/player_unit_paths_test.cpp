// Paths to the fleet slot units, the support players and their lent units, the login bonus, and
// the sortable repeater over support lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "api/member_reflection.h"
#include "binding/binding_test_support.h"
#include "binding/data_binding.h"
#include "binding/repeater.h"
#include "binding/sortable_repeater.h"
#include "data/data_context.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"

namespace core::binding {
namespace {

namespace user = kavro::api::types::user;
namespace master = kavro::api::types::master;
using engine::reflect::Value;

const base::DateTime kNow(2026, 3, 1, 12, 0, 0);

std::shared_ptr<user::Support> MakeSupport(int64_t friendCode, int32_t level, int32_t npcId = 0) {
  auto s = std::make_shared<user::Support>();
  s->SetFriendCode(friendCode);
  s->SetUserLevel(level);
  s->SetNpcId(npcId);
  s->MutableLastLoginDate().SetSeconds(base::ToUnixSeconds(kNow) - 90);
  return s;
}

class PlayerUnitPathTest : public testing::BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    kavro::messages::RegisterReflection();
    kavro::api::RegisterMemberReflection();
    auto admiral = std::make_shared<master::Admiral>();
    admiral->SetId(5);
    admiral->SetImageId("Admiral/5/");
    admiral->SetCost(6);
    masterAll->MutableAdmirals().Items().push_back(admiral);
    auto ship = std::make_shared<master::Battleark>();
    ship->SetId(8);
    ship->SetCost(9);
    masterAll->MutableBattlearks().Items().push_back(ship);
    auto a = std::make_shared<user::Admiral>();
    a->SetId(501);
    a->SetAdmiralId(5);
    a->SetAvd(125);
    all->MutableAdmirals().Items().push_back(a);
    auto b = std::make_shared<user::Battleark>();
    b->SetId(601);
    b->SetBattlearkId(8);
    all->MutableBattlearks().Items().push_back(b);
    DataBinding::Set("User", all, true);
  }

  std::shared_ptr<master::All> masterAll = std::make_shared<master::All>();
  std::shared_ptr<user::All> all = std::make_shared<user::All>();
  kavro::data::ScopedDataContext context{masterAll, all, kNow};
};

TEST_F(PlayerUnitPathTest, ReachesUnitSupportAndUnlockMembers) {
  auto deck = std::make_shared<user::Deck>();
  deck->SetDeckNo(1);
  deck->SetUnit(0, 501, 601);
  all->MutableDecks().Items().push_back(deck);
  EXPECT_EQ(DataBinding::GetValue("User.Decks.1.Units.0.AvdDisplay"), Value("13%"));
  EXPECT_EQ(DataBinding::GetValue("User.Decks.1.Units.0.AdmiralImageId"), Value("Admiral/5/UI/Icon"));
  EXPECT_EQ(DataBinding::GetValue("User.Decks.1.Units.0.IsFlagShip"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("User.Decks.1.Units.1.IsSupport"), Value(true));  // the first empty slot
  EXPECT_EQ(DataBinding::GetValue("User.Decks.1.Units.2.IsMob"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("User.Decks.1.Units.2.BattlearkImageId"), Value("Formation/Mob/MobBattleark"));

  all->MutableProfile().SetAdmiralId(501);
  all->MutableProfile().SetBattlearkId(601);
  EXPECT_EQ(DataBinding::GetValue("User.Profile.SupportUnit.Cost"), Value(15));
  EXPECT_EQ(DataBinding::GetValue("User.Profile.SupportUnit.HasUnit"), Value(true));

  auto support = MakeSupport(77, 12, 3);
  support->MutableAll().SetAdmiral(all->Admirals()->Items()[0]);
  all->MutableUserApiResponse().MutableSupports().Items().push_back(support);
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.Supports.77.LastLoginText"), Value("2分前"));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.Supports.77.GuildName"), Value("なし"));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.Supports.77.IsNpc"), Value(true));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.Supports.77.NpcId"), Value(3));
  EXPECT_EQ(DataBinding::GetValue("User.UserApiResponse.Supports.77.All.AdmiralCost"), Value(6));
  EXPECT_NE(core::repeater::AsSortable(DataBinding::GetValue("User.UserApiResponse.Supports.77")), nullptr);

  auto known = std::make_shared<user::UnlockAdmiral>();
  known->SetId(5);
  all->MutableUnlock().Admiral().push_back(known);
  EXPECT_EQ(DataBinding::GetValue("User.Unlock.AllList.0.Id"), Value(5));
  EXPECT_EQ(engine::reflect::Count(DataBinding::GetValue("User.Unlock.AllListDisplay")), 0u);
}

TEST_F(PlayerUnitPathTest, ReachesTheLoginBonusSlots) {
  auto premium = std::make_shared<master::Item>();
  premium->SetId(8);
  premium->SetDetailId(master::ItemDetail::RavEzede2);
  masterAll->MutableItems().Items_().push_back(premium);
  auto& total = all->MutableUserApiResponse().MutableLoginBonus().MutableTotalLoginBonus();
  total.SetReceiveStatus(user::LoginBonusReceiveStatus::Received);
  total.SetRewardCount(3);
  auto reward = std::make_shared<kavro::api::types::Reward>();
  reward->SetType(kavro::api::types::RewardType::Item);
  reward->SetId(8);
  reward->SetCount(50);
  total.Reward().push_back(reward);
  const std::string bonus = "User.UserApiResponse.LoginBonus.";
  EXPECT_EQ(DataBinding::GetValue(bonus + "IsTotalLoginReceived"), Value(true));
  EXPECT_EQ(DataBinding::GetValue(bonus + "TotalLoginDayDisplay"), Value("3"));
  EXPECT_EQ(DataBinding::GetValue(bonus + "TotalLoginBonusList.0.Count"), Value(50));
  EXPECT_EQ(DataBinding::GetValue(bonus + "TotalLoginBonusItem.RavEzede.Count"), Value(50));
  EXPECT_EQ(DataBinding::GetValue(bonus + "TotalLoginBonusItem.RedCrest.Count"), Value(0));
  EXPECT_EQ(engine::reflect::Count(DataBinding::GetValue(bonus + "TotalLoginBonusItem.Materials")), 0u);
  EXPECT_EQ(DataBinding::GetValue(bonus + "NextDayDisplay"), Value("0"));
  EXPECT_EQ(DataBinding::GetValue(bonus + "NextLoginBonusItem"), Value());
}

// The support sort treats an NPC argument as equal to anything while an NPC on the left compares
// normally, so the comparison is no strict order; the repeater's sort must stay in bounds.
TEST_F(PlayerUnitPathTest, SortableRepeaterSortsNpcsAmongPlayers) {
  auto f = std::make_shared<user::Friend>();
  f->SetFriendId(1003);
  f->SetStatus(user::FriendStatus::Friend);
  all->MutableFriends().Items().push_back(f);
  Value::ListType items;
  int64_t npcs = 0;
  for (int i = 0; i < 64; ++i) {
    const bool npc = i % 3 == 1;
    npcs += npc;
    items.push_back(engine::reflect::MakeObject(npc ? MakeSupport(-1, (i * 37) % 50, 100 + i)
                                                    : MakeSupport(1000 + i, (i * 37) % 50)));
  }
  DataBinding::Set("Supports", Value::List(std::move(items)));
  DataBinding::Set("Dir", Value(1));
  DataBinding::Set("Filter", Value(-1));

  engine::Node* templateNode = engine::Node::Create("Template");
  templateNode->SetActive(false);
  templateNode->AddComponent<repeater::RepeatItem>();
  engine::Node* node = engine::Node::Create("Sorted");
  node->SetActive(false);
  auto* r = node->AddComponent<repeater::SortableRepeater>();
  r->ElementTemplate = templateNode->GetComponent<repeater::RepeatItem>();
  r->Target = "Supports";
  r->OrderBy = "0";
  r->OrderDirection = "Dir";
  r->FilterBy = "Filter";
  node->SetActive(true);
  for (int dir : {1, 0}) {
    DataBinding::Set("Dir", Value(dir));
    Pass();
    DataBinding::LastLateUpdate();
    Value sorted = DataBinding::GetValue("Supports");
    ASSERT_EQ(engine::reflect::Count(sorted), 64u);
    std::vector<int64_t> keys;
    for (size_t i = 0; i < 64; ++i)
      keys.push_back(core::repeater::AsSortable(*engine::reflect::ElementAt(sorted, static_cast<int64_t>(i)))->GetKey());
    EXPECT_EQ(std::count(keys.begin(), keys.end(), -1), npcs);
    std::vector<int64_t> players(keys.begin(), keys.end());
    std::erase(players, -1);
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players.size(), 64u - npcs);
    EXPECT_EQ(std::adjacent_find(players.begin(), players.end()), players.end());  // each once
    EXPECT_EQ(node->ChildCount(), 64);
  }
  // A filter key hides every support.
  DataBinding::Set("Filter", Value(0));
  Pass();
  EXPECT_EQ(engine::reflect::Count(DataBinding::GetValue("Supports")), 0u);
}

}  // namespace
}  // namespace core::binding
