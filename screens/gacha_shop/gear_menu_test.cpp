/*
 * Drives the shop's gear menu frame by frame and checks where it rests, how fast it turns and what
 * a tap or a drag on an entry does. A test gets past the opening spin, moves the menu by tap, drag
 * or a set position, then waits until SelectedItem is no longer negative, which marks the menu at
 * rest. Indices run over all three copies of the cycle, and the scroll position falls as the index
 * rises.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/device_services.h"
#include "engine/ui/pointer_test_support.h"
#include "screens/gacha_shop/pack_dialog.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "screens/gacha_shop/gear_scroll_view.h"
#include "screens/gacha_shop/shop_scene.h"
#include "screens/gacha_shop/shop_test_support.h"
#include "ui/effects/tap_effector.h"

namespace kavro::scenes::shop {
namespace {

using shop::GearScrollItem;
using shop::GearScrollView;
using shop::ShopScene;

// Ten entries three times over: a cycle of 10, the middle copy 10 to 19.
constexpr int kCycle = 10;
constexpr int kFriendLimit = 7;  // its place in a cycle

class GearMenuTest : public testing::ShopScreenTest {
 protected:
  // Returns with the menu at rest. The wait is capped at 80 frames, so a menu that never settles
  // fails the test's own checks and does not hang the run.
  void Open() {
    Arrive("Shop", Records(100));
    view = Screen<GearScrollView>("Shop");
    ASSERT_TRUE(view);
    for (int i = 0; i < 80 && (view->IsOpening() || view->SelectedItem < 0); ++i) Frames(1);
  }
  float V(int i) const { return view->GetVerticalFromIndex(i); }
  float Pos() const { return view->VerticalNormalizedPosition(); }
  GearScrollItem* Entry(int i) const { return view->Items()[static_cast<size_t>(i)]; }
  // Counts from the start of the recording, so a test that wants the ticks of one turn takes the
  // difference of two counts.
  int Ticks() const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), "SE/main_SE034.wav")); }

  GearScrollView* view = nullptr;
};

TEST_F(GearMenuTest, PositionsAndIndicesMatchAndAHalfRoundsToTheEvenEntry) {
  Open();
  ASSERT_EQ(view->Items().size(), 30u);
  const float h = view->GetItemHeight();
  // An entry is 221 high and the viewport 663, three entries, so one entry is 221 / 5967 = 1/27 of
  // the scroll range.
  EXPECT_NEAR(h, 221.0f / (30 * 221 - 663), 1e-6);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(view->GetIndexFromVertical(V(i)), i) << i;
  EXPECT_NEAR(V(14) + V(15), 1.0f, 1e-6);  // (n - 1) / 2 = 14.5 sits in the middle
  EXPECT_EQ(view->GetIndexFromVertical(0.5f), 14);  // 14.5 rounds to the even entry, not up
}

// Arrives by hand because Open would wait out the spin, and IsOpening has to be seen while it
// still holds.
TEST_F(GearMenuTest, TheOpeningSpinsOneCycleAndTheMenuRestsOnTheMiddleCopysFirstEntry) {
  Arrive("Shop", Records(100));
  view = Screen<GearScrollView>("Shop");
  ASSERT_TRUE(view->IsOpening());
  for (int i = 0; i < 80 && (view->IsOpening() || view->SelectedItem < 0); ++i) Frames(1);
  EXPECT_EQ(view->SelectedItem, kCycle);
  EXPECT_NEAR(Pos(), V(kCycle), 1e-6);
  EXPECT_NEAR(view->Gear->Angle, 0, 1e-3);
  EXPECT_EQ(view->Gear->Animator->GetCurrentAnimatorStateInfo(0).name, "GearIn");
  // The entries sit on an arc: the centred one at x 0, its neighbours further out.
  const float centre = Entry(kCycle)->GetNode()->LocalPosition().x;
  const float next = Entry(kCycle + 1)->GetNode()->LocalPosition().x;
  EXPECT_LT(centre, 40);
  EXPECT_GT(next, centre + 50);
}

TEST_F(GearMenuTest, ATapOffCentreTurnsTheMenuFastThenSlowAndASecondTapOpensTheEntry) {
  Open();
  ShopScene* s = Screen<ShopScene>("Shop");
  // Any value but 5 would do: it shows that the tap put the counter back.
  s->FiveCounter = 10;
  const float h = view->GetItemHeight();
  const int target = kCycle + kFriendLimit;
  // Select returns as soon as the move is requested, so the turn itself is still ahead and can be
  // measured frame by frame.
  Run(Entry(target)->Select());
  EXPECT_EQ(s->FiveCounter, 5);  // every tap resets the counters
  EXPECT_EQ(view->MoveTo(), target);
  EXPECT_FALSE(s->FriendLimit->IsOpen());
  // The opening spin may have ticked already, so the count starts here.
  const int ticks = Ticks();
  // 12 entries a second while the target is two or more away, then 4.
  float before = Pos();
  Frames(1);
  // At 60 frames a second this is a fifth of an entry per frame.
  EXPECT_NEAR(before - Pos(), 12 * h / 60, 1e-5);
  while (view->GetIndexFromVertical(Pos()) < target - 1) Frames(1);
  // The frame that reached the neighbouring entry may have begun at the fast speed; one more puts
  // the measured step wholly in the slow stretch.
  Frames(1);
  before = Pos();
  Frames(1);
  EXPECT_NEAR(before - Pos(), 4 * h / 60, 1e-5);
  for (int i = 0; i < 60 && view->SelectedItem < 0; ++i) Frames(1);
  EXPECT_EQ(view->SelectedItem, target);
  EXPECT_NEAR(Pos(), V(target), 1e-6);
  // From 10 to 17 the menu passes 11, 12 and so on up to 17 itself, which makes seven ticks.
  EXPECT_EQ(Ticks() - ticks, kFriendLimit);  // one tick per entry passed
  // The entry is now the selected one, so the same call goes on to its dialog and requests no
  // move.
  Run(Entry(target)->Select());
  Frames(30);
  EXPECT_TRUE(s->FriendLimit->IsOpen());
  // At its cap an in-screen extension gives a message instead.
  s->FriendLimit->Close();
  Frames(30);
  Arrive("Shop", Records(100, "max_friends: 100"));
  view = Screen<GearScrollView>("Shop");
  for (int i = 0; i < 80 && (view->IsOpening() || view->SelectedItem < 0); ++i) Frames(1);
  // The menu rests on 10, so moving by 7 ends on 17, the target used above.
  view->Move(kFriendLimit);
  for (int i = 0; i < 80 && view->SelectedItem < 0; ++i) Frames(1);
  Run(Entry(target)->Select());
  EXPECT_EQ(LastMessage(), "これ以上拡張することはできません。");
  EXPECT_FALSE(Screen<ShopScene>("Shop")->FriendLimit->IsOpen());
}

// The viewport shows the centred entry and one either side: two below, the pack entry lies on the
// screen but outside it, and takes no tap until the player scrolls it in.
TEST_F(GearMenuTest, AnEntryBelowTheViewportTakesNoTapUntilDraggedInThenOpensByPointer) {
  Open();
  engine::ui::testing::Pointer pointer([](double) { Frames(1); });
  GearScrollItem* adp = Entry(kCycle + 2);
  ASSERT_EQ(adp->ShopName, "Adp");
  EXPECT_EQ(pointer.Unreachable(adp->GetNode()), "hidden outside Shop/Menu/Viewport");
  pointer.TapAt(engine::ui::CentreOf(*adp->GetNode()));
  Frames(30);
  EXPECT_EQ(view->SelectedItem, kCycle);
  // 0 means that no move is pending; a tap that had reached the entry would have left 12 here.
  EXPECT_EQ(view->MoveTo(), 0);

  // Two entries up (the first of ten 50-pixel steps passes the drag threshold).
  const engine::Vector2 from = engine::ui::CentreOf(*Entry(kCycle)->GetNode());
  // Of the 492 pixels, 442 are the two entries and the rest allows for the step that starts the
  // drag; the snap evens out the remainder.
  pointer.DragAt(from, from + engine::Vector2{0, 2 * 221 + 50}, 10);
  for (int i = 0; i < 80 && view->SelectedItem < 0; ++i) Frames(1);
  EXPECT_EQ(view->SelectedItem, kCycle + 2);
  auto* pack = Screen<shop::dialogs::adp::BuyAdp>("Shop");
  ASSERT_TRUE(pack && pack->Dialog);
  EXPECT_FALSE(pack->Dialog->IsOpen());
  EXPECT_TRUE(pointer.Tap(adp->GetNode()));
  Frames(30);
  EXPECT_TRUE(pack->Dialog->IsOpen());
}

TEST_F(GearMenuTest, TheWrapKeepsThePlayerInTheMiddleCopyCarriesAPendingMoveAndTheGearTurnsOncePerCycle) {
  Open();
  // Past the middle copy's end: one cycle back, the gear at the same angle.
  view->SetVerticalNormalizedPosition(V(2 * kCycle + 1));
  // 21 lies beyond the middle copy's last entry, 19, and comes back as 11: one entry into the
  // cycle, so the gear stands at 36 degrees.
  EXPECT_NEAR(Pos(), V(kCycle + 1), 1e-6);
  EXPECT_NEAR(view->Gear->Angle, 360.0f / kCycle, 1e-2);
  view->SetVerticalNormalizedPosition(V(kCycle - 1));
  // The same in the other direction: 9 belongs to the first copy and becomes 19, nine entries in,
  // at 324 degrees.
  EXPECT_NEAR(Pos(), V(2 * kCycle - 1), 1e-6);
  EXPECT_NEAR(view->Gear->Angle, 360.0f * (kCycle - 1) / kCycle, 1e-2);
  // A move across the wrap: the target comes down with the position.
  view->SetVerticalNormalizedPosition(V(2 * kCycle - 1));
  // Lets the menu settle on 19 first, so that the move counts from there: 19 + 3 = 22.
  for (int i = 0; i < 80 && view->SelectedItem < 0; ++i) Frames(1);
  view->Move(3);
  EXPECT_EQ(view->MoveTo(), 2 * kCycle + 2);
  for (int i = 0; i < 120 && view->SelectedItem < 0; ++i) Frames(1);
  // 22 less one cycle is 12. Had the target stayed at 22 while the position dropped by ten, the
  // menu would have had a further cycle to go.
  EXPECT_EQ(view->SelectedItem, kCycle + 2);
  EXPECT_EQ(view->MoveTo(), 0);
}

TEST_F(GearMenuTest, AFreeSnapPullsTheNearestEntryAtTwoASecond) {
  Open();
  const float h = view->GetItemHeight();
  // Three tenths of an entry short of 12, as a larger position means a smaller index, so the
  // nearest entry lies ahead.
  view->SetVerticalNormalizedPosition(V(kCycle + 2) + 0.3f * h);
  view->SelectedItem = -1;
  const float before = Pos();
  Frames(1);
  // A thirtieth of an entry per frame, so the 0.3 is covered in about nine frames, well within the
  // limit below.
  EXPECT_NEAR(Pos() - before, -2 * h / 60, 1e-5);
  for (int i = 0; i < 60 && view->SelectedItem < 0; ++i) Frames(1);
  EXPECT_EQ(view->SelectedItem, kCycle + 2);
}

TEST_F(GearMenuTest, DraggingSwitchesTheTapEffectOffUntilItEndsOrTheMenuGoes) {
  Open();
  // Sits on the game scene's node and not on the shop's, so it can still be checked after the shop
  // has been left.
  auto* effector = core::GameManager::GameScene()->GetNode()->AddComponent<game::TapEffector>();
  auto corners = Entry(kCycle)->GetNode()->GetRectTransform()->GetWorldCorners();
  engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  // Leaving comes second because it takes the shop's screen away, and the other round needs the
  // menu.
  for (bool leave : {false, true}) {
    SCOPED_TRACE(leave);
    engine::ui::EventSystem::Press(at);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      // Moves in steps of 30 pixels, with a frame after each, so the drag builds up as a player's
      // would.
      engine::ui::EventSystem::Move(at + engine::Vector2{0, 30.0f * i});
      Frames(1);
    }
    EXPECT_TRUE(view->IsDragging());
    EXPECT_EQ(view->SelectedItem, -1);
    EXPECT_FALSE(effector->IsEnabled());
    if (leave) {
      // The pointer is still down here: the effect has to come back through the menu's going, not
      // through a release.
      Run(core::GameManager::ChangeScene("Home", nullptr, core::GameManager::LoadingType::Fast, true));
      Settle();
      EXPECT_TRUE(effector->IsEnabled());
      // Ends the press only after the check, so that it cannot be what switched the effect on.
      engine::ui::EventSystem::Release(at);
      Frames(1);
    } else {
      engine::ui::EventSystem::Release(at + engine::Vector2{0, 120});
      Frames(1);
      EXPECT_FALSE(view->IsDragging());
      EXPECT_TRUE(effector->IsEnabled());
      for (int i = 0; i < 80 && view->SelectedItem < 0; ++i) Frames(1);
      // 120 pixels are just over half an entry, so the test leaves open which entry the snap picks
      // and asks only that it is not in the first copy.
      EXPECT_GE(view->SelectedItem, kCycle);
    }
  }
}

TEST_F(GearMenuTest, RegainingTheFocusBendsTheEntriesAgain) {
  Open();
  engine::Node* node = Entry(kCycle)->GetNode();
  auto local = node->LocalPosition();
  // Pushes the entry off the arc by hand; losing the focus must leave it there, and regaining it
  // must bring it back under 40, the bound for a centred entry.
  node->SetLocalPosition({300, local.y, local.z});
  engine::platform::Application::NotifyFocus(false);
  EXPECT_EQ(node->LocalPosition().x, 300);
  engine::platform::Application::NotifyFocus(true);
  EXPECT_LT(node->LocalPosition().x, 40);
}

}  // namespace
}  // namespace kavro::scenes::shop
