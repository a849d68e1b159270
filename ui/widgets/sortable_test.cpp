/*
 * Plays pointer events and frames against a strip of five items and a set of five cards, then
 * checks indexes, positions and the order of callbacks. The fixtures build their nodes while the
 * parent is inactive and add the container last, then switch the parent on. Small subclasses
 * record the callbacks into a list owned by the fixture, which the tests compare as a whole.
 * Expected numbers follow from the layout: strip slots 200 units apart, and cards of 200 x 300.
 */
#include "ui/widgets/sortable.h"

#include <gtest/gtest.h>

#include "engine/ui/screen.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::controls {
namespace {

using engine::Vector2;
using engine::ui::EventSystem;

// Records index changes as (old, new) pairs in call order; the base version is empty, so it need
// not be called.
class Slot : public engine::CloneableComponent<Slot, sortable::SortableItem> {
 public:
  std::vector<std::pair<int, int>>* changes = nullptr;
  void OnChangeIndex(int oldIndex, int newIndex) override {
    if (changes) changes->emplace_back(oldIndex, newIndex);
  }
};

class SortableStripTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    EventSystem::SetPixelDragThreshold(1);
    engine::Node* node = Box("Strip", {500, 500}, {1000, 100});
    // The items look for the strip on their parent in Awake, and the strip is added after them, so
    // the node stays inactive until everything is in place.
    node->SetActive(false);
    for (int i = 0; i < 5; ++i) {
      // Items stand 200 apart from the strip's own x, so their local x runs 0, 200, 400, 600, 800.
      engine::Node* item = Target("Item" + std::to_string(i), {500.0f + 200 * i, 500}, {100, 100}, node);
      auto* slot = item->AddComponent<Slot>();
      slot->changes = &changes;
      items.push_back(slot);
    }
    strip = node->AddComponent<sortable::Sortable>();
    node->SetActive(true);
  }
  int Index(int item) const { return strip->GetIndex(items[item]); }
  // One drag event of `dx` screen pixels on the item, with a finger.
  void Step(Vector2 at, float dx, int finger = 0) {
    EventSystem::Move(at + Vector2{dx, 0}, engine::ui::PointerKind::Touch, finger);
    Frame();
  }

  sortable::Sortable* strip = nullptr;
  std::vector<Slot*> items;
  std::vector<std::pair<int, int>> changes;
};

TEST_F(SortableStripTest, SlotsComeFromTheItemsAndHalfASlotSwaps) {
  EXPECT_EQ(strip->Interval, (Vector2{200, 0}));
  EXPECT_EQ(strip->Min, (Vector2{0, 0}));
  EXPECT_EQ(strip->Max, (Vector2{800, 0}));

  EventSystem::Press({900, 500});  // item 2
  Frame();
  // Exactly half of the 200 gap: the test in the drag code includes equality, so 100 is just
  // enough to swap.
  Step({900, 500}, 100);
  EXPECT_EQ(Index(2), 3);
  EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{2, 3}, {3, 2}}));
  // The first swap left the pending move at 0, so one pixel back makes it negative and undoes the
  // step.
  Step({1000, 500}, -1);  // back over the midpoint
  EXPECT_EQ(Index(2), 2);
  EventSystem::Release({999, 500});
  Frame();
  // The item was let go at 499 and jumps to slot 2 at 400.
  EXPECT_FLOAT_EQ(items[2]->GetNode()->LocalPosition().x, 400);
  EXPECT_FALSE(strip->IsDragging());
}

TEST_F(SortableStripTest, OneLongMoveTakesAStepAtEachMidpointAndTheEndsHold) {
  EventSystem::Press({900, 500});
  Frame();
  Step({900, 500}, 350);
  EXPECT_EQ(Index(2), 4);
  // Of the 350 units, 100 go to the first midpoint and 200 to the second, which leaves 50.
  EXPECT_FLOAT_EQ(items[2]->PendingMove(), 50);
  EventSystem::Release({1250, 500});
  Frame();

  changes.clear();
  // The item in the last slot (item 4 moved to slot 3 above; item 2 is last now).
  EventSystem::Press({1300, 500});
  Frame();
  Step({1300, 500}, 10);
  // Ten units would reach 810, but the item is held one unit past the last slot at 800.
  EXPECT_FLOAT_EQ(items[2]->GetNode()->LocalPosition().x, 801);
  // The held item still asks for a step forward, and Move drops it at the end of the list before
  // any callback.
  EXPECT_TRUE(changes.empty());
  EventSystem::Release({1310, 500});
  Frame();
}

