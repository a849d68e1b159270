/*
 * Drives the support pick on the shared formation fixture, from entering a stage to the screen
 * that follows. Pick opens the scene, the tests act on it by direct calls or by pointer, and
 * Settle runs before the outcome is read. Outcomes come from the scene's public state, the
 * requests sent and the data of the current screen. Leaving and returning may replace the scene,
 * so the tests fetch Support() and Entries() again after each change of screen.
 */
#include <gtest/gtest.h>

#include "engine/loop/main_loop.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/pointer_test_support.h"
#include "framework/adv_start_fields.h"
#include "screens/formation/formation_test_support.h"
#include "screens/formation/unit_card.h"

namespace kavro::scenes::formation::testing {
namespace {

using StageStoryType = adv::manager::StageStoryType;

class FormationSupportTest : public FormationScreenTest {
 public:
  // Enters the scene as a BattleOnly stage. The default tutorial value 210 plays no part in the
  // list tests; the tutorial test passes 40 instead.
  void Pick(int stage, std::shared_ptr<core::SceneData> extra = nullptr, json config = json::object({{"System_Tutorial_Main", "210"}})) {
    auto data = std::make_shared<core::SceneData>();
    data->Set("Stage", stage);
    data->Set("Type", StageStoryType::BattleOnly);
    // With no extra data given, Merge receives a null pointer here.
    data->Merge(extra.get());
    Enter(FormationSupportScene::kSceneName, data, "", config, true);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(Current(), FormationSupportScene::kSceneName);
  }
  // Keeps the list order, so a comparison checks both who is in a list and in which order.
  static std::vector<std::string> Names(const std::vector<FormationSupportScene::SupportPtr>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s->UserName());
    return out;
  }
  // The shown entries of the first list, in list order.
  static std::vector<support::prefab::ListItem*> Entries() {
    std::vector<support::prefab::ListItem*> out;
    // Items with no bound record are skipped, so an index into the result counts candidates, not
    // nodes. The pointers belong to the scene's tree and must not be kept across a change of
    // screen.
    for (auto* item : Support()->AllScrollRect->GetNode()->GetComponentsInChildren<support::prefab::ListItem>(false))
      if (item->Record()) out.push_back(item);
    return out;
  }
};

TEST_F(FormationSupportTest, NpcStagesListTheirNpcsWithoutTheServerAndOthersAskIt) {
  Pick(102);
  auto* s = Support();
  EXPECT_TRUE(s->IsNpc);
  ASSERT_EQ(s->AllSupports.size(), 1u);
  // An NPC's record has the key -1; the NPC is told apart by NpcId.
  EXPECT_EQ(s->AllSupports[0]->GetKey(), -1);
  EXPECT_EQ(s->AllSupports[0]->NpcId(), 1);
  EXPECT_TRUE(Sent("GetUserSupport").empty());
  EXPECT_EQ(Bar().SubTitle->text, "SUPPORT FORMATION");

  server->ClearRecords();
  Pick(101);
  s = Support();
  EXPECT_FALSE(s->IsNpc);
  EXPECT_EQ(Sent("GetUserSupport").size(), 1u);
  EXPECT_EQ(Names(s->AllSupports), (std::vector<std::string>{"支援者A", "支援者B", "支援者C"}));
  // FactionAll is one faction's list, not the union: it holds C alone, while AllSupports holds all
  // three. Each candidate stands in exactly one faction list.
  EXPECT_EQ(Names(s->FactionAllSupports), (std::vector<std::string>{"支援者C"}));
  EXPECT_EQ(Names(s->FactionElectSupports), (std::vector<std::string>{"支援者A"}));
  EXPECT_EQ(Names(s->FactionEndSupports), (std::vector<std::string>{"支援者B"}));
  EXPECT_EQ(Entries().size(), 3u);
  EXPECT_EQ(s->AheadIds, (std::vector<int64_t>{-1}));

  // A stage that yields no candidates still opens the screen, as the check inside Pick shows, with
  // an empty list.
  Pick(999);
  EXPECT_TRUE(Support()->AllSupports.empty());
}

TEST_F(FormationSupportTest, ConfirmingOpensTheFormationInBattleModeWithTheSupportInItsSlot) {
  Pick(101);
  auto entries = Entries();
  ASSERT_FALSE(entries.empty());
  entries[0]->Select();
  Settle();
  auto* s = Support();
  ASSERT_TRUE(s->SelectedSupport);
  // Holding the shared pointer keeps the record alive across the change of screen, so the
  // formation can be checked for the very same object.
  auto chosen = s->SelectedSupportUser;
  s->SupportDecision();
  Settle();
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  auto* f = Formation();
  EXPECT_TRUE(f->IsBattleStart);
  EXPECT_EQ(f->StageNo, 101);
  EXPECT_EQ(f->Type, StageStoryType::BattleOnly);
  EXPECT_EQ(f->SupportUser, chosen);
  ASSERT_TRUE(f->SupportUnit);
  EXPECT_EQ(f->SupportUnit->Admiral, chosen->All()->Admiral());
  // The support stands in the deck's first empty slot, and only its card offers the change.
  int slot = -1;
  for (int i = 0; i < 6; ++i) {
    if (f->Deck->Units()[i] == f->SupportUnit && slot < 0) slot = i;
    // The button must be found on each card, hidden or not; only its active state tells the
    // support's card from the others.
    engine::Node* button = f->UnitCards[i]->GetNode()->Find("SupportChange");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->ActiveInHierarchy(), f->Deck->Units()[i] == f->SupportUnit) << "card " << i;
  }
  EXPECT_EQ(slot, 2);
  // The support card's button asks for a change: the pick goes back with the new record and the type.
  Tap(FormationScene::kSceneName, "Formation/Cards/Card" + std::to_string(slot) + "/SupportChange");
  ASSERT_EQ(Current(), FormationSupportScene::kSceneName);
  EXPECT_TRUE(CurrentData()->Exist("SupportChange"));
  // The first pick was entry 0, so entry 1 makes sure the formation receives a new record and not
  // the one it had.
  TapNode(Entries()[1]->GetNode());
  auto other = Support()->SelectedSupportUser;
  Support()->SupportDecision();
  Settle();
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  EXPECT_EQ(Formation()->SupportUser, other);
  EXPECT_TRUE(Formation()->IsBattleStart);
}

