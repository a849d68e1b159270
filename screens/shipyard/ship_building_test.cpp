#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "binding/repeat_item.h"
#include "data/master/probability_display.h"
#include "engine/task/when_all.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/dialog_box.h"
#include "screens/shipyard/ship_building_scene.h"
#include "screens/shipyard/shipyard_test_support.h"

namespace kavro::scenes::shipyard {
namespace {

using shipbuilding::ShipBuildingScene;
using testing::ShipyardScreenTest;
using scenes::testing::Item;
using scenes::testing::Stock;

// The public recipes in carousel order: friend 11, pick-up 12, then the normal ones.
class ShipBuildingTest : public ShipyardScreenTest {
 public:
  ShipBuildingScene* Open(std::shared_ptr<core::SceneData> data, const std::string& records = "",
                          nlohmann::json config = Seen()) {
    Arrive("Home", records, config);
    Run(core::GameManager::NextScene("ShipBuilding", data, core::GameManager::LoadingType::Fast));
    Settle();
    server->ClearRecords();
    return Screen<ShipBuildingScene>("ShipBuilding");
  }
  static std::shared_ptr<core::SceneData> Type(const std::string& type) { return With("BuildType", type); }
  static std::string FreeDocks() {
    return " shipbuilding_progresses { items { ship_no: 1 } items { ship_no: 2 } items { ship_no: 3 } }";
  }
  // Dock B busy (a build started now), docks A and C free.
  static std::string DockBBusy() {
    return " shipbuilding_progresses { items { ship_no: 1 } items { ship_no: 2 start_building { seconds: 1800000000 }"
           " battleark_id: 1 build_time: 60 } items { ship_no: 3 } }";
  }
};

TEST_F(ShipBuildingTest, TheStartPageFollowsTheOpenersDataAndTheCarouselWraps) {
  struct Case {
    std::shared_ptr<core::SceneData> data;
    int32_t type;  // of the centred page
    int32_t recipe;
  };
  const Case cases[] = {
      {nullptr, 4, 12},                         // no key: page 1
      {Type("Friend"), 3, 11},
      {Type("Pickup"), 4, 12},
      {Type("Normal"), 1, 13},
      {Type("Other"), 4, 12},
      {With("BuildId", 13), 1, 13},
      {With("BuildId", 999), 3, 11},            // no such recipe: the first page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recipe);
    auto* s = Open(c.data);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SelectType(), c.type);
    EXPECT_EQ(s->SelectedShipbuilding()->Id(), c.recipe);
  }
  auto* s = Open(nullptr);
  const int32_t n = static_cast<int32_t>(s->Shipbuilding.size());
  ASSERT_GE(n, 3);
  EXPECT_EQ(s->GetIndex(-1), n - 1);
  EXPECT_EQ(s->GetIndex(n), 0);
  EXPECT_EQ(s->Left(), 3);
  EXPECT_FALSE(s->Thumbnails[0]);  // an image that cannot be fetched leaves its page empty
  EXPECT_TRUE(s->ShowShipBuildingDetail());
}

TEST_F(ShipBuildingTest, TheHeldCountsShowRedBelowTheCentredRecipesCosts) {
  // The pick-up recipe: 10 of material A and 100 rud points, one or two special materials.
  Open(Type("Pickup"), FreeDocks() + Stock(Item(1, 71, 5) + Item(2, 4, 300)));
  const auto costs = engine::ui::DumpContent(*NodeAt("ShipBuilding", "ShipBuilding/Costs"));
  for (const char* line : {"ShipBuilding/Costs/MaterialA/Held: text \"<color=#F01432>5</color>\"", "ShipBuilding/Costs/MaterialA/Cost: text \"10\"",
                           "ShipBuilding/Costs/Akp/Held: text \"300\"", "ShipBuilding/Costs/Akp/Cost: text \"100\"",
                           "ShipBuilding/Costs/SpMaterialRare/Held: text \"0\"", "ShipBuilding/Costs/SpMaterialRare/Cost: text \"1\"",
                           "ShipBuilding/Costs/SpMaterialSpRare/Cost: text \"2\"", "ShipBuilding/Costs/FriendPoint/Held: text \"0\""})
    EXPECT_NE(std::find(costs.begin(), costs.end(), line), costs.end()) << line;
}

TEST_F(ShipBuildingTest, BlueprintModeAddsTheDesignPageAndHoldsTheCarousel) {
  auto* s = Open(Type("Design"));
  const int32_t n = static_cast<int32_t>(s->Shipbuilding.size());
  EXPECT_TRUE(s->IsShowDesignBuilding);
  EXPECT_EQ(s->Pages(), n + 1);
  EXPECT_EQ(s->SelectType(), -1);
  EXPECT_EQ(s->GetIndex(n), -1);
  EXPECT_EQ(s->GetIndex(n + 1), 0);
  EXPECT_FALSE(s->InfiniteScrollRect->Enabled());
  EXPECT_FALSE(s->ShowShipBuildingDetail());
  EXPECT_EQ(s->SelectedShipbuilding()->Id(), s->Shipbuilding.front()->Id());
  ASSERT_TRUE(s->Design);
  // Nothing chosen: refused before the dock is looked at.
  EXPECT_FALSE(s->IsBuildStart);
  Tap("ShipBuilding", "ShipBuilding/Buttons/BuildStartButton");
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->spec.message, "設計図を選択してください。");
}

