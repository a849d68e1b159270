/*
 * Drives the banner strip frame by frame and checks the result on screen: which cell is centred,
 * how the cells are ordered and spaced, and which dot is marked. MakeStrip has to run first,
 * because it fills the fields that the helpers read. Drag leaves the finger down, so a test can
 * look at the held state before it calls Release. Tests that build several strips call Fresh
 * before each one.
 */
#include "shell/home/slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/controls.h"
#include "shell/home/home_widget_test_support.h"
#include "shell/home/slider_dots.h"

namespace kavro::scenes::home::controls::banner {
namespace {

using engine::Vector2;

// Cells 200 wide, 20 apart: a pitch of 220; the strip is centred at (960, 500).
class SliderTest : public testing::HomeWidgetTest {
 protected:
  // Follows from the cell width in AddCell and the spacing in MakeStrip; change all three
  // together.
  static constexpr float kPitch = 220;

  Slider* MakeStrip(int cells, bool autoScroll = false, float interval = 0) {
    engine::Node* strip = Target("Strip", {960, 500}, {1200, 300});
    // Kept inactive until content, cells and dots are wired, so the slider is activated with its
    // references in place.
    strip->SetActive(false);
    slider = strip->AddComponent<Slider>();
    slider->_spacing = 20;
    slider->_autoScrollMode = autoScroll;
    slider->_autoScrollIntervalSec = interval;
    content = engine::Node::Create("Content", strip);
    slider->_content = content->AddComponent<engine::RectTransform>();
    for (int i = 0; i < cells; ++i) AddCell();
    engine::Node* dots = engine::Node::Create("Dots", strip);
    slider->_sliderDots = dots->AddComponent<SliderDots>();
    // Created without a parent, so DotCount does not count the template itself.
    dotTemplate = engine::Node::Create("Dot");
    dotTemplate->AddComponent<engine::ui::Button>();
    dotTemplate->SetActive(false);
    slider->_sliderDots->SliderDotPrefab = dotTemplate;
    strip->SetActive(true);
    Frame();
    return slider;
  }
  void AddCell() {
    engine::Node* cell = engine::Node::Create("Cell", content);
    cell->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    cell->AddComponent<SliderItem>();
  }
  // Page index of each cell from left to right, as seen on the screen.
  std::vector<int> Visible() const {
    std::vector<std::pair<float, int>> cells;
    // The sum of cell and content offset is the same whichever of the two the slider moved.
    for (const auto& ref : slider->SliderItems())
      cells.emplace_back(ref->GetNode()->LocalPosition().x + content->LocalPosition().x, ref->Index);
    std::sort(cells.begin(), cells.end());
    // The spacing is checked here, so a bare call of Visible() is a test in itself.
    for (size_t i = 1; i < cells.size(); ++i) EXPECT_NEAR(cells[i].first - cells[i - 1].first, kPitch, 0.01f);
    std::vector<int> out;
    for (auto& c : cells) out.push_back(c.second);
    return out;
  }
  int Centre() const { return slider->SelectedItem() ? slider->SelectedItem()->Index : -1; }
  // The index of the one dot that is not interactable, -1 when none or several.
  int CurrentDot() const {
    int found = -1, count = 0;
    auto buttons = slider->Dots()->GetNode()->GetComponentsInChildren<engine::ui::Button>();
    for (size_t i = 0; i < buttons.size(); ++i)
      if (!buttons[i]->interactable) found = static_cast<int>(i), ++count;
    return count == 1 ? found : -1;
  }
  int DotCount() const { return slider->Dots()->GetNode()->ChildCount(); }
  // Moves in equal steps, one frame each, and checks at each step that the dot follows the centred
  // banner. The pointer is still pressed on return.
  void Drag(float dx, int steps) {
    engine::ui::EventSystem::Press({960, 500});
    Frame();
    for (int i = 1; i <= steps; ++i) {
      engine::ui::EventSystem::Move({960 + dx * i / steps, 500});
      Frame();
      EXPECT_EQ(CurrentDot(), Centre());
    }
  }
  // Pass the dx of the preceding Drag, so that letting go adds no movement.
  void Release(float dx) {
    engine::ui::EventSystem::Release({960 + dx, 500});
    Frame();
  }

