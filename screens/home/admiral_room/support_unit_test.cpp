/*
 * Drives the support unit screen through real scene changes against a test server, with the
 * player's held units given as text records. The tests cover the own mode with its default pair
 * and badges, the round trip through the boxes and the confirmation, the friend mode, and a player
 * without units. Open comes first in each test, as it moves to the screen that Support then
 * returns. The expected ids rest on the fixture's master data and its default player.
 */
#include <gtest/gtest.h>

#include "binding/data_binding.h"
#include "engine/task/when_all.h"
#include "engine/ui/content_dump.h"
#include "screens/home/admiral_room/support_unit_scene.h"
#include "screens/home/home_sub_test_support.h"

namespace kavro::scenes::admiral_room::support_unit {
namespace {

using home::testing::HomeSubScreenTest;

// Adds to the shared fixture a way into this screen and a shorthand for comparing passive lists by
// id.
class SupportUnitTest : public HomeSubScreenTest {
 public:
  void Open(std::shared_ptr<core::SceneData> data = nullptr, const std::string& records = "") {
    Arrive("Mission", records);
    // Drops what the server recorded on the way here, so that later checks see this screen's
    // requests.
    server->ClearRecords();
    Run(core::GameManager::NextScene("SupportUnit", data, core::GameManager::LoadingType::Fast));
    Settle();
    ASSERT_EQ(Current(), "SupportUnit");
  }
  static SupportUnitScene* Support() { return Screen<SupportUnitScene>("SupportUnit"); }
  // Dereferences each row unchecked, which holds because BadgesOf stores no null passives in its
  // lists.
  static std::vector<int32_t> Ids(const std::vector<SupportUnitScene::PassivePtr>& rows) {
    std::vector<int32_t> ids;
    for (const auto& r : rows) ids.push_back(r->Id());
    return ids;
  }
};

TEST_F(SupportUnitTest, TheOwnModeStartsFromTheFirstHeldUnitsWithTheBadgesItsStageUnlocks) {
  struct Case {
    int stage;
    std::vector<int32_t> personal;
  };
  // Stage 0 unlocks nothing. Stage 5 is above the number of personal ids, so the count is cut to
  // the list's size and the one id, 502, comes out.
  for (Case c : {Case{0, {}}, Case{5, {502}}}) {
    SCOPED_TRACE(c.stage);
    // The profile's support unit (11 and 21) is not the first held pair.
    Open(nullptr, "admirals { items { id: 12 admiral_id: 1 level: 1 evolve_stage: " + std::to_string(c.stage) +
                      " normal_badge { id: 503 level: 1 } normal_badge { id: 999 level: 1 } } items { id: 11 admiral_id: 2 level: 1 } }"
                      " battlearks { items { id: 22 battleark_id: 2 level: 1 } items { id: 21 battleark_id: 1 level: 1 } }");
    auto* s = Support();
    EXPECT_FALSE(s->IsFriendSupport);
    EXPECT_NE(Bar().Title->text.find("サポートユニット設定"), std::string::npos);
    EXPECT_EQ(Bar().SubTitle->text, "SUPPORT UNIT");
    // No ids are passed to Open, so the first entries of the two held lists are taken.
    EXPECT_EQ(s->Unit->AdmiralId(), 12);
    EXPECT_EQ(s->Unit->BattlearkId(), 22);
    EXPECT_TRUE(s->IsHasLeader);
    EXPECT_FALSE(s->IsHasSpecial);
    ASSERT_TRUE(s->LeaderBadge);
    EXPECT_EQ(s->LeaderBadge->Id(), 501);
    EXPECT_EQ(s->PersonalBadgeIds, c.personal);
    EXPECT_EQ(Ids(s->PersonalBadges), c.personal);
    // A normal badge without its passive row is left out.
    EXPECT_EQ(Ids(s->NormalBadges), std::vector<int32_t>{503});
    // Checks the published unit as well as the field, since the bindings read the former.
    EXPECT_EQ(core::binding::DataBinding::GetValue<int64_t>("Unit.AdmiralId"), 12);
  }
}

TEST_F(SupportUnitTest, ABoxAnswersOneHalfAndTheOtherHalfIsKept) {
  Open();
  Run(Support()->OpenSelectAdmiral());
  Settle();
  ASSERT_EQ(Current(), "AdmiralBox");
  auto box = CurrentData();
  // The current admiral is both the base and the disabled choice, as BoxRequest writes one id
  // under both keys.
  EXPECT_EQ(box->GetLong("BaseId", 0), 11);
  EXPECT_EQ(box->GetLong("DisableBaseSelectId", 0), 11);
  // The disabling key is the caller's choice in BoxRequest; this screen must use no other.
  EXPECT_FALSE(box->Exist("DisableSupportId"));
  EXPECT_TRUE(box->Exist("SteerableUnavailableIds"));
  // On leaving, the screen stored 11 and 21 in its state. The answer overwrites AdmiralId alone,
  // so reloading gives 13 with 21.
  Answer(With("AdmiralId", int64_t{13}));
  ASSERT_EQ(Current(), "SupportUnit");
  EXPECT_EQ(Support()->Unit->AdmiralId(), 13);
  EXPECT_EQ(Support()->Unit->BattlearkId(), 21);
  Run(Support()->OpenSelectBattleark());
  Settle();
  ASSERT_EQ(Current(), "BattlearkBox");
  EXPECT_EQ(CurrentData()->GetLong("DisableBaseSelectId", 0), 21);
  // Leaving the box without a choice must bring back the stored pair, including the 13 chosen
  // before.
  Answer(nullptr);
  EXPECT_EQ(Support()->Unit->AdmiralId(), 13);
  EXPECT_EQ(Support()->Unit->BattlearkId(), 21);

  // A confirmation sends the pair; a failed one shows no box and may be repeated.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSetProfile"}});
  // Two faults stand for one failing confirmation; both have to be used up by it, as the next
  // confirmation must succeed.
  server->Fault({{"kind", "item_error"}, {"code", 31}, {"name", "ActionSetProfile"}});
  Run(Support()->ConfirmSupportUnit());
  Settle();
  EXPECT_FALSE(Support()->LastDialogBox());
  Run(Support()->ConfirmSupportUnit());
  Settle();
  // The last request is the one that went through, and it carries the changed admiral with the
  // kept battleark.
  EXPECT_EQ(Sent("ActionSetProfile").back(), "admiral_id: 13 battleark_id: 21");
  ASSERT_TRUE(Support()->LastDialogBox());
  EXPECT_EQ(LastDialog()->spec.message, "サポートユニットを確定しました");
  EXPECT_EQ(LastDialog()->spec.parent.Get(), Support()->Dialogs.Get());
}

TEST_F(SupportUnitTest, AFriendsUnitIsShownAndItsDetailsGetTheUnit) {
  // The ids -1 and -1 with no deck give a bare unit; the admiral is then put in directly, as it is
  // not one the player holds.
  auto unit = std::make_shared<api::types::user::Unit>(-1, -1, nullptr);
  unit->Admiral = std::make_shared<api::types::user::Admiral>();
  unit->Admiral->SetId(901);
  unit->Admiral->SetAdmiralId(2);
  unit->Admiral->SetSpecialBadge(api::types::SpecialBadge::OverCharge);
  auto data = std::make_shared<core::SceneData>();
  data->Set("SupportUnit", unit);
  Open(data);
  auto* s = Support();
  EXPECT_TRUE(s->IsFriendSupport);
  EXPECT_NE(Bar().Title->text.find("サポートユニット詳細"), std::string::npos);
  // The very same object is expected, not an equal copy.
  EXPECT_EQ(s->Unit, unit);
  EXPECT_TRUE(s->IsHasSpecial);
  // The own choice still takes its values and is written at unload.
  EXPECT_EQ(s->AdmiralId(), 11);
  // A friend's unit is looked at, not chosen: it shows the friend's admiral, and no choice or
  // confirmation is offered.
  const std::string shown = engine::ui::DumpScene("SupportUnit");
  EXPECT_NE(shown.find("SupportUnit/Values/AdmiralName: text \"ベルナ Lv.0\""), std::string::npos) << shown;
  // None of the own mode's controls may appear anywhere in the dump.
  for (const char* own : {"SupportUnit/Confirm", "SupportUnit/SelectAdmiral", "SupportUnit/SelectBattleark"})
    EXPECT_EQ(shown.find(own), std::string::npos) << own;
  EXPECT_NE(shown.find("SupportUnit/AdmiralDetail: picture (none), button"), std::string::npos) << shown;
  Run(s->OpenAdmiralDetail());
  Settle();
  ASSERT_EQ(Current(), "AdmiralDetail");
  // The detail screen must get the friend's unit itself, since an id would point into the player's
  // own units.
  EXPECT_EQ(CurrentData()->Get<std::shared_ptr<api::types::user::Unit>>("SupportUnit", nullptr), unit);
  Answer(nullptr);
  ASSERT_EQ(Current(), "SupportUnit");
  // Even in the friend mode the unload writes the player's own pair into the state.
  EXPECT_EQ(CurrentData()->GetLong("AdmiralId", 0), 11);
  EXPECT_EQ(CurrentData()->GetLong("BattlearkId", 0), 21);
}

TEST_F(SupportUnitTest, WithoutAnAdmiralTheBadgesAreEmptyAndABadgeTapPublishesItsIndex) {
  // With both lists empty FirstHeld gives 0 for each half, so the unit has no admiral and BadgesOf
  // returns early.
  Open(nullptr, "admirals { } battlearks { }");
  auto* s = Support();
  EXPECT_FALSE(s->Unit->HasAdmiral());
  EXPECT_FALSE(s->LeaderBadge);
  EXPECT_FALSE(s->IsHasLeader || s->IsHasSpecial);
  EXPECT_TRUE(s->PersonalBadges.empty() && s->NormalBadges.empty());
  Run(s->OpenSelectAdmiral());
  Settle();
  // The fallback {1} is not empty, so this passes only if the key was set to an empty list; a
  // missing key would fail.
  EXPECT_TRUE(CurrentData()->Get<std::vector<int64_t>>("SteerableUnavailableIds", {1}).empty());
  Answer(nullptr);

  // By pointer: admiral 11's two normal badges stand side by side, each opens with its index.
  Open(nullptr,
       "admirals { items { id: 11 admiral_id: 1 level: 1 normal_badge { id: 503 level: 1 } normal_badge { id: 504 level: 1 } } }");
  s = Support();
  engine::Node* list = NodeAt("SupportUnit", "SupportUnit/NormalBadges");
  // Asserted before the children are used, because the loop below taps them by index.
  ASSERT_TRUE(list && list->ChildCount() == 2);
  EXPECT_NE(Centre(list->GetChild(0)), Centre(list->GetChild(1)));
  // Starting with 1 rules out a pass through a default of 0, and 0 afterwards shows that the
  // earlier value is replaced.
  for (int index : {1, 0}) {
    TapNode(list->GetChild(index));
    EXPECT_EQ(core::binding::DataBinding::GetValue<int32_t>("NormalSelectId"), index);
    EXPECT_TRUE(s->NormalBadgeDialog->IsOpen());
    s->NormalBadgeDialog->ForceClose();
    // Thirty ticks of 1/60 second let half a second pass before the next tap.
    for (int i = 0; i < 30; ++i) engine::MainLoop::Tick(1.0 / 60);  // its closing move
  }
}

}  // namespace
}  // namespace kavro::scenes::admiral_room::support_unit
