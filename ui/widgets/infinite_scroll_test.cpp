/*
 * Drives the recycled strip, the snapping pager and the banner that follows it through simulated
 * presses, taps and frames, then checks positions, page numbers and events. The fixture builds a
 * full-screen pager whose listeners count events into its own fields. Content offset and page
 * number share a sign: page -1 puts the content at x -1920, page 1 at +1920. Movements advance
 * with the frames a test runs, so the number of frames between an action and its check is part of
 * each case.
 */
#include "ui/widgets/infinite_scroll.h"

#include <gtest/gtest.h>

#include "ui/widgets/widget_test_support.h"

namespace kavro::controls::infinitescroll {
namespace {

using engine::Vector2;

// Records the last number its element was given and how often it was told, so recycling can be
// checked element by element.
class Cell : public engine::CloneableComponent<Cell>, public IInfiniteScrollItem {
 public:
  int32_t shown = 0;
  int updates = 0;
  void UpdateItem(int32_t count) override {
    shown = count;
    ++updates;
  }
};

class InfiniteScrollTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The drags below move as little as 2 pixels; a higher threshold would swallow them before the
    // pager saw a drag.
    engine::ui::EventSystem::SetPixelDragThreshold(1);
  }
  // A full-screen horizontal pager with a content of one page and two swipe buttons.
  InfiniteScrollRect* MakePager() {
    engine::Node* node = Target("Pager", {960, 540}, {1920, 1080});
    // Kept inactive until content and buttons are wired, because the component begins its
    // initialization by itself once it is created.
    node->SetActive(false);
    pager = node->AddComponent<InfiniteScrollRect>();
    auto* content = engine::Node::Create("Content", node)->AddComponent<engine::RectTransform>();
    content->SetSizeDelta({1920, 1080});
    pager->content = content;
    pager->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
    for (bool left : {true, false}) {
      engine::Node* b = Target(left ? "Left" : "Right", {left ? 100.0f : 1820.0f, 100});
      auto* button = b->AddComponent<engine::ui::Button>();
      engine::Node::Create("Arrow", b)->AddComponent<engine::ui::Image>();
      // `left` is captured by value since the loop variable is gone by the time of a click;
      // `pager` is read through the fixture when the click arrives.
      button->onClick.AddListener([this, left] { pager->SwipeButton(left); });
      if (left) {
        pager->SetLeftSwipe(button);
      } else {
        pager->SetRightSwipe(button);
      }
    }
    pager->OnAnimationMoveStart.AddListener([this] { ++moveStarts; });
    pager->OnAnimationMoveEnd.AddListener([this] { ++moveEnds; });
    pager->OnEndDragEvent.AddListener([this] { ++endDragEvents; });
    node->SetActive(true);
    Frame();
    return pager;
  }
  float X() const { return pager->content->AnchoredPosition().x; }
  // A drag whose snap sees the content at `x` and a last horizontal movement `dx`.
  void SnapFrom(float x, float dx) {
    pager->content->SetAnchoredPosition({x, 0});
    // Press and release differ only by `dx`, which makes it both the whole drag and its last
    // movement.
    engine::ui::EventSystem::Press({960, 540});
    engine::ui::EventSystem::Move({960 + dx, 540});
    engine::ui::EventSystem::Release({960 + dx, 540});
    Frame();
  }

  InfiniteScrollRect* pager = nullptr;
  int moveStarts = 0, moveEnds = 0, endDragEvents = 0;
};

