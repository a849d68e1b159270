/*
 * Checks the support player's texts, friend tests, ordering and lent unit against a fixed clock.
 * The fixture gives the user three friend entries, codes 1 to 3 with one status each, and the own
 * code 9; the tests pick codes to land on or off that list. Only the last test fills master rows,
 * since the unit stats need them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/data_context.h"
#include "data/user/unit.h"
#include "data/user/user_test_fixture.h"

namespace kavro::api::types::user {
namespace {

using namespace testing;

// The login lies `loginSecondsAgo` before kNow; a negative value puts it ahead of the server
// clock.
std::shared_ptr<Support> Player(int64_t code, int32_t level, int64_t loginSecondsAgo = 0) {
  auto s = std::make_shared<Support>();
  s->SetFriendCode(code);
  s->SetUserLevel(level);
  s->MutableLastLoginDate().SetSeconds(base::ToUnixSeconds(kNow) - loginSecondsAgo);
  return s;
}

struct SupportTest : ::testing::Test {
  // Master and user must stay declared before the context, because members are initialised in this
  // order and the context takes both.
  std::shared_ptr<m::All> master = MasterWithTables();
  std::shared_ptr<All> user = UserWithLists();
  data::ScopedDataContext context{master, user, kNow};
  // The entries are added after the context was built, and the tests see them because it refers to
  // this same user object.
  void SetUp() override {
    for (auto [code, status] : {std::pair{1, FriendStatus::Friend}, {2, FriendStatus::Confirm}, {3, FriendStatus::Pending}}) {
      auto f = std::make_shared<Friend>();
      f->SetFriendId(code);
      f->SetStatus(status);
      user->MutableFriends().Items().push_back(f);
    }
    user->MutableUser().SetFriendCode(9);
  }
};

TEST_F(SupportTest, TextsAndStatusTests) {
  Support s;
  EXPECT_EQ(s.GuildName(), "なし");
  // A guild that exists but has an empty name must read like no guild at all.
  s.MutableGuild().SetName("");
  EXPECT_EQ(s.GuildName(), "なし");
  s.MutableGuild().SetName("艦隊");
  EXPECT_EQ(s.GuildName(), "艦隊");
  struct Faction {
    int32_t attribute;
    // 0 and 4 lie just outside the named factions and share the fallback text.
    const char* name;
  } factions[] = {{0, "所属なし"}, {1, "全人類派"}, {2, "選民移民派"}, {3, "終末派"}, {4, "所属なし"}};
  for (const auto& f : factions) {
    s.SetAttribute(static_cast<::kavro::api::types::Attribute>(f.attribute));
    EXPECT_EQ(s.FactionName(), f.name);
  }
  struct Status {
    int64_t code;
    bool friend_, approval, pending, stranger, myself;
  } statuses[] = {{1, true, false, false, false, false},
                  {2, false, true, false, false, false},
                  {3, false, false, true, false, false},
                  {9, false, false, false, true, true}};
  for (const auto& c : statuses) {
    s.SetFriendCode(c.code);
    EXPECT_EQ(s.IsFriend(), c.friend_) << c.code;
    EXPECT_EQ(s.IsApprovalFriend(), c.approval) << c.code;
    EXPECT_EQ(s.IsPendingFriend(), c.pending) << c.code;
    EXPECT_EQ(s.IsStranger(), c.stranger) << c.code;
    EXPECT_EQ(s.IsMyself(), c.myself) << c.code;
  }
}

TEST_F(SupportTest, LastLoginTextAtItsBounds) {
  Support none;
  EXPECT_EQ(none.LastLoginText(), "1ヶ月以上前");
  // The rows sit on or next to the limits: 59 minutes and 1 second still counts in minutes but
  // rounds up to 60, while 3600 seconds switches to hours. 29 days and 1 second is the last step
  // before the fixed text.
  struct Case {
    int64_t ago;
    const char* text;
  } cases[] = {{0, "0分前"},           {-5, "1分前"},          {59 * 60 + 1, "60分前"},
               {3600, "1時間前"},      {3601, "2時間前"},      {86400, "1日前"},
               {29 * 86400 + 1, "30日前"}, {30 * 86400, "1ヶ月以上前"}};
  for (const auto& c : cases) EXPECT_EQ(Player(5, 1, c.ago)->LastLoginText(), c.text) << c.ago;
}

TEST_F(SupportTest, SortOrderKeysAndCompare) {
  // a and b share level 10, so only the login decides between them; f has the lowest level but is
  // a friend.
  auto a = Player(5, 10, 100), b = Player(6, 10, 50), f = Player(1, 1, 0);
  EXPECT_EQ(a->SortOrder(0), 10);
  EXPECT_EQ(a->SortOrder(1), 0);  // no unit
  EXPECT_EQ(a->SortOrder(2), base::ToUnixSeconds(kNow) - 100);
  try {
    a->SortOrder(3);
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("key"), std::string::npos);
  }
  EXPECT_FALSE(a->Filter(0));
  EXPECT_FALSE(a->Filter(-1));
  // Friends first whatever the direction; equal levels by last login, earlier first.
  EXPECT_EQ(f->Compare(*a, 0, true, false), -1);
  EXPECT_EQ(a->Compare(*f, 0, false, false), 1);
  EXPECT_EQ(a->Compare(*b, 0, false, false), -1);
  EXPECT_EQ(a->Compare(*b, 0, true, false), 1);
  // The NPC test applies to the argument only.
  auto npc = Player(-1, 99);
  npc->SetNpcId(4);
  EXPECT_EQ(a->Compare(*npc, 0, false, false), 0);
  EXPECT_EQ(npc->Compare(*a, 0, false, false), 1);
  EXPECT_TRUE(npc->IsNpc());
  // The NPC id lives outside the message: a clone or copy loses it, and neither equality nor the
  // written bytes take it into account.
  EXPECT_FALSE(npc->Clone()->IsNpc());
  Support copy(*npc);
  EXPECT_EQ(copy.NpcId(), 0);
  EXPECT_TRUE(copy.Equals(*npc));
  EXPECT_EQ(npc->ToBytes(), Player(-1, 99)->ToBytes());
}

TEST_F(SupportTest, LentUnitRunsTheFleetSlotCode) {
  auto admiral = FlatAdmiral(1);
  // The costs stand in the master rows alone; the lent records point to them by id 1, and 4 plus
  // 10 gives the 14 expected below.
  admiral->SetCost(4);
  master->Admirals()->Items() = {admiral};
  auto ship = FlatBattleark(1);
  ship->SetCost(10);
  SetCounts(*ship, 1, 0, 0);
  master->Battlearks()->Items() = {ship};
  SupportUnit lent;
  auto& a = lent.MutableAdmiral();
  a.SetAdmiralId(1);
  a.SetHp(500);
  a.SetDef(500);
  a.SetAvd(100);
  a.SetRep(6);
  a.SetShortAtk(1000);
  a.SetShortAcc(500);
  auto& b = lent.MutableBattleark();
  b.SetBattlearkId(1);
  b.SetHp(500);
  b.SetDef(100);
  b.SetAvd(25);
  b.SetRep(4);
  b.SetShortAtk(100);
  b.SetShortAcc(350);
  // A unit put together by hand from the same records serves as the reference. The literal totals
  // beside it also catch a change in the shared code that would move both sides alike.
  Unit unit;
  unit.Admiral = lent.Admiral();
  unit.Battleark = lent.Battleark();
  EXPECT_EQ(lent.TotalValue(), unit.TotalValue());
  EXPECT_EQ(lent.TotalValue(), 3985);
  EXPECT_EQ(lent.Def(), 150);
  EXPECT_EQ(lent.ShortAcc(), 850);
  EXPECT_EQ(lent.Cost(), 14);
  EXPECT_EQ(lent.AvdDisplay(), "13%");
  EXPECT_EQ(lent.Atk(), unit.Atk());
  Support s;
  s.SetAll(std::make_shared<SupportUnit>(lent));
  // Ties the sort key to the lent unit: key 1 must return the same total.
  EXPECT_EQ(s.SortOrder(1), 3985);
  // Without an admiral the unit is worth just what its battleark is.
  SupportUnit shipOnly;
  shipOnly.SetBattleark(lent.Battleark());
  EXPECT_EQ(shipOnly.TotalValue(), lent.Battleark()->TotalValue());
}

}  // namespace
}  // namespace kavro::api::types::user