TEST_F(SortableStripTest, PixelsScaleToTheLayoutAndDisplacedItemsGlide) {
  // Two thirds of the layout size on both sides, so one pixel counts as 1.5 units and 10 pixels
  // move the item from 400 to 415.
  engine::ui::Screen::SetSize(1280, 720);
  EventSystem::Press({900, 500});
  Frame();
  Step({900, 500}, 10);
  EXPECT_FLOAT_EQ(items[2]->GetNode()->LocalPosition().x, 415);
  Step({910, 500}, 60);  // 90 more units: past the midpoint
  EXPECT_EQ(Index(3), 2);
  // The displaced item slides from 600 to 400 at 40 units a frame.
  Frame();
  // Two updates have run by now, one inside Step and one here: 600, 560, 520.
  EXPECT_FLOAT_EQ(items[3]->GetNode()->LocalPosition().x, 520);
  // Three frames cover the remaining 120 units, and the other two show that the item stays put
  // once it arrives.
  Frames(5);
  EXPECT_FLOAT_EQ(items[3]->GetNode()->LocalPosition().x, 400);

  // A second finger on another item is ignored while the first drags.
  EventSystem::Press({500, 500}, engine::ui::PointerKind::Touch, 1);
  Frame();
  // 150 pixels are 225 units, more than enough for a swap, so the unchanged index shows that the
  // drag was refused.
  Step({500, 500}, 150, 1);
  EXPECT_EQ(Index(0), 0);
  EXPECT_FALSE(items[0]->IsDragging());
  strip->Reset();
  EXPECT_EQ(Index(2), 2);
}

class Card : public engine::CloneableComponent<Card, dragdrop::DragDropItem> {
 public:
  std::vector<std::string>* log = nullptr;
  void DragEnter(DragDropItem* other) override { Add("enter", other); }
  void DragLeave(DragDropItem* other) override { Add("leave", other); }
  void OnChangeIndex(int oldIndex, int newIndex) override {
    log->push_back(GetNode()->Name() + ":change(" + std::to_string(oldIndex) + "," + std::to_string(newIndex) + ")");
    // The base call is what moves the card to its new slot; without it a displaced card would stay
    // where it was.
    DragDropItem::OnChangeIndex(oldIndex, newIndex);
  }

 private:
  void Add(const char* what, DragDropItem* other) {
    log->push_back(GetNode()->Name() + ":" + what + "(" + other->GetNode()->Name() + ")");
  }
};

class DragDropTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    EventSystem::SetPixelDragThreshold(1);
    engine::Node* node = Box("Cards", {0, 1080}, {0, 0});
    node->SetActive(false);
    // Neighbouring cards touch at their edges without overlapping, so a card at rest covers no
    // other.
    const Vector2 slots[] = {{70, -370}, {280, -370}, {70, -670}, {280, -670}, {480, -670}};
    for (int i = 0; i < 5; ++i) {
      engine::Node* c = engine::Node::Create("c" + std::to_string(i), node);
      auto* rect = c->AddComponent<engine::RectTransform>();
      // With a zero pivot the anchored position is the rect's lower left corner, which both
      // IntersectArea and Centre rely on.
      rect->SetPivot({0, 0});
      rect->SetSizeDelta({200, 300});
      rect->SetAnchoredPosition(slots[i]);
      c->AddComponent<engine::ui::Image>();
      auto* card = c->AddComponent<Card>();
      card->log = &log;
      cards.push_back(card);
    }
    container = node->AddComponent<dragdrop::DragDrop>();
    node->SetActive(true);
  }
  // The screen point of a card's centre.
  Vector2 Centre(int i) const {
    const Vector2 p = cards[i]->RectTransform()->AnchoredPosition();
    // Adds half of the 200 x 300 size to the corner, and the parent's y of 1080 to reach screen
    // space.
    return {p.x + 100, 1080 + p.y + 150};
  }
  // Makes the whole trip in one move event, so cards along the way are not entered.
  void DragCard(int i, Vector2 by) {
    const Vector2 from = Centre(i);
    EventSystem::Press(from);
    Frame();
    EventSystem::Move(from + by);
    Frame();
    EventSystem::Release(from + by);
    Frame();
  }

  dragdrop::DragDrop* container = nullptr;
  std::vector<Card*> cards;
  std::vector<std::string> log;
};