TEST_F(ShipBuildingTest, RefusalsFollowTheTableInOrder) {
  struct Case {
    std::shared_ptr<core::SceneData> data;
    std::string records;
    std::string message;
    std::vector<std::string> buttons;
  };
  const std::vector<std::string> close = {"閉じる"};
  const std::vector<std::string> manage = {"閉じる", "造船管理へ"};
  const Case cases[] = {
      {Type("Pickup"), DockBBusy() + Stock(""), "DOCK-Bにて造船中のため、造船開始できません。", manage},
      {Type("Pickup"), FreeDocks() + Stock(Item(1, 71, 9) + Item(2, 4, 100)), "素材が不足しています。", close},
      {Type("Friend"), DockBBusy() + Stock(Item(1, 11, 49)), "素材が不足しています。", close},  // dock A is free
      {Type("Normal"), FreeDocks() + Stock(Item(1, 71, 20)), "", close},  // nothing to refuse: an empty box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto* s = Open(c.data, c.records);
    s->DisableBuildingStart();
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->spec.message, c.message);
    EXPECT_EQ(LastDialog()->ButtonNames(), c.buttons);
  }
}

TEST_F(ShipBuildingTest, ABuildSendsBothCallsAndTheTutorialStepOnlyBelowThirty) {
  struct Case {
    const char* step;
    std::string config;  // the UpdateUserConfig record sent
    bool logged;
  };
  for (const Case& c : {Case{"20", "items { key: \"System_Tutorial_Main\" value: \"30\" }", true},
                        Case{"31", "", false}, Case{"210", "", false}}) {
    SCOPED_TRACE(c.step);
    auto config = Seen();
    config["System_Tutorial_Main"] = c.step;
    auto* s = Open(Type("Pickup"), FreeDocks() + Stock(Item(1, 71, 10) + Item(2, 4, 100)), config);
    ASSERT_TRUE(s->IsBuildStart);
    const size_t before = Events().size();
    Tap("ShipBuilding", "ShipBuilding/Buttons/BuildStartButton");
    ASSERT_TRUE(s->SimpleDialog->IsOpen());
    // Taps during the request send nothing more.
    TapImpatiently(NodeAt("ShipBuilding", "ShipBuilding/Dialogs/SimpleDialog/Window/Start"));
    EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionShipbuilding,UpdateUserConfig"}));
    EXPECT_EQ(Sent("ActionShipbuilding").back(), "id: 12 ship_no: 2");
    EXPECT_EQ(Sent("UpdateUserConfig").back(), c.config);
    const auto all = Events();
    const std::vector<std::string> events(all.begin() + before, all.end());
    EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_main_30"), c.logged ? 1 : 0);
    EXPECT_NE(std::find(events.begin(), events.end(), "shipbuilding"), events.end());
    ASSERT_TRUE(LastDialog());
    EXPECT_EQ(LastDialog()->spec.message, "造船を開始しました");
    EXPECT_FALSE(s->IsBuildStart);  // dock B is busy now
  }
}