TEST_F(FormationSupportTest, BackClosesAnOpenPanelFirstAndADetailVisitReopensIt) {
  Pick(101);
  // By pointer: the second candidate stands below the first and its tap picks it.
  ASSERT_GE(Entries().size(), 2u);
  // The y axis points up: the lower entry has the smaller y.
  EXPECT_LT(Centre(Entries()[1]->GetNode()).y, Centre(Entries()[0]->GetNode()).y);
  TapNode(Entries()[1]->GetNode());
  Tap(FormationSupportScene::kSceneName, "FormationSupport/Detail/AdmiralDetail");
  ASSERT_EQ(Current(), "AdmiralDetail");
  EXPECT_EQ(Opened()->Get<std::shared_ptr<api::types::user::Unit>>("SupportUnit")->AdmiralId(), 7002);
  Answer(nullptr);
  ASSERT_EQ(Current(), FormationSupportScene::kSceneName);
  // The visit to the detail screen handed back nothing, yet the choice made before it is restored.
  ASSERT_TRUE(Support()->SelectedSupportUser);
  EXPECT_EQ(Support()->SelectedSupportUser->UserName(), "支援者B");
  EXPECT_TRUE(Support()->SelectedSupport);
  // The first back step is used up by closing the panel; only the second one leaves for Home.
  Run(core::GameManager::BackScene(std::shared_ptr<core::SceneData>()));
  Settle();
  EXPECT_EQ(Current(), FormationSupportScene::kSceneName);
  EXPECT_FALSE(Support()->SelectedSupport);
  Run(core::GameManager::BackScene(std::shared_ptr<core::SceneData>()));
  Settle();
  EXPECT_EQ(Current(), "Home");
}

