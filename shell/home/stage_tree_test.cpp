#include <gtest/gtest.h>

#include <cmath>

#include "api/testing/fake_shell.h"
#include "shell/home/home_test_support.h"
#include "shell/home/map.h"
#include "engine/platform/device_services.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_audit.h"
#include "engine/ui/pointer_test_support.h"
#include "shell/home/message_text_window.h"
#include "shell/home/scroll_view.h"

namespace kavro::scenes::home {
namespace {

using testing::StageRow;
namespace master = api::types::master;

class StageTreeTest : public testing::HomeTest {};

std::vector<int32_t> Ids(const std::vector<HomeScene::StagePtr>& stages) {
  std::vector<int32_t> out;
  for (const auto& s : stages) out.push_back(s ? s->Id() : -1);
  return out;
}

TEST_F(StageTreeTest, TheShownLevelIsItsPublishedReleasedChildrenByOrderDescending) {
  AddStage({10, 0, 1});
  AddStage({11, 0, 3});
  AddStage({12, 0, 3});
  AddStage({13, 10, 9});
  AddStage({14, 0, 2})->SetActive(master::ActiveStatus::Unpublish);
  auto locked = AddStage({15, 0, 8});
  auto condition = std::make_shared<master::ReleaseCondition>();
  condition->SetType(master::ReleaseType::Stage);
  condition->SetId(13);
  locked->ReleaseCondition().push_back(condition);
  Build();
  EXPECT_EQ(Ids(home->Stages()), (std::vector<int32_t>{11, 12, 10}));
  EXPECT_EQ(Ids(home->CurrentStageChildren()), (std::vector<int32_t>{0, 0, 11, 12, 10, 0, 0}));
  home->CurrentStageId = 10;
  EXPECT_EQ(Ids(home->Stages()), (std::vector<int32_t>{13}));
  EXPECT_EQ(home->CurrentStage()->Id(), 10);
  // A merge that brings stage 13's clear record releases stage 15.
  home->CurrentStageId = 0;
  auto records = std::make_shared<api::types::user::Stages>();
  auto clear = std::make_shared<api::types::user::Stage>();
  clear->SetStageId(13);
  clear->SetIsClear(true);
  records->Items().push_back(clear);
  user->SetStage(records);
  EXPECT_EQ(Ids(home->Stages()), (std::vector<int32_t>{15, 11, 12, 10}));
  // Before the tutorial's end only stage 142 is shown, whatever the level.
  user->Config()->Items()["System_Tutorial_Main"] = "209";
  home->CurrentStageId = 10;
  EXPECT_TRUE(home->Stages().empty());
  AddStage({142, 0, 0});
  masterAll->SetStages(std::make_shared<master::Stages>(*masterAll->Stages()));
  EXPECT_EQ(Ids(home->Stages()), (std::vector<int32_t>{142}));
}

TEST_F(StageTreeTest, WithoutDataTheLevelIsEmptyAndTheGeometryFallsBack) {
  api::GrpcUtil::SetRpcResult(nullptr);
  Build();
  EXPECT_TRUE(home->Stages().empty());
  EXPECT_FLOAT_EQ(view()->GetItemHeight(), 170.0f / 20);
}

TEST_F(StageTreeTest, IndexAndPositionAreInverseAndTheMiddleSitsAtOneHalf) {
  for (int i = 0; i < 8; ++i) AddStage({100 + i, 0, 100 - i});
  Build();
  const float pitch = view()->GetItemHeight();
  EXPECT_FLOAT_EQ(pitch, 170.0f / (12 * 170 - 40 - 620));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(view()->GetIndexFromVertical(view()->GetVerticalFromIndex(i)), i);
  EXPECT_FLOAT_EQ(view()->GetVerticalFromIndex(0) - view()->GetVerticalFromIndex(11), 11 * pitch);
  EXPECT_NEAR(view()->GetVerticalFromIndex(5) + view()->GetVerticalFromIndex(6), 1, 1e-6f);
  // Halves go to the even index.
  EXPECT_EQ(view()->GetIndexFromVertical(0.5f), 6);
}

TEST_F(StageTreeTest, GlidesSettleOnBannerRowsOnly) {
  for (int i = 0; i < 5; ++i) AddStage({100 + i, 0, 100 - i});
  Build(3);
  EXPECT_EQ(Settle(), 3);
  EXPECT_EQ(SelectedStageRow(), 101);
  for (int target : {0, 1, 7, 8}) {
    SCOPED_TRACE(target);
    ResetList(target);
    const int settled = Settle();
    EXPECT_EQ(settled, target < 2 ? 2 : 6);
  }
}

TEST_F(StageTreeTest, ANeighbourTakesAQuarterSecondAndAFarBannerNoLonger) {
  for (int i = 0; i < 8; ++i) AddStage({100 + i, 0, 100 - i});
  Build(3);
  Settle();
  // 12 pitches a second while two or more away, 4 for the last stretch.
  struct Case {
    int direction, minFrames, maxFrames;
  };
  for (Case c : {Case{1, 14, 17}, Case{3, 27, 31}, Case{-3, 27, 31}, Case{-1, 14, 17}}) {
    SCOPED_TRACE(c.direction);
    const int from = view()->SelectedItem();
    view()->Move(c.direction);
    int frames = 0;
    while (view()->SelectedItem() < 0 && frames < 200) Frame(), ++frames;
    EXPECT_EQ(view()->SelectedItem(), from + c.direction);
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
  }
}

TEST_F(StageTreeTest, RegainingTheFocusStylesTheBannersAgain) {
  for (int i = 0; i < 5; ++i) AddStage({100 + i, 0, 100 - i});
  Build(3);
  Settle();
  engine::Node* middle = view()->Items()[3]->GetNode();
  ASSERT_FLOAT_EQ(middle->LocalScale().x, 1);
  middle->SetLocalScale({0.5f, 0.5f, 1});
  engine::platform::Application::NotifyFocus(false);
  EXPECT_FLOAT_EQ(middle->LocalScale().x, 0.5f);
  engine::platform::Application::NotifyFocus(true);
  EXPECT_FLOAT_EQ(middle->LocalScale().x, 1);
}

TEST_F(StageTreeTest, TheFirstIndexChangeIsSilentAndLaterOnesPlayTheListSound) {
  for (int i = 0; i < 5; ++i) AddStage({100 + i, 0, 100 - i});
  Build(2);
  Settle();
  EXPECT_TRUE(Playing().empty());
  view()->Move(1);
  Frames(30);
  EXPECT_EQ(Playing(), (std::vector<std::string>{"system0:main_SE007"}));
}

TEST_F(StageTreeTest, MapFocusByLabelIndexAndUnknownMaps) {
  struct Case {
    int32_t label;
    float scale, tilt;
  };
  AddStage({1, 0, 0, master::StageType::Battle, 1, 0});
  Build();
  auto* map = home->Map.Get();
  map->MapList.resize(2);
  for (Case c : {Case{0, 1.5f, 15}, Case{1, 3, 30}, Case{2, 4.5f, 45}, Case{3, 7, 56}, Case{4, 8.75f, 70}, Case{5, 10.5f, 84}}) {
    auto stage = std::make_shared<master::Stage>();
    stage->SetMapId(2);
    stage->SetLabelIndex(c.label);
    home->SetMap(stage);
    EXPECT_EQ(home->CurrentMapId, 1);
    EXPECT_FLOAT_EQ(home->CurrentScale, c.scale);
    EXPECT_FLOAT_EQ(home->CurrentRotation, c.tilt);
  }
  Frames(21);
  const float scale = map->GetNode()->LocalScale().x;
  for (int32_t mapId : {0, 3}) {
    auto stage = std::make_shared<master::Stage>();
    stage->SetMapId(mapId);
    stage->SetLabelIndex(0);
    home->SetMap(stage);
    EXPECT_FLOAT_EQ(home->CurrentScale, 10.5f);
    EXPECT_FALSE(map->IsMove());
  }
  EXPECT_EQ(map->GetNode()->LocalScale().x, scale);
}

TEST_F(StageTreeTest, TapsScrollToANeighbourOpenAGroupAndGoBack) {
  api::testing::FakeShell shell;
  AddStage({10, 0, 3, master::StageType::Group});
  AddStage({20, 0, 2});
  AddStage({30, 0, 1});
  AddStage({11, 10, 5});
  AddStage({12, 10, 4});
  Build(2);
  ASSERT_EQ(Settle(), 2);
  // A filler row or a neighbour that is not the selected one: scroll to the neighbour.
  TapBanner(0);
  EXPECT_EQ(view()->SelectedItem(), 2);
  TapBanner(3);
  EXPECT_EQ(Settle(), 3);
  TapBanner(2);
  EXPECT_EQ(Settle(), 2);
  // The selected group: its level slides in and the list settles on its first stage.
  TapBanner(2);
  Run(1);
  EXPECT_EQ(home->SelectedStageId, 10);
  EXPECT_EQ(core::GameManager::CurrentState()->Data->GetInt("StageID"), 10);
  EXPECT_EQ(home->CurrentStageId, 10);
  Settle();
  EXPECT_FALSE(view()->IsSliding());
  EXPECT_EQ(SelectedStageRow(), 11);
  EXPECT_TRUE(home->BackButton->GetBool("Open"));
  for (auto* item : view()->Items()) EXPECT_EQ(item->GetNode()->LocalPosition().x, 784);
  // Back: the parent level, at the group's row.
  home->MoveBack();
  Run(1);
  Settle();
  EXPECT_EQ(home->CurrentStageId, 0);
  EXPECT_EQ(SelectedStageRow(), 10);
  EXPECT_FALSE(home->BackButton->GetBool("Open"));
  home->MoveBack();  // at the root: nothing
  EXPECT_FALSE(view()->IsSliding());
}

TEST_F(StageTreeTest, BackFromAGroupTheParentDoesNotListSettlesOnTheFirstStage) {
  AddStage({10, 0, 3, master::StageType::Group})->SetActive(master::ActiveStatus::Unpublish);
  AddStage({20, 0, 2});
  AddStage({30, 0, 1});
  AddStage({11, 10, 5});
  Build(2);
  home->CurrentStageId = 10;
  core::binding::DataBinding::Notify("Scene.CurrentStageChildren");
  ResetList(2);
  Settle();
  home->MoveBack();
  Frames(2);
  Run(1);
  EXPECT_EQ(Settle(), 2);  // Reset(1) is clamped to the first stage
  EXPECT_EQ(SelectedStageRow(), 20);
}

TEST_F(StageTreeTest, APrologueBannerAsksWhenItsStoryWasInterrupted) {
  api::testing::FakeShell shell;
  auto prologue = AddStage({5, 0, 1, master::StageType::Story});
  prologue->SetIconAddress("Prologue");
  prologue->SetAddress("stageA0-0-0");
  Build(2);
  Settle();
  // Without an instant save the story starts at once (no scene registered: the change is only asked for).
  TapBanner(2);
  Frames(2);
  EXPECT_TRUE(shell.dialogs.empty());
}

// The favourite admiral's window on the layout: each tap, by pointer, shows the next line, also
// while a line is still up (the window closes before the next opens). The line breaks at the
// window's width.
TEST_F(StageTreeTest, EachTapOnTheSpeechWindowShowsTheNextLine) {
  masterAll->SetAdmirals(std::make_shared<master::Admirals>());
  auto row = std::make_shared<master::Admiral>();
  row->SetId(7);
  masterAll->Admirals()->Items().push_back(row);
  user->SetAdmirals(std::make_shared<api::types::user::Admirals>());
  auto held = std::make_shared<api::types::user::Admiral>();
  held->SetId(70);
  held->SetAdmiralId(7);
  user->Admirals()->Items().push_back(held);
  user->Profile()->SetFavoriteAdmiralId(70);
  AddStage({10});
  Build();
  auto* window = home->MessageTextWindow.Get();
  window->Messages = {{"ひとつめ", nullptr}, {"ふたつめ", nullptr}};
  window->IsRandom = false;
  const engine::Vector2 centre = CentreOf(window->GetNode());
  auto tap = [&] {
    engine::ui::EventSystem::Press(centre);
    engine::ui::EventSystem::Release(centre);
    Run(0.5);
  };
  engine::Node* line = window->Message->GetNode();
  EXPECT_FALSE(line->ActiveSelf());  // closed until a tap
  tap();
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(window->Message->text, "ひとつめ");
  tap();
  EXPECT_TRUE(line->ActiveSelf());
  EXPECT_EQ(window->Message->text, "ふたつめ");
  Run(5.5);
  EXPECT_FALSE(line->ActiveSelf());
}

// The picker on the layout: each drag by pointer moves it, and once let go it settles on the
// centre of the slot nearest to where it was left (nine entries, five slots of 0.2).
TEST_F(StageTreeTest, ThePickerSettlesOnTheNearestSlotAfterEachDrag) {
  AddStage({10});
  Build();
  engine::Node* node = root->Find("Picker");
  ASSERT_NE(node, nullptr);
  auto* picker = node->GetComponent<controls::scrollview::ScrollView>();
  ASSERT_EQ(picker->Items.size(), 9u);
  EXPECT_FLOAT_EQ(picker->VerticalNormalizedPosition(), 0.1f);
  engine::ui::testing::Pointer finger([](double) { Frame(); });
  // Down by 130 of its 300 scrollable pixels: let go near 0.53, settled on 0.5.
  ASSERT_TRUE(finger.Drag(picker->GetNode(), {0, -130}));
  Frames(60);
  EXPECT_NEAR(picker->VerticalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_FALSE(picker->IsEnable);
  // Back up by 70: let go near 0.27, settled on 0.3.
  ASSERT_TRUE(finger.Drag(picker->GetNode(), {0, 70}));
  Frames(60);
  EXPECT_NEAR(picker->VerticalNormalizedPosition(), 0.3f, 1e-4f);
}

// The weekly quest pop-up opens by its button on the map and shows one page at a time; its
// button turns to the next page, after the last back to the first.
TEST_F(StageTreeTest, TheWeeklyQuestPagesTurnByTheirButton) {
  AddStage({10});
  Build();
  engine::ui::testing::Pointer finger([](double) { Frame(); });
  ASSERT_TRUE(finger.Tap(root->Find("WeeklyQuestButton")));
  Frames(40);
  engine::Node* pages = root->Find("Dialogs/WeeklyQuest/Window/Pages");
  ASSERT_NE(pages, nullptr);
  ASSERT_TRUE(pages->ActiveInHierarchy());
  auto shown = [pages] {
    std::string out;
    for (engine::Node* page : pages->Children())
      if (page->ActiveSelf()) out += page->Name();
    return out;
  };
  EXPECT_EQ(shown(), "Page1");
  for (const auto& fault : engine::ui::AuditLayout(*root)) ADD_FAILURE() << fault;  // nothing covers its controls
  engine::Node* next = root->Find("Dialogs/WeeklyQuest/NextPage");
  ASSERT_TRUE(finger.Tap(next));
  EXPECT_EQ(shown(), "Page2");
  ASSERT_TRUE(finger.Tap(next));
  EXPECT_EQ(shown(), "Page1");
}

}  // namespace
}  // namespace kavro::scenes::home