TEST_F(DragDropTest, DroppingOnACardSwapsTheTwoAndTheDisplacedCardHearsFirst) {
  // From (280, -370) this lands exactly on the slot of card 4 at (480, -670), a full overlap.
  DragCard(1, {200, -300});
  EXPECT_EQ(container->GetIndex(cards[1]), 4);
  EXPECT_EQ(container->GetIndex(cards[4]), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"c4:enter(c1)", "c4:leave(c1)", "c4:change(4,1)", "c1:change(1,4)"}));
  EXPECT_EQ(cards[1]->RectTransform()->AnchoredPosition(), (Vector2{480, -670}));
  EXPECT_EQ(cards[4]->RectTransform()->AnchoredPosition(), (Vector2{280, -370}));
  // Reset restores order and positions without callbacks, so the log is not compared again.
  container->Reset();
  EXPECT_EQ(container->GetIndex(cards[1]), 1);
  EXPECT_EQ(cards[4]->RectTransform()->AnchoredPosition(), (Vector2{480, -670}));
}

TEST_F(DragDropTest, ACardIsHeldInTheAreaAndReturnsWhenDroppedOnNothing) {
  const Vector2 from = Centre(0);
  EventSystem::Press(from);
  Frame();
  EventSystem::Move(from + Vector2{600, 500});
  Frame();
  // Held at the area's right edge; upwards the finger stops at the screen's top edge.
  EXPECT_EQ(cards[0]->RectTransform()->AnchoredPosition(), (Vector2{480, -150}));
  EventSystem::Release(from + Vector2{600, 500});
  Frame();
  EXPECT_EQ(cards[0]->RectTransform()->AnchoredPosition(), (Vector2{70, -370}));
  // At the held position the card overlaps no other, so there is neither a hover nor a swap.
  EXPECT_TRUE(log.empty());
}

TEST_F(DragDropTest, OverlapMustExceedThirtyPercentAndTheEarlierCardWinsATie) {
  auto place = [&](int i, Vector2 p) { cards[i]->RectTransform()->SetAnchoredPosition(p); };
  place(0, {0, 0});
  place(1, {100, 200});  // 100 x 100
  // The limit is 0.3 x 200 x 300 = 18000, and 10000 falls short of it.
  EXPECT_FLOAT_EQ(cards[0]->IntersectArea(cards[1], 0.3f), 0);
  place(1, {100, 100});  // 100 x 200
  EXPECT_FLOAT_EQ(cards[0]->IntersectArea(cards[1], 0.3f), 20000);
  place(2, {-100, 100});  // the same overlap on the other side
  place(3, {1000, 1000});
  place(4, {1000, 1000});
  // Both overlaps are 20000, and card 1 stands in the earlier slot.
  EXPECT_EQ(container->GetIntersectItem(cards[0]), cards[1]);
  place(2, {-50, 100});
  // Now card 2 overlaps by 150 x 200 = 30000 and beats card 1 despite its later slot.
  EXPECT_EQ(container->GetIntersectItem(cards[0]), cards[2]);
}

TEST_F(DragDropTest, MovingBetweenCardsLeavesTheFirstBeforeEnteringTheNext) {
  const Vector2 from = Centre(2);
  EventSystem::Press(from);
  Frame();
  EventSystem::Move(from + Vector2{210, 0});  // over card 3
  Frame();
  EventSystem::Move(from + Vector2{410, 0});  // over card 4
  Frame();
  // The pointer is still down, so card 4 has been entered but not left, and no index has changed.
  EXPECT_EQ(log, (std::vector<std::string>{"c3:enter(c2)", "c3:leave(c2)", "c4:enter(c2)"}));
  // Another card cannot be dragged meanwhile.
  EventSystem::Press(Centre(0), engine::ui::PointerKind::Touch, 1);
  Frame();
  EventSystem::Move(Centre(0) + Vector2{100, 0}, engine::ui::PointerKind::Touch, 1);
  Frame();
  EXPECT_EQ(cards[0]->RectTransform()->AnchoredPosition(), (Vector2{70, -370}));
}

}  // namespace
}  // namespace kavro::controls