// A quick answer comes while the start dialog still opens: the dialog closes all the same and
// leaves the screen's controls uncovered.
TEST_F(ShipBuildingTest, ABuildAnsweredWhileItsDialogStillOpensClosesTheDialog) {
  auto* s = Open(Type("Pickup"), FreeDocks() + Stock(Item(1, 71, 10) + Item(2, 4, 100)));
  ASSERT_TRUE(s->IsBuildStart);
  engine::ui::testing::Pointer pointer;
  ASSERT_TRUE(pointer.Tap(NodeAt("ShipBuilding", "ShipBuilding/Buttons/BuildStartButton")));
  Frames(3);
  ASSERT_TRUE(s->SimpleDialog->IsPlayingAnimation);
  ASSERT_TRUE(pointer.Tap(NodeAt("ShipBuilding", "ShipBuilding/Dialogs/SimpleDialog/Window/Start")));
  // One frame per wait on the server, so the answer lands within the dialog's opening.
  for (int i = 0; i < 100 && !LastDialog(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Frames(1);
  }
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->spec.message, "造船を開始しました");
  LastDialog()->Close();
  Frames(30);  // the closing plays 0.3 s
  Settle();
  EXPECT_EQ(Dumped("ShipBuilding", "ShipBuilding/Dialogs/SimpleDialog/Window/Start"), "");
  EXPECT_EQ(engine::ui::testing::Pointer::Unreachable(NodeAt("ShipBuilding", "ShipBuilding/Buttons/Progress")), "");
}