TEST_F(InfiniteScrollTest, ElementsAreRecycledAroundTheContentOffset) {
  engine::Node* view = Box("View", {960, 540}, {1920, 300});
  view->AddComponent<engine::ui::ScrollRect>();
  engine::Node* contentNode = engine::Node::Create("Strip", view);
  contentNode->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 300});
  engine::Node* prototype = engine::Node::Create("Cell", contentNode);
  prototype->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 300});
  prototype->AddComponent<Cell>();
  // The strip stays inactive until the prototype is assigned, so that it starts with something to
  // copy.
  contentNode->SetActive(false);
  auto* scroll = contentNode->AddComponent<InfiniteScroll>();
  scroll->_itemPrototype = prototype->GetRectTransform();
  contentNode->SetActive(true);
  Frames(2);
  // The prototype is only a template: it gets hidden, and the nine elements in the list are the
  // visible ones.
  EXPECT_FALSE(prototype->ActiveSelf());
  ASSERT_EQ(scroll->itemList.size(), 9u);
  std::vector<int32_t> shown;
  for (const auto& item : scroll->itemList) shown.push_back(item->GetComponent<Cell>()->shown);
  // With the content at offset 0 the front element already carries -1, so the numbering does not
  // start at zero.
  EXPECT_EQ(shown, (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(scroll->CurrentItemNo, -1);
  EXPECT_EQ(view->GetComponent<engine::ui::ScrollRect>()->movementType,
            engine::ui::ScrollRect::MovementType::Unrestricted);

  // Three pitches forward: three elements move from the front to the back.
  contentNode->GetRectTransform()->SetAnchoredPosition({-600, 0});
  Frame();
  EXPECT_EQ(scroll->CurrentItemNo, 2);
  EXPECT_EQ(scroll->itemList.back()->GetComponent<Cell>()->shown, 10);
  EXPECT_FLOAT_EQ(scroll->itemList.back()->AnchoredPosition().x, 200 * 10);

  // Between pitches one element goes to the end and back every frame, with two events.
  contentNode->GetRectTransform()->SetAnchoredPosition({-700, 0});
  Frame();
  // After a completed frame the travelling element is back at the front. Its count grows by one
  // for the trip to the end and by one for the return.
  Cell* last = scroll->itemList.front()->GetComponent<Cell>();
  const int before = last->updates;
  Frame();
  EXPECT_EQ(last->updates, before + 2);

  // Renumbering starts at CurrentItemNo itself, so the nine elements span CurrentItemNo to
  // CurrentItemNo + 8.
  scroll->UpdateAll();
  EXPECT_EQ(scroll->itemList.front()->GetComponent<Cell>()->shown, scroll->CurrentItemNo);
  EXPECT_EQ(scroll->itemList.back()->GetComponent<Cell>()->shown, scroll->CurrentItemNo + 8);
}

TEST_F(InfiniteScrollTest, ADragSnapsToTheNearestPageAndAFlickTurnsOne) {
  MakePager();
  struct Case {
    bool infinite;
    float x, dx;
    int32_t page;
  };
  // Columns are infinite paging, content x, last movement and expected page. 200 / 1920 is about
  // 0.1 and rounds to 0; -2880 / 1920 is -1.5 and rounds to -2. A movement of 7 turns a page while
  // 4 does not.
  const Case cases[] = {
      {false, 200, 2, 0},   // back to page 0
      {false, 0, 7, 0},     // a flick to the right on page 0 is clamped by the maximum
      {true, -2880, 2, -2}, // page -1.5 rounds to the even neighbour
      {true, 0, -7, -1},    // a flick forward
      {true, 0, -4, 0},     // too short
  };
  // Without animation the content jumps, so one frame is enough to see the final position.
  pager->AnimationWithEndDrag = false;
  for (const Case& c : cases) {
    pager->InfinitPage = c.infinite;
    pager->MinPageIndex = -4;
    pager->MaxPageIndex = 0;
    // Start page and limits are set again for each case, so the page reached by one does not leak
    // into the next.
    pager->CurentPageIndex = 0;
    SnapFrom(c.x, c.dx);
    EXPECT_FLOAT_EQ(X(), 1920.0f * static_cast<float>(c.page)) << c.x << " " << c.dx;
    // The position is checked after the frame inside SnapFrom, the page number one frame later.
    Frame();
    EXPECT_EQ(pager->CurentPageIndex, c.page) << c.x << " " << c.dx;
  }
  EXPECT_EQ(moveStarts, 0);  // jumps raise no movement events
  EXPECT_EQ(endDragEvents, 0);  // a drag's snap raises no end-drag event
}

TEST_F(InfiniteScrollTest, SwipeButtonsTurnAPageAnimatedAndAreUsableAgainAfterwards) {
  MakePager();
  Frames(3);
  // Page 0 is both the minimum and the maximum here, which dims the arrow. Dimming does not
  // disable: the next tap still turns the page.
  EXPECT_FLOAT_EQ(pager->LeftSwipe()->GetNode()->GetChild(0)->GetComponent<engine::ui::Image>()->color.a, 0.5f);
  Tap({100, 100});
  // The page number changes at the tap, ahead of the content; both buttons are locked while it
  // moves.
  EXPECT_EQ(pager->CurentPageIndex, 1);
  EXPECT_FALSE(pager->LeftSwipe()->interactable);
  EXPECT_FALSE(pager->RightSwipe()->interactable);
  Frames(25);
  EXPECT_FLOAT_EQ(X(), 1920);
  EXPECT_EQ(moveStarts, 1);
  EXPECT_EQ(moveEnds, 1);
  EXPECT_EQ(endDragEvents, 1);
  EXPECT_TRUE(pager->LeftSwipe()->interactable);
  EXPECT_TRUE(pager->RightSwipe()->interactable);
  Tap({1820, 100});
  Frames(25);
  EXPECT_EQ(pager->CurentPageIndex, 0);
  EXPECT_FLOAT_EQ(X(), 0);
  // A button the screen disabled stays disabled.
  pager->RightSwipe()->interactable = false;
  // The right button is already off, so only the left one is remembered as disabled by the pager
  // and only that one is switched on again.
  pager->SetInteractableButtons(false);
  pager->SetInteractableButtons(true);
  EXPECT_FALSE(pager->RightSwipe()->interactable);
  EXPECT_TRUE(pager->LeftSwipe()->interactable);
}

TEST_F(InfiniteScrollTest, SwipeButtonsComeBackWhenTheTurnJumpsOrThePagerIsHiddenMidMovement) {
  MakePager();
  pager->AnimationWithEndDrag = false;
  // A jump has no movement to wait for, so the buttons must already be usable right after the tap.
  Tap({100, 100});
  EXPECT_FLOAT_EQ(X(), 1920);
  EXPECT_TRUE(pager->LeftSwipe()->interactable);
  EXPECT_TRUE(pager->RightSwipe()->interactable);

  pager->AnimationWithEndDrag = true;
  Tap({100, 100});
  ASSERT_FALSE(pager->LeftSwipe()->interactable);
  // Hiding the pager interrupts the movement. Were the buttons not given back on this path too,
  // the pager would return with dead buttons.
  pager->GetNode()->SetActive(false);
  Frames(25);
  EXPECT_TRUE(pager->LeftSwipe()->interactable);
  EXPECT_TRUE(pager->RightSwipe()->interactable);
}

TEST_F(InfiniteScrollTest, TheBannerFollowsItsThumbnailStripPageForPage) {
  auto* thumb = MakePager();
  thumb->PageWidth = 480;
  engine::Node* bannerNode = Box("Banner", {960, 540}, {1920, 1080});
  auto* banner = bannerNode->AddComponent<InfiniteScrollRect>();
  banner->content = engine::Node::Create("BannerContent", bannerNode)->AddComponent<engine::RectTransform>();
  banner->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
  auto* follow = bannerNode->AddComponent<GachaBannerScrollView>();
  follow->ThumbnailScrollRect = thumb;
  // Banner pages are 1920 wide and thumbnail pages 480, a factor of 4 that applies to both axes:
  // -960 becomes -3840 and 10 becomes 40.
  thumb->content->SetAnchoredPosition({-960, 10});
  Frame();
  EXPECT_EQ(banner->content->AnchoredPosition(), (Vector2{-3840, 40}));
}

}  // namespace
}  // namespace kavro::controls::infinitescroll