// By pointer: a tab shows its own list; the detail panel stands closed until a candidate is
// tapped and its close button closes it; a tap where the closed panel's confirm button stood
// confirms nothing.
TEST_F(FormationSupportTest, TabsSwitchTheListsAndTheDetailPanelFollowsItsStates) {
  Pick(101);
  const std::string root = FormationSupportScene::kSceneName;
  // A missing node counts as not shown. The later check that Detail is shown proves that its path
  // is right.
  auto shown = [&](const std::string& path) {
    engine::Node* node = NodeAt(root, "FormationSupport/" + path);
    return node && engine::ui::ShownToPlayer(*node);
  };
  auto names = [&](const std::string& list) {
    std::vector<std::string> out;
    engine::Node* content = NodeAt(root, "FormationSupport/" + list + "/Viewport/Content");
    for (auto* item : content->GetComponentsInChildren<support::prefab::ListItem>(false))
      if (item->Record()) out.push_back(item->Record()->UserName());
    return out;
  };
  struct Tab {
    const char* name;
    std::vector<std::string> entries;
  };
  // All comes last, so its tap is a real switch back, and it leaves open the list that Entries()
  // reads below.
  for (const Tab& tab : {Tab{"FactionElect", {"支援者A"}}, Tab{"FactionEnd", {"支援者B"}}, Tab{"FactionAll", {"支援者C"}},
                         Tab{"All", {"支援者A", "支援者B", "支援者C"}}}) {
    SCOPED_TRACE(tab.name);
    Tap(root, std::string("FormationSupport/Tabs/") + tab.name);
    for (const char* list : {"All", "FactionAll", "FactionElect", "FactionEnd"})
      EXPECT_EQ(shown(std::string(list) + "List"), std::string(list) == tab.name) << list;
    EXPECT_EQ(names(std::string(tab.name) + "List"), tab.entries);
  }
  EXPECT_FALSE(shown("Detail"));
  engine::Node* decision = NodeAt(root, "FormationSupport/Detail/Decision");
  // Measured once while the panel is closed, so both later taps hit the same point.
  const engine::Vector2 confirm = Centre(decision);
  engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).TapAt(confirm);
  Settle();
  EXPECT_EQ(Current(), root) << "nothing to confirm";
  TapNode(Entries()[1]->GetNode());
  EXPECT_TRUE(shown("Detail"));
  EXPECT_EQ(Support()->SelectedSupportUser->UserName(), "支援者B");
  Tap(root, "FormationSupport/Detail/Close");
  EXPECT_FALSE(shown("Detail"));
  EXPECT_FALSE(Support()->SelectedSupport);
  engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).TapAt(confirm);
  Settle();
  EXPECT_EQ(Current(), root) << "the closed panel confirms nothing";
  // Reopened, the panel stays open on a second candidate and confirms it.
  TapNode(Entries()[0]->GetNode());
  TapNode(Entries()[2]->GetNode());
  // Ten more frames give a late close time to take effect before the panel is checked.
  Frames(10);
  EXPECT_TRUE(shown("Detail"));
  Tap(root, "FormationSupport/Detail/Decision");
  ASSERT_EQ(Current(), FormationScene::kSceneName);
  EXPECT_EQ(Formation()->SupportUser->UserName(), "支援者C");
}

// By pointer: the sort buttons step the key through level, combat power and last login, and flip
// the direction.
TEST_F(FormationSupportTest, TheSortButtonsStepTheKeyAndFlipTheDirection) {
  Pick(101);
  const std::string root = FormationSupportScene::kSceneName;
  // The key starts at 0, so three taps give 1, 2 and then 0 again.
  for (int key : {1, 2, 0}) {
    Tap(root, "FormationSupport/Order");
    EXPECT_EQ(Support()->OrderBy, key);
  }
  Tap(root, "FormationSupport/Direction");
  EXPECT_EQ(Support()->OrderDirection, 1);
  Tap(root, "FormationSupport/Direction");
  EXPECT_EQ(Support()->OrderDirection, 0);
}

TEST_F(FormationSupportTest, TheTutorialStepFortyPlaysItsStoryAndMovesToFifty) {
  // The start fields are shared by the whole process; a script left by an earlier test would
  // otherwise satisfy the check.
  core::AdvStartFields::Reset();
  Pick(102, nullptr, json::object({{"System_Tutorial_Main", "40"}}));
  EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial5");
  // The story itself is not played: running its exit callback by hand is what moves the step from
  // 40 to 50.
  Run(core::AdvStartFields::Get().OnExit());
  EXPECT_NE(Sent("UpdateUserConfig").back().find("50"), std::string::npos);
}

}  // namespace
}  // namespace kavro::scenes::formation::testing