TEST_F(ShipBuildingTest, TheDesignPageChoosesAHeldBlueprintAndBuildsItInDockC) {
  // Held: blueprint 1 (item 71: battleark 3, 100 of material A) and blueprint 2 (item 61:
  // battleark 501, 20 of material A and 100 admiral points).
  auto* s = Open(Type("Design"), FreeDocks() + Stock(Item(1, 71, 200) + Item(2, 61, 1) + Item(3, 6, 500)));
  ASSERT_TRUE(s->Design);
  const std::string page = engine::ui::PathOf(s->Design->GetNode());
  auto shown = [&page](const std::string& part) { return Dumped("ShipBuilding", page + "/" + part); };
  // The rows shown, in order.
  auto row = [s](size_t i) -> engine::Node* {
    auto rows = s->Design->Contents->GetComponentsInChildren<core::selector::SelectItem>(false);
    return i < rows.size() ? rows[i]->GetNode() : nullptr;
  };
  auto cost = [](const char* row) { return Dumped("ShipBuilding", std::string("ShipBuilding/Costs/") + row + "/Cost"); };
  // Nothing chosen: only the select button.
  EXPECT_EQ(shown("SelectButton"), "picture (none), button");
  EXPECT_EQ(shown("Contents/List/Blueprint[0]/Name"), "");
  EXPECT_EQ(shown("ChangeButton"), "");
  // No recipe, so no recipe detail.
  EXPECT_EQ(Dumped("ShipBuilding", "ShipBuilding/Buttons/ShipBuildingDetail"), "");

  // The list: each held blueprint's battleark and build time.
  Tap("ShipBuilding", page + "/SelectButton");
  EXPECT_EQ(shown("SelectButton"), "");
  EXPECT_EQ(shown("Contents/List/Blueprint[0]/Name"), "text \"アトラス\"");
  EXPECT_EQ(shown("Contents/List/Blueprint[0]/Time"), "text \"1:30:00\"");
  EXPECT_EQ(shown("Contents/List/Blueprint[1]/Name"), "text \"練習艦\"");
  EXPECT_EQ(shown("Contents/List/Blueprint[1]/Time"), "text \"1:00:00\"");
  EXPECT_EQ(shown("Contents/List/Blueprint[2]/Name"), "");

  // The first one chosen: it shows with the change button, and its costs count.
  TapNode(row(0));
  EXPECT_EQ(shown("Contents/List/Blueprint[0]/Name"), "");
  EXPECT_EQ(shown("Selected/Name"), "text \"アトラス\"");
  EXPECT_EQ(shown("Selected/Time"), "text \"1:30:00\"");
  EXPECT_EQ(shown("ChangeButton"), "picture (none), button");
  EXPECT_EQ(cost("MaterialA"), "text \"100\"");
  EXPECT_EQ(cost("Adp"), "text \"0\"");

  // A change forgets the choice and its costs.
  Tap("ShipBuilding", page + "/ChangeButton");
  EXPECT_EQ(shown("Selected/Name"), "");
  EXPECT_EQ(shown("SelectButton"), "picture (none), button");
  EXPECT_EQ(cost("MaterialA"), "text \"0\"");
  Tap("ShipBuilding", "ShipBuilding/Buttons/BuildStartButton");
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->spec.message, "設計図を選択してください。");
  LastDialog()->Close();
  Settle();

  // The second one, chosen and built in dock C.
  Tap("ShipBuilding", page + "/SelectButton");
  TapNode(row(1));
  EXPECT_EQ(shown("Selected/Name"), "text \"練習艦\"");
  EXPECT_EQ(cost("MaterialA"), "text \"20\"");
  EXPECT_EQ(cost("Adp"), "text \"100\"");
  Tap("ShipBuilding", "ShipBuilding/Buttons/BuildStartButton");
  ASSERT_TRUE(s->SimpleDialog->IsOpen());
  Tap("ShipBuilding", "ShipBuilding/Dialogs/SimpleDialog/Window/Start");
  EXPECT_EQ(Batches(), (std::vector<std::string>{"ActionBlueprintBuilding"}));
  EXPECT_EQ(Sent("ActionBlueprintBuilding").back(), "id: 2 ship_no: 3");
  const auto events = Events();
  EXPECT_EQ(std::find(events.begin(), events.end(), "shipbuilding"), events.end());
  ASSERT_TRUE(LastDialog());
  EXPECT_EQ(LastDialog()->spec.message, "造船を開始しました");
  EXPECT_FALSE(s->IsBuildStart);  // dock C is busy now
  LastDialog()->Close();
  Settle();
  // The build used up blueprint 2's item: the list has only blueprint 1 left.
  Tap("ShipBuilding", page + "/ChangeButton");
  Tap("ShipBuilding", page + "/SelectButton");
  EXPECT_EQ(shown("Contents/List/Blueprint[0]/Name"), "text \"アトラス\"");
  EXPECT_EQ(shown("Contents/List/Blueprint[1]/Name"), "");
  // The way to the progress screen carries the kind of build.
  Tap("ShipBuilding", "ShipBuilding/Buttons/Progress");
  ASSERT_EQ(Current(), "Progress");
  EXPECT_EQ(CurrentData()->GetString("BuildType", ""), "Design");
}

