// The battle screen's player fleet: a lent unit recorded and restored on resume, the support
// slot of a deck, and a stage's fixed fleet.
#include <gtest/gtest.h>

#include "data/user/unit.h"
#include "scenes/battle/battle_scene_test_support.h"

namespace kavro::scenes::battle::testing {
namespace {

namespace user = api::types::user;
namespace master = api::types::master;

// Each test opens a battle with or without a lent unit and reads what the scene stored. Most then
// leave through Away and come back with Resume. The record keeps a friend code and an NPC id, and
// the resumed scene has to find the unit again from them: a player through a friend request, an
// NPC from the master data already loaded.
class BattleSupportTest : public BattleSceneTest {
 protected:
  // Another player lending the fixture's admiral 13 and battleark 23 under a friend code.
  static std::shared_ptr<user::Support> Player(int64_t friendCode) {
    auto s = std::make_shared<user::Support>();
    s->SetFriendCode(friendCode);
    s->SetUserName("friend");
    auto unit = std::make_shared<user::SupportUnit>();
    // The admiral and the battleark are new objects copied from the synced user data, so the lent
    // unit does not share them with the player's own lists. Both ids must exist there, as the
    // lookups are dereferenced unchecked.
    unit->SetAdmiral(std::make_shared<user::Admiral>(*(*api::DataManager::User()->Admirals())[13]));
    unit->SetBattleark(std::make_shared<user::Battleark>(*(*api::DataManager::User()->Battlearks())[23]));
    s->SetAll(unit);
    return s;
  }
  BattleScene* OpenWith(int stage, std::shared_ptr<user::Support> support) {
    auto data = NewBattle(stage);
    // With a null support the key is left out altogether, so the scene sees the same parameters as
    // a plain new battle.
    if (support) data->Set("SupportUser", support);
    return Open(data);
  }
  // Clearing comes last, after Home has settled, so Batches() in the next part of a test holds
  // just what the resume sent.
  void Away() {
    Run(core::GameManager::ChangeScene("Home"));
    Settle();
    server->ClearRecords();
  }
};

TEST_F(BattleSupportTest, APlayersSupportIsFetchedAgainByItsFriendCode) {
  ASSERT_NE(OpenWith(101, Player(555)), nullptr);
  EXPECT_EQ(Record()->SupportUserFriendCode, 555);
  EXPECT_EQ(Record()->SupportNpcId, 0);
  EXPECT_NE(Sent("ActionBattleStart").front().find("use_suport_unit"), std::string::npos);
  Away();

  // The answer lists a stranger first: only the recorded friend code is taken.
  server->Answer("GetUserFriendProfile",
                 "user { user_api_response { friend { items { friend_code: 999 user_name: \"stranger\" } "
                 "items { friend_code: 555 user_name: \"friend\" } } } }");
  BattleScene* scene = Open(Resume());
  ASSERT_NE(scene, nullptr);
  // The exact list also proves that resuming sends no second ActionBattleStart.
  EXPECT_EQ(Batches(), (std::vector<std::string>{"GetUserFriendProfile"}));
  EXPECT_NE(Sent("GetUserFriendProfile").front().find("555"), std::string::npos);
  ASSERT_TRUE(scene->SupportUser);
  EXPECT_EQ(scene->SupportUser->UserName(), "friend");
  Away();

  // A list without the recorded player lends nobody.
  server->Answer("GetUserFriendProfile",
                 "user { user_api_response { friend { items { friend_code: 999 user_name: \"stranger\" } } } }");
  // The record still names 555 while the answer now offers 999 alone. The battle must open all the
  // same, just without a lent unit.
  scene = Open(Resume());
  ASSERT_NE(scene, nullptr);
  EXPECT_FALSE(scene->SupportUser);
}

TEST_F(BattleSupportTest, AnNpcSupportIsRestoredFromTheMaster) {
  auto npc = (*api::DataManager::Master()->Npc())[1]->CreateNpcSupport();
  ASSERT_TRUE(npc);
  ASSERT_NE(OpenWith(102, npc), nullptr);
  // An NPC fills both fields: its friend code is stored too, so a non-zero SupportNpcId is what
  // sets it apart from a player's support, which stores 0 there.
  EXPECT_EQ(Record()->SupportUserFriendCode, npc->FriendCode());
  EXPECT_EQ(Record()->SupportNpcId, 1);
  Away();
  BattleScene* scene = Open(Resume());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(Batches().empty());
  ASSERT_TRUE(scene->SupportUser);
  EXPECT_EQ(scene->SupportUser->NpcId(), 1);
}

TEST_F(BattleSupportTest, NoSupportIsNoRequest) {
  ASSERT_NE(OpenWith(101, nullptr), nullptr);
  Away();
  BattleScene* scene = Open(Resume());
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(Batches().empty());
  EXPECT_FALSE(scene->SupportUser);
}

TEST_F(BattleSupportTest, TheSupportSlotTakesTheLentUnitOrTheDecksOwn) {
  auto deck = (*api::DataManager::User()->Decks())[1];
  // Deck 1 is the one NewBattle picks by default. Index 2 becomes the slot that the lent unit
  // fills in the first half of the test and the default support status in the second.
  deck->SetUnit(2, -1, -1);
  BattleScene* scene = OpenWith(101, Player(555));
  ASSERT_NE(scene, nullptr);
  // This reference reaches into the first scene's battle and must not be used after Away, which is
  // why the second half reads through the new scene.
  const auto& units = scene->BattleSystem->PlayerFleet->Units;
  EXPECT_EQ(units[2]->Status->AdmiralId, 310);  // the lent admiral's master row
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Supportship, 2);
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Flagship, 1);
  Away();

  scene = OpenWith(101, nullptr);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->BattleSystem->PlayerFleet->Units[2]->Status->AdmiralId,
            user::Deck::GetSupportStatus()->AdmiralId);
}

TEST_F(BattleSupportTest, AStagesFixedFleetFightsInPlaceOfTheDeck) {
  auto waves = api::DataManager::Master()->StageWaves();
  auto fixed = std::make_shared<master::StageWave>(*(*waves)[1011]);
  fixed->SetId(1019);
  fixed->SetNo(-1);
  fixed->SetFlagShip(3);
  // The altered copy joins the loaded master rows before the battle opens, because the player's
  // fleet is built during opening.
  waves->Items().push_back(fixed);
  BattleScene* scene = OpenWith(102, nullptr);
  ASSERT_NE(scene, nullptr);
  const auto& fleet = *scene->BattleSystem->PlayerFleet;
  EXPECT_EQ(fleet.Units.size(), 6u);
  // The row counts ships from one and the fleet from zero, so flagship 3 becomes index 2.
  EXPECT_EQ(fleet.Flagship, 2);
  EXPECT_EQ(fleet.Supportship, -1);
  EXPECT_EQ(fleet.Units[0]->Status->AdmiralId, 2);  // the wave's enemy entries
  // Units must not share a status object, or a change to one ship would show on another.
  EXPECT_NE(fleet.Units[0]->Status, fleet.Units[1]->Status);
}

}  // namespace
}  // namespace kavro::scenes::battle::testing
