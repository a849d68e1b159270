// The hop, float, shake and route movements, sheet and folder animations, timed layer changes,
// the endless scroll and the slot's text, frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/content_system.h"
#include "scenes/story/presentation/bustshot_test_support.h"
#include "scenes/story/presentation/stage_effects.h"

namespace adv {
namespace {

using engine::media::Pixel;

class BustshotMotionTest : public testing::BustshotFixture {
 protected:
  // Shows portrait 0 and runs enough frames for it to settle, so tests begin with a loaded slot.
  BustshotController* Shown(int x = 0) {
    BustshotController* slot = Portrait(0);
    ShowNow(slot, Args(std::vector<std::string>{"base"}, x, 0, 0));
    return slot;
  }
  // Float and shake move the parent node, not the slot itself, so the tests look there.
  static engine::Vector3 Holder(const BustshotController* slot) {
    return slot->GetNode()->Parent()->LocalPosition();
  }
  // Half of the 720 high stage below the origin, where ResetParent puts a portrait's holder.
  static constexpr engine::Vector3 kRest{0, -360, 0};
};

TEST_F(BustshotMotionTest, AHopGoesOutAndComesBackExactly) {
  SetUpStage();
  BustshotController* slot = Shown();
  const engine::Vector3 start = slot->GetNode()->LocalPosition();
  int done = 0;
  slot->Jump(0, -40, 0.25f, false, 4, [&] { ++done; });
  float highest = 0;
  // The hop lasts 10 frames of 0.025 s and peaks at the fifth; the two extra frames are slack. A y
  // of -40 raises the node by 40, as story coordinates run downwards.
  for (int i = 0; i < 12 && !done; ++i) {
    Frames(1, 1.0 / 40);
    highest = std::max(highest, slot->GetNode()->LocalPosition().y - start.y);
  }
  EXPECT_NEAR(highest, 40, 1e-3);  // at 0.125 s
  EXPECT_EQ(done, 1);
  // Compared exactly: a hop that left a rounding error behind would add up over many hops.
  EXPECT_EQ(slot->GetNode()->LocalPosition(), start);
  EXPECT_EQ(slot->order(), 4);
  EXPECT_EQ(slot->GetPositionX(), 0);  // the saved state stays
}

TEST_F(BustshotMotionTest, ShakesSwingTheHolderAndLeaveItAtRest) {
  SetUpStage();
  BustshotController* slot = Shown();
  EXPECT_EQ(Holder(slot), kRest);
  int done = 0;
  slot->Quake(10, 0, 1, false, [&] { ++done; });
  float widest = 0;
  // Up to 0.4 s for a shake of 0.2 s.
  for (int i = 0; i < 40 && !done; ++i) {
    Frames(1, 1.0 / 100);
    widest = std::max(widest, std::abs(Holder(slot).x));
    // Vector 0 is horizontal only, so the height must not change in any frame.
    EXPECT_EQ(Holder(slot).y, -360);
  }
  EXPECT_GT(widest, 20);
  EXPECT_LE(widest, 50);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(slot->isQuake);
  EXPECT_EQ(Holder(slot), kRest);

  // Endless and vertical: the story goes on at once; it swings up to 20 either way until stopped.
  slot->Quake(10, 2, 1, true, [&] { ++done; });
  // Checked before any frame has run: an endless shake calls back inside Quake.
  EXPECT_EQ(done, 2);
  float high = 0;
  // 60 ms of 5 ms frames, long enough for several cycles of 20 ms, each sampled more than once.
  for (int i = 0; i < 12; ++i) {
    Frames(1, 1.0 / 200);
    high = std::max(high, std::abs(Holder(slot).y + 360));
  }
  EXPECT_GT(high, 10);
  EXPECT_LE(high, 20.001f);
  slot->StopQuake();
  EXPECT_EQ(Holder(slot), kRest);

  // The random vectors draw each cycle's offset from the table's, never from the last draw.
  std::vector<float> ranges;
  auto saved = common::Transition::RandomRange();
  // The stub records the range it is given and returns half of it. If a cycle started from the
  // last draw, the ranges would shrink from 20 to 10 to 5.
  common::Transition::RandomRange() = [&](float range) {
    ranges.push_back(range);
    return range / 2;
  };
  slot->Quake(10, 4, 1, true, nullptr);
  Frames(6, 1.0 / 100);
  slot->StopQuake();
  // Restored before the ASSERT, which leaves the test on failure and would otherwise keep a stub
  // that refers to the dead local vector.
  common::Transition::RandomRange() = saved;
  ASSERT_GE(ranges.size(), 4u);
  for (float r : ranges) EXPECT_FLOAT_EQ(r, 20);
  // Outside the table: no offset, and the story goes on.
  slot->Quake(10, 9, 1, false, [&] { ++done; });
  // 0.3 s outlast the single shake of 0.2 s, which still runs, with a zero offset, and calls back
  // at its end.
  Frames(30, 1.0 / 100);
  EXPECT_EQ(done, 3);
  EXPECT_EQ(Holder(slot), kRest);
}

TEST_F(BustshotMotionTest, AFloatSwingsAroundItsRestUntilStopped) {
  SetUpStage();
  BustshotController* slot = Shown();
  slot->Float(10, 10, {1, 0, 0}, 1);  // a 5 s period, amplitude 10
  std::vector<float> xs;
  // 12 s in steps of 0.1 s: two full periods of 5 s and part of a third.
  for (int i = 0; i < 120; ++i) {
    Frames(1, 0.1);
    xs.push_back(Holder(slot).x);
    EXPECT_NEAR(Holder(slot).y, -360, 0.5f);
  }
  // Bounds are sample indices, ten to the second, so 0 to 25 is the first half of the first cycle.
  // In the returned pair, second points to the maximum and first to the minimum.
  auto range = [&](size_t from, size_t to) { return std::minmax_element(xs.begin() + from, xs.begin() + to); };
  // The holder counts as depth step 1: it swings by 10 at that depth's scale.
  EXPECT_NEAR(*range(0, 25).second, 10, 0.05);   // out along the direction in the first half
  EXPECT_NEAR(*range(25, 50).first, -10, 0.05);  // and the opposite way in the second
  EXPECT_NEAR(*range(60, 85).second, 10, 0.05);  // the next cycle swings around the same rest
  EXPECT_NEAR(*range(85, 110).first, -10, 0.05);
  slot->StopFloat();
  EXPECT_EQ(Holder(slot), kRest);
  EXPECT_FALSE(slot->isFloat);
}

TEST_F(BustshotMotionTest, FloatsWithoutAPositivePeriodAreNotStarted) {
  SetUpStage();
  BustshotController* slot = Shown();
  // The periods come to infinity (10 / 0), zero (no duration) and -2.5 s (-5 / 10 * 5).
  for (auto [speed, vector, duration] : {std::tuple{10, 0, 1.0f}, std::tuple{10, 10, 0.0f}, std::tuple{-5, 10, 1.0f}}) {
    slot->Float(speed, vector, {1, 0, 0}, duration);
    EXPECT_FALSE(slot->isFloat);
    // Frames are run because a cycle started by mistake would show only once time passes.
    Frames(2, testing::kSlotDt);
    EXPECT_EQ(Holder(slot), kRest);
  }
  EXPECT_TRUE(CrashLogHas("no float of period"));
}

TEST_F(BustshotMotionTest, ARouteMovementSwingsAndStopsAtTheEndOfAPass) {
  SetUpStage();
  BustshotController* slot = Shown(0);
  BustshotController::Control right, left;
  right.position = {100, 0, 0};
  left.position = {-100, 0, 0};
  // Legs are relative: 100 to the right in one second, then 100 back in the next, so a pass takes
  // 2 s.
  slot->StartMovement({right, left}, {1, 1}, -1, nullptr);
  EXPECT_EQ(slot->GetPositionX(), 0);  // one pass ends where it began
  EXPECT_TRUE(slots->AreBustShotsMovingByMovementEvent());
  Frames(101, 0.01);
  // The slot covers one pixel per 0.01 s frame, so a tolerance of 2 allows two frames of lag;
  // later checks allow more, as each leg can add some.
  EXPECT_NEAR(slot->PosX(), 100, 2);
  Frames(100, 0.01);
  EXPECT_NEAR(slot->PosX(), 0, 3);
  Frames(50, 0.01);
  EXPECT_NEAR(slot->PosX(), 50, 6);
  // Asked for about 2.5 s in, halfway through the first leg of the second pass.
  slot->StopMovement();
  // At about 3.5 s the slot is on its way back and the pass still has half a second to go.
  Frames(100, 0.01);
  EXPECT_TRUE(slots->AreBustShotsMovingByMovementEvent());  // until the pass ends
  EXPECT_GT(slot->PosX(), 0);
  Frames(120, 0.01);
  EXPECT_FALSE(slots->AreBustShotsMovingByMovementEvent());
  // Exact, because LoadState puts the slot at the saved end rather than wherever the last frame
  // left it.
  EXPECT_EQ(slot->PosX(), 0);
  // A finite movement saves the end of one pass; zero-second legs end at once, leaving nothing.
  slot->StartMovement({right}, {0}, 1, nullptr);
  // No frame is run in between: the movement has ended, and cleared its event, before
  // StartMovement returned.
  EXPECT_FALSE(slots->AreBustShotsMovingByMovementEvent());
  EXPECT_EQ(slot->PosX(), 100);
  EXPECT_EQ(slot->GetPositionX(), 100);
  // An endless movement of no length is not started; the story goes on.
  int done = 0;
  slot->StartMovement({right, left}, {0, 0}, -1, [&] { ++done; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(slots->AreBustShotsMovingByMovementEvent());
  EXPECT_TRUE(CrashLogHas("an endless route movement of no length is not started"));
}

TEST_F(BustshotMotionTest, ASheetAnimationStepsThroughItsStrips) {
  AddPicture("sheet", 12, 4, {1, 2, 3, 255});
  SetUpStage();
  BustshotController* slot = Sprite(0);
  // A sheet 12 wide cut into 4 patterns gives strips of 3 by 4, each a quarter of the texture's
  // width.
  auto shown = slot->SetAnimationSprite("sheet", 10, 20, 0, 0, 100, 4);
  Frames(3, testing::kSlotDt);
  ASSERT_TRUE(shown.IsCompleted());
  EXPECT_TRUE(slot->IsActive());
  EXPECT_TRUE(slot->isTextureAnimationPlaying);
  EXPECT_EQ(slot->Size(), (engine::Vector2{3, 4}));
  EXPECT_EQ(slot->GetPositionX(), 10);
  std::vector<float> strips;
  for (int i = 0; i < 10; ++i) {
    // Two frames make 0.1 s, in which the sheet moves on by one strip.
    Frames(2, testing::kSlotDt);
    strips.push_back(slot->Image->uvRect.x);
  }
  // Strip by strip, back to the first after the last.
  for (size_t i = 1; i < strips.size(); ++i) {
    // The wrap comes from fmod: after 0.75 the next strip would be 1.0, which becomes 0.
    EXPECT_FLOAT_EQ(strips[i], std::fmod(strips[i - 1] + 0.25f, 1.0f)) << i;
  }
  slot->Hide(true);
  EXPECT_FALSE(slot->isTextureAnimationPlaying);
  Frames(2, testing::kSlotDt);
  EXPECT_EQ(Loaded(), 0);
  // No patterns: the sheet is shown whole.
  engine::Forget(slot->SetAnimationSprite("sheet", 0, 0, 0, 0, 100, 0));
  Frames(3, testing::kSlotDt);
  EXPECT_FLOAT_EQ(slot->Image->uvRect.width, 1);
  EXPECT_TRUE(CrashLogHas("a sheet of 0 patterns is shown whole"));
}

TEST_F(BustshotMotionTest, FolderAnimationsPlayTheirFramesAndWaitForTheirLoad) {
  AddText("Adv/Anim/walk.json");
  const Pixel colours[] = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255}};
  for (int i = 0; i < 3; ++i) {
    // Each frame has its own red value, 10, 20 or 30, so one pixel tells which is shown. The index
    // is copied into the loader, as it may run after the loop has ended.
    catalog->Add("Adv/walk/f" + std::to_string(i) + ".png", engine::media::AssetType::Sprite,
                 [=] { return MakeSprite(2, 2, colours[i]); });
  }
  SetUpStage();
  BustshotController* slot = Sprite(0);
  // Holding back the first frame makes the animation start while its pictures are still loading.
  engine::content::ContentSystem::SetLoadDelay("Adv/walk/f0.png", 3);
  engine::Forget(slot->SetAnimation("walk.bm", 0.1f));
  ShowNow(slot, Args(std::nullopt));
  slot->StartAnimation(true);  // before the frames are there
  Frames(4, testing::kSlotDt);
  EXPECT_TRUE(slot->isAnimationPlaying);
  std::vector<int> seen;
  for (int i = 0; i < 12; ++i) {
    Frames(1, testing::kSlotDt);
    // Repeats of the same frame are dropped, so the list holds changes only; four entries from
    // three pictures prove that it looped.
    if (seen.empty() || seen.back() != At(slot, 0, 0).r) seen.push_back(At(slot, 0, 0).r);
  }
  EXPECT_GE(seen.size(), 4u);  // the frames in turn, looping
  EXPECT_NE(std::find(seen.begin(), seen.end(), 30), seen.end());
  // Skipping and not looping: the last frame at once.
  manager->Skip = 1;
  slot->StartAnimation(false);
  Frames(1, testing::kSlotDt);
  EXPECT_EQ(At(slot, 0, 0).r, 30);
  EXPECT_FALSE(slot->isAnimationPlaying);
  // The index of the last of the three frames, counted from 0.
  EXPECT_EQ(slot->animationCount, 2);
  manager->Skip = -1;
  slot->Hide(true);
  // The whole slot goes, holder included, before the count, so frames it still held must have been
  // released.
  slot->GetNode()->Parent()->SetActive(false);
  engine::Object::DestroyImmediate(slot->GetNode()->Parent());
  Frames(2, testing::kSlotDt);
  EXPECT_EQ(Loaded(), 0);
}

TEST_F(BustshotMotionTest, TimedLayerChangesFollowTheirTimesOrJumpToTheLastSet) {
  AddPicture("smile", 8, 10, {0, 255, 0, 255});
  SetUpStage();
  BustshotController* slot = Shown();
  const std::vector<std::vector<std::string>> sets{{"base", "face"}, {"base", "smile"}};
  slot->ChangeLayersAtIntervals(sets, 0, {0.5f, 1.2f}, 2, false);
  // 11 frames are 0.55 s, just past the first time.
  Frames(11, testing::kSlotDt);
  EXPECT_EQ(slot->GetTextureFileName()[1], "face");
  // 24 frames in all, 1.2 s. Were the times gaps between changes, the second would come only at
  // 1.7 s.
  Frames(13, testing::kSlotDt);
  EXPECT_EQ(slot->GetTextureFileName()[1], "smile");  // 1.2 s after the start

  ShowNow(slot, Args(std::vector<std::string>{"base"}));
  slot->ChangeLayersAtIntervals(sets, 0, {0.5f, 1.2f}, 2, false);
  Frames(16, testing::kSlotDt);
  EXPECT_EQ(slot->GetTextureFileName()[1], "face");
  // Moving on takes the last set at once, 0.4 s before its time.
  slot->OnMessageNext();  // the player moves on at 0.8 s
  Frames(1, testing::kSlotDt);
  EXPECT_EQ(slot->GetTextureFileName()[1], "smile");

  ShowNow(slot, Args(std::vector<std::string>{"base"}));
  // With the last argument true the times are not waited for, and a single frame later the last
  // set is up.
  slot->ChangeLayersAtIntervals(sets, 0, {0.5f, 1.2f}, 2, true);
  Frames(1, testing::kSlotDt);
  EXPECT_EQ(slot->GetTextureFileName()[1], "smile");
  // A step without a base layer keeps the picture.
  slot->Hide(true);
  slot->ChangeLayersAtIntervals({{"", "face"}}, 0, {0}, 1, false);
  Frames(2, testing::kSlotDt);
  EXPECT_EQ(slot->GetTextureFileName()[1], "");
  EXPECT_TRUE(CrashLogHas("no base texture"));
}

TEST_F(BustshotMotionTest, TheScrollMovesByWholePixelsAndWraps) {
  AddPicture("wide", 2560, 1, {5, 5, 5, 255});
  SetUpStage();
  BustshotController* slot = Sprite(0);
  ShowNow(slot, Args(std::vector<std::string>{"wide"}));
  slot->SetPosX(-640);
  slot->ScrollSpriteContinuously(640);
  // One second at 640 pixels a second, leftwards for a positive speed: from -640 to -1280.
  Frames(20, testing::kSlotDt);
  EXPECT_NEAR(slot->PosX(), -1280, 1);
  std::vector<int> xs;
  // Two more seconds cover 1280 pixels, a full round, so the wrap must fall inside this loop.
  for (int i = 0; i < 40; ++i) {
    Frames(1, testing::kSlotDt);
    xs.push_back(slot->PosX());
  }
  EXPECT_GE(*std::min_element(xs.begin(), xs.end()), -1920);
  EXPECT_LE(*std::max_element(xs.begin(), xs.end()), -640);
  // A slow scroll carries its fractions: 30 pixels a second, 1.5 a frame.
  slot->SetPosX(-1000);
  slot->ScrollSpriteContinuously(-30);
  // 20 frames of 1.5 pixels make 30. Dropping the half each frame would end at -980, outside the
  // tolerance.
  Frames(20, testing::kSlotDt);
  EXPECT_NEAR(slot->PosX(), -970, 1);
  slot->Hide(true);
  EXPECT_TRUE(slot->scrollEvent.IsDisposed());
}

TEST_F(BustshotMotionTest, SlotTextSizesRelativeSpansAndCarriesThePreviousText) {
  struct Case {
    std::string text;
    int ts;
    std::string expected;
  };
  // The percentage is taken of the given size and cut to a whole number: 25% of 50 is 12.5,
  // written as 12. A span that crosses a line break keeps its tag, as do a tag without a number
  // and an absolute size.
  for (const Case& c : {Case{"A<size=50%>b</size>", 60, "A<size=30>b</size>"},
                        Case{"<size=150%>x</size> and <size=25%>y</size>", 50, "<size=75>x</size> and <size=12>y</size>"},
                        Case{"<size=50%>a\nb</size>", 60, "<size=50%>a\nb</size>"},
                        Case{"<size=50%>a</size>\n<size=200%>b</size>", 10, "<size=5>a</size>\n<size=20>b</size>"},
                        Case{"<size=%>a</size><size=40>b</size>", 10, "<size=%>a</size><size=40>b</size>"}}) {
    EXPECT_EQ(BustshotController::ConvertRelativeSizes(c.text, c.ts), c.expected) << c.text;
  }
  SetUpStage();
  BustshotController* slot = Portrait(0);
  slot->SetText("first", 10, 20, 300, 100, 45, {1, 0, 0, 1}, manager::TextAnchor::MiddleCenter, "DROP");
  EXPECT_EQ(slot->Text->material->GetVector("droppos"), (engine::Vector4{2, -2, 0, 0}));
  EXPECT_FLOAT_EQ(slot->Text->material->GetFloat("isDrop"), 1);
  // The y of 20 becomes -20, since the story counts downwards and the rect upwards.
  EXPECT_EQ(slot->Text->GetNode()->GetRectTransform()->AnchoredPosition(), (engine::Vector2{10, -20}));
  EXPECT_EQ(slot->Text->alignment, engine::ui::TextAnchor::MiddleCenter);
  slot->SetText("second", 0, 0, 100, 100, 30, {1, 1, 1, 1}, manager::TextAnchor::UpperLeft, "outline");
  // Setting a new text hands the old one to PrevText with its size and effect, so that both can be
  // on screen during the cross-fade.
  EXPECT_EQ(slot->PrevText->text, "first");
  EXPECT_EQ(slot->PrevText->fontSize, 45);
  EXPECT_FLOAT_EQ(slot->PrevText->material->GetFloat("isDrop"), 1);
  EXPECT_FLOAT_EQ(slot->Text->material->GetFloat("isOutline"), 0);  // the name is exact
  EXPECT_FLOAT_EQ(slot->Text->material->GetFloat("isDrop"), 0);
  slot->SetCrossTime(0.25f);
  // The two alphas are complementary: 0.25 for the new text leaves 0.75 for the previous one.
  EXPECT_FLOAT_EQ(slot->Text->GetNode()->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.25f);
  EXPECT_FLOAT_EQ(slot->PrevText->GetNode()->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.75f);
}

}  // namespace
}  // namespace adv