TEST_F(ShipBuildingTest, AMoveHidesTheButtonsAndSettlesOnTheNeighbourWrappingAtTheEnds) {
  auto* s = Open(nullptr);  // centred: pick-up 12, page 1
  const int32_t n = static_cast<int32_t>(s->Shipbuilding.size());
  struct Move {
    bool left;
    int32_t index;  // of the recipe centred afterwards
  };
  for (Move m : {Move{true, 0}, Move{true, n - 1}, Move{false, 0}, Move{false, 1}, Move{false, 2}}) {
    SCOPED_TRACE(m.index);
    const int32_t expected = s->GetIndex(m.index);
    s->InfiniteScrollRect->SwipeButton(m.left);
    Frames(2);
    EXPECT_FALSE(s->BuildStartButton->interactable);
    EXPECT_FALSE(s->ShipBuildingDetail->interactable);
    Frames(30);
    EXPECT_EQ(s->SelectedShipbuilding()->Id(), s->Shipbuilding[static_cast<size_t>(expected)]->Id());
    EXPECT_EQ(s->Left(), static_cast<int32_t>(s->Shipbuilding[static_cast<size_t>(s->GetIndex(expected - 1))]->Type()));
    EXPECT_TRUE(s->BuildStartButton->interactable);
    EXPECT_TRUE(s->ShipBuildingDetail->interactable);
    EXPECT_TRUE(s->Buttons->GetCurrentAnimatorStateInfo(0).IsName("Show"));
  }
}

TEST_F(ShipBuildingTest, TheDetailButtonShowsTheCentredRecipeButNotAFriendOne) {
  auto* s = Open(Type("Normal"));
  using controls::dialogbox::DialogBox;
  auto* dialog = NodeAt("ShipBuilding", "ShipBuilding/Dialogs/ShipBuildingDetailDialog")->GetComponent<DialogBox>();
  Tap("ShipBuilding", "ShipBuilding/Buttons/ShipBuildingDetail");
  ASSERT_TRUE(dialog->IsOpen());
  Frames(2);
  auto text = [dialog](const char* path) { return dialog->GetNode()->Find(path)->GetComponent<engine::ui::Text>()->text; };
  EXPECT_EQ(text("Window/Name"), s->SelectedShipbuilding()->Name());
  auto rows = dialog->GetNode()->Find("Window/Odds")->GetComponentsInChildren<core::repeater::RepeatItem>(false);
  EXPECT_EQ(rows.size(), s->SelectedShipbuilding()->ProbabilityTable()->BattlearkRarity->size());
  dialog->ForceClose();
  Settle();

  // A friend recipe has no detail: the button is not there to press.
  Open(Type("Friend"));
  EXPECT_EQ(Dumped("ShipBuilding", "ShipBuilding/Buttons/ShipBuildingDetail"), "");
}

TEST_F(ShipBuildingTest, ADragMovesTheRecipesButNotTheBlueprintPageWhoseChoiceEachMoveForgets) {
  // A drag of half a page to the left across the carousel.
  auto drag = [] {
    auto corners = NodeAt("ShipBuilding", "ShipBuilding/Carousel")->GetRectTransform()->GetWorldCorners();
    engine::Vector2 p{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::ui::EventSystem::Press(p);
    for (int i = 0; i < 10; ++i) {
      p.x -= 100;
      engine::ui::EventSystem::Move(p);
      Frames(1);
    }
    engine::ui::EventSystem::Release(p);
    Frames(40);
  };
  auto* s = Open(Type("Normal"), FreeDocks() + Stock(Item(1, 71, 200)));
  const int32_t before = s->SelectedShipbuilding()->Id();
  drag();
  EXPECT_NE(s->SelectedShipbuilding()->Id(), before);

  s = Open(Type("Design"), FreeDocks() + Stock(Item(1, 71, 200)));
  const std::string page = engine::ui::PathOf(s->Design->GetNode());
  Tap("ShipBuilding", page + "/SelectButton");
  TapNode(s->Design->Contents->GetComponentInChildren<core::selector::SelectItem>()->GetNode());
  ASSERT_TRUE(s->IsBuildStart);
  drag();
  EXPECT_EQ(s->SelectType(), -1);
  EXPECT_TRUE(s->SelectBlueprint);
  s->OnMoveAnimationEnd();  // what a settled move runs
  EXPECT_FALSE(s->SelectBlueprint);
  EXPECT_FALSE(s->IsBuildStart);
  EXPECT_TRUE(s->Design->SelectButton->ActiveSelf());
}

}  // namespace
}  // namespace kavro::scenes::shipyard