  Slider* slider = nullptr;
  engine::Node* content = nullptr;
  engine::Node* dotTemplate = nullptr;
};

TEST_F(SliderTest, WithoutCellsNothingMovesAndNoDotsAreMade) {
  MakeStrip(0);
  slider->Next();
  Run(1);
  EXPECT_EQ(slider->SelectedItem(), nullptr);
  EXPECT_EQ(DotCount(), 0);
  EXPECT_EQ(content->LocalPosition().x, 0);
}

TEST_F(SliderTest, SetUpCentresTheFirstBannerWithANeighbourOnEachSide) {
  MakeStrip(4);
  EXPECT_EQ(slider->ItemWidth(), kPitch);
  EXPECT_EQ(Centre(), 0);
  EXPECT_EQ(DotCount(), 4);
  EXPECT_EQ(CurrentDot(), 0);
  const auto order = Visible();
  const auto at = std::find(order.begin(), order.end(), 0) - order.begin();
  // These stop the test before order[at - 1] or order[at + 1] could leave the four entries.
  // Indices fall from left to right: 1 stands left of banner 0, and 3, the last, on its right.
  ASSERT_GT(at, 0);
  ASSERT_LT(at, 3);
  EXPECT_EQ(order[at - 1], 1);
  EXPECT_EQ(order[at + 1], 3);
}

TEST_F(SliderTest, AStepMovesOnePitchAndPressesDoNotStack) {
  struct Case {
    bool next;
    int presses;
    int centre;
  };
  // Stacked presses would end elsewhere: two Next at 2 and three Prev back at 0. A single Prev
  // from 0 wraps to 2.
  for (Case c : {Case{true, 1, 1}, Case{false, 1, 2}, Case{true, 2, 1}, Case{false, 3, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.next << " x" << c.presses);
    Fresh();
    MakeStrip(3);
    for (int i = 0; i < c.presses; ++i) {
      c.next ? slider->Next() : slider->Prev();
      Frame();
    }
    Run(1);
    EXPECT_EQ(slider->Slide(), 0);
    EXPECT_EQ(Centre(), c.centre);
    EXPECT_EQ(CurrentDot(), c.centre);
    // At rest the content is back at 0, so the new order is carried by the cells and offsets do
    // not pile up.
    EXPECT_NEAR(content->LocalPosition().x, 0, 0.01f);
    Visible();
  }
}

TEST_F(SliderTest, ADragPastTheWholeStripKeepsEveryCellInSequence) {
  LoadShell();
  MakeStrip(3);
  // 770 units in steps of 22, more than the 660 that three cells span. The end lies halfway
  // between two banners, so the test does not name the centred one, only that the dot agrees with
  // it.
  Drag(3.5f * kPitch, 35);
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_FALSE(game::TapEffector::OfShell()->IsEnabled());
  Release(3.5f * kPitch);
  EXPECT_TRUE(game::TapEffector::OfShell()->IsEnabled());
  Run(1);
  const auto order = Visible();
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(CurrentDot(), Centre());
}

TEST_F(SliderTest, AReleaseSnapsToTheNearestBanner) {
  struct Case {
    float dx;
    int centre;
  };
  // Half a pitch is 110: drags of 88 fall back to 0, drags of 132 go on to the neighbour. Dragging
  // right brings in 1, dragging left brings in 2.
  for (Case c : {Case{0.4f * kPitch, 0}, Case{0.6f * kPitch, 1}, Case{-0.4f * kPitch, 0}, Case{-0.6f * kPitch, 2}}) {
    SCOPED_TRACE(c.dx);
    Fresh();
    MakeStrip(3);
    Drag(c.dx, 4);
    Release(c.dx);
    Run(1);
    EXPECT_EQ(Centre(), c.centre);
    EXPECT_NEAR(content->LocalPosition().x, 0, 0.01f);
  }
}

TEST_F(SliderTest, AutoAdvanceWaitsForTheFingerAndRestartsAfterADragOrAStep) {
  MakeStrip(3, true, 2);
  Run(1.5);
  slider->Prev();  // restarts the interval
  // Now 3.3 s after the start: without the restart an advance would already have moved the centre
  // from 2 to 0.
  Run(1.8);
  EXPECT_EQ(Centre(), 2);
  Run(0.5);
  EXPECT_EQ(Centre(), 0);  // advanced once, 2 s after the step
  // Ten units are far below half a pitch, so the drag itself does not change the banner.
  Drag(10, 2);
  Run(3);
  EXPECT_EQ(Centre(), 0);  // held: no advance
  Release(10);
  // Counted from the release: 1.8 s is still short of the interval, 2.3 s is past it.
  Run(1.8);
  EXPECT_EQ(Centre(), 0);
  Run(0.5);
  EXPECT_EQ(Centre(), 1);
}

TEST_F(SliderTest, ACellAddedLaterRebuildsTheStripAndTheDots) {
  MakeStrip(2);
  EXPECT_EQ(DotCount(), 2);
  AddCell();
  Frame();
  EXPECT_EQ(slider->SliderItems().size(), 3u);
  EXPECT_EQ(DotCount(), 3);
  EXPECT_EQ(Centre(), 0);
  Visible();
}

TEST_F(SliderTest, AStripDestroyedMidDragTurnsTheTapEffectBackOn) {
  auto* tap = LoadShell();
  MakeStrip(3);
  Drag(50, 3);
  // Without this check the last expectation would also pass if the drag had never turned the
  // effect off. No release is sent, so destroying the strip has to restore it.
  ASSERT_FALSE(tap->IsEnabled());
  engine::Object::Destroy(slider->GetNode());
  Frame();
  EXPECT_TRUE(tap->IsEnabled());
}

}  // namespace
}  // namespace kavro::scenes::home::controls::banner
