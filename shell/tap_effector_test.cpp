/*
 * Checks the shell's tap effect with simulated touches and counted frames, then the letterbox bars
 * on canvases of their own. The effect tests take their particle systems from the loaded shell and
 * compare emission counts before and after a known number of frames. Screen size is shared state,
 * so the tests that change it reset it before they end.
 */
#include "ui/effects/tap_effector.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/screen.h"
#include "shell/shell_test_support.h"
#include "shell/spacer.h"

namespace kavro::scenes::game {
namespace {

using engine::ui::EventSystem;
using engine::ui::ParticleSystem;

class TapEffectorTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    effector = shell->TapEffector.Get();
    ASSERT_TRUE(effector);
    burst = effector->TapEffectItems[0].Get();
    trail = effector->DragEffectItems[0].Get();
    spark = effector->DragEffectItems[1].Get();
  }
  // Holds the finger for `steps` frames; returns the steps counted while the trail could emit.
  int Hold(int steps) {
    int dragging = 0;
    for (int i = 0; i < steps; ++i) {
      // Read before the frame runs, so a step counts only if the drag was already on when it
      // began.
      if (effector->IsDragging()) ++dragging;
      Frame();
    }
    return dragging;
  }
  // Counts the multiples of `of` from `from` up to but not including `to`: 7 to 27 by 4 holds 8,
  // 12, 16, 20 and 24, so 5.
  static int Multiples(int from, int to, int of) {
    int n = 0;
    for (int k = from; k < to; ++k) n += k % of == 0;
    return n;
  }

  TapEffector* effector = nullptr;
  ParticleSystem* burst = nullptr;
  ParticleSystem* trail = nullptr;
  ParticleSystem* spark = nullptr;
};

TEST_F(TapEffectorTest, ATouchBurstsWhereItBeginsAndADragLeavesAThinnedTrailAfterTheDelay) {
  EventSystem::Press({300, 200});
  Frame();
  EXPECT_EQ(burst->EmittedCount(), 8);
  EXPECT_EQ(effector->TapEffectItems[1]->EmittedCount(), 1);
  const engine::Vector3 at = burst->GetNode()->Position();
  EXPECT_NEAR(at.x, 300, 1e-3);  // the camera sits over the screen's centre, a pixel a unit
  EXPECT_FALSE(effector->IsDragging());
  // The trail waits for 0.1 s of holding; the steps are counted all the same.
  const int before = effector->FrameCount();
  // The press frame and these five stay within the delay; the two held further down carry the
  // touch past it.
  Hold(5);
  EXPECT_EQ(trail->EmittedCount(), 0);
  const int start = effector->FrameCount();
  EXPECT_EQ(start - before, 5);
  Hold(2);
  ASSERT_TRUE(effector->IsDragging());
  // The baselines are taken once the drag is on, so anything emitted while it was starting is left
  // out of the comparison.
  const int from = effector->FrameCount();
  const int trailBefore = trail->EmittedCount(), sparkBefore = spark->EmittedCount();
  Hold(20);
  // Count 1: every 4th step; count 3: three on every 5th step.
  EXPECT_EQ(trail->EmittedCount() - trailBefore, Multiples(from, from + 20, 4));
  // Twenty steps in a row hold four multiples of 5 wherever they start, so 12 sparks are due; the
  // trail's due is 5 for the same reason.
  EXPECT_EQ(spark->EmittedCount() - sparkBefore, 3 * Multiples(from, from + 20, 5));
  EventSystem::Release({300, 200});
  Frame();
  EXPECT_FALSE(effector->IsDragging());

  // A flagged item emits on every step.
  effector->DragEffectEmitFlags = std::vector<bool>{true, false};
  EventSystem::Press({10, 10});
  Frame();
  // A new touch waits out the delay again, so seven frames pass before the count starts, as with
  // the five and two above.
  Hold(7);
  const int flagged = trail->EmittedCount();
  Hold(10);
  // Ten steps give ten particles, where the every-4th-step rule would give two or three.
  EXPECT_EQ(trail->EmittedCount() - flagged, 10);
  EventSystem::Release({10, 10});
  Frame();
}

TEST_F(TapEffectorTest, OffAtATouchStartMeansNoBurstAndNoTrailForThatTouch) {
  effector->Disable();
  EventSystem::Press({300, 200});
  Frame();
  effector->Enable();
  // The switch is on again for all thirty frames, well past the delay, so the zero counts below
  // can only come from its state when the touch began.
  Hold(30);
  EXPECT_EQ(burst->EmittedCount(), 0);
  EXPECT_EQ(trail->EmittedCount(), 0);
  // The step counter still moves, which shows that the effector ran and merely held back.
  EXPECT_GT(effector->FrameCount(), 0);
  EventSystem::Release({300, 200});
  Frame();
  // Dragging a scroll bar switches it off; a bar destroyed mid-drag switches it back on.
  engine::Node* bar = engine::Node::Create("Bar");
  auto* off = bar->AddComponent<DisableTapEffectOnDragging>();
  engine::ui::PointerEventData data;
  // Called directly, without a real drag; the handler does not look at its event data.
  off->OnBeginDrag(data);
  EXPECT_FALSE(effector->IsEnabled());
  // No frame runs between this and the next check, so OnDestroy must have taken effect by the time
  // the call returns.
  engine::Object::DestroyImmediate(bar);
  EXPECT_TRUE(effector->IsEnabled());
}

TEST_F(TapEffectorTest, ANewScreenSizeRemakesTheTextureAndReleasesTheOldOne) {
  // Kept past the resize so that the test can see the old texture released, not only replaced.
  auto first = effector->Texture();
  EXPECT_EQ(first->width(), 1920);
  EXPECT_EQ(effector->TargetRawImage->texture, first);
  EXPECT_EQ(effector->TargetCamera->targetTexture, first);
  EXPECT_EQ(effector->TargetRawImage->color.a, 1);
  engine::ui::Screen::SetSize(1080, 1920);
  EventSystem::Press({100, 100});
  // The new size must have been picked up by the end of this frame, before the texture is read
  // again.
  Frame();
  auto second = effector->Texture();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->width(), 1080);
  EXPECT_EQ(second->height(), 1920);
  EXPECT_FALSE(first->IsCreated());
  EXPECT_EQ(effector->TargetRawImage->texture, second);
  EventSystem::Release({100, 100});
  Frame();
  engine::ui::Screen::Reset();
}

TEST_F(TapEffectorTest, ATapEffectTakesItsGradientAsColourOverLifetime) {
  auto* effect = burst->GetComponent<tap_effector::TapEffect>();
  ASSERT_TRUE(effect && effect->GradientColor);
  EXPECT_TRUE(burst->colorOverLifetime.enabled);
  EXPECT_EQ(burst->colorOverLifetime.color, *effect->GradientColor);
  // The opposite case: an effect with no gradient set must leave the module off after its first
  // frame.
  auto* plain = engine::Node::Create("Plain");
  auto* particles = plain->AddComponent<ParticleSystem>();
  plain->AddComponent<tap_effector::TapEffect>();
  Frame();
  EXPECT_FALSE(particles->colorOverLifetime.enabled);
}

TEST(SpacerTest, BarsFillTheSpaceLeftByTheReferenceAspect) {
  struct Row {
    int width, height;
    engine::Vector2 reference;
    int sideBars;
    float side, top;  // each bar's size; 0: hidden
    bool contents;
  };
  // At 960x1080 the height left is 960 * 1080 / 960 - 540 = 540, so 270 for each of two bars.
  // 1920x1080 has the reference's aspect and leaves nothing. The last two rows have a zero width
  // or reference, which must hide the bars rather than divide by zero.
  const Row rows[] = {
      {780, 360, {960, 540}, 2, 105, 0, true},    {780, 360, {960, 540}, 4, 52.5f, 0, false},
      {960, 1080, {960, 540}, 2, 0, 270, true},   {1920, 1080, {960, 540}, 2, 0, 0, false},
      {0, 1080, {960, 540}, 2, 0, 0, false},      {780, 360, {0, 0}, 2, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.width << "x" << row.height << " bars " << row.sideBars);
    engine::ui::Screen::SetSize(row.width, row.height);
    engine::Node* canvas = engine::Node::Create("Canvas");
    canvas->AddComponent<engine::ui::CanvasScaler>()->referenceResolution = row.reference;
    engine::Node* node = engine::Node::Create("Spacer", canvas);
    // Inactive while the bars are made, so that the spacer wakes with its lists filled and its
    // canvas in place.
    node->SetActive(false);
    auto* spacer = node->AddComponent<Spacer>();
    auto bar = [&](const char* name) {
      engine::Node* b = engine::Node::Create(name, node);
      engine::Node::Create("Contents", b)->AddComponent<engine::RectTransform>();
      return engine::Ref<engine::RectTransform>(b->AddComponent<engine::RectTransform>());
    };
    spacer->HorizontalSpacer = {bar("Top"), bar("Bottom")};
    for (int i = 0; i < row.sideBars; ++i) spacer->VerticalSpacer.push_back(bar("Side"));
    node->SetActive(true);
    // No frame runs in this test, so the sizes are asked for here and not left to Start.
    spacer->Resize();
    // The first bar stands for its kind, since bars of one kind get equal shares.
    engine::RectTransform* side = spacer->VerticalSpacer[0].Get();
    engine::RectTransform* top = spacer->HorizontalSpacer[0].Get();
    EXPECT_EQ(side->GetNode()->ActiveSelf(), row.side > 0);
    EXPECT_EQ(top->GetNode()->ActiveSelf(), row.top > 0);
    if (row.side > 0) {
      EXPECT_FLOAT_EQ(side->SizeDelta().x, row.side);
    }
    if (row.top > 0) {
      EXPECT_FLOAT_EQ(top->SizeDelta().y, row.top);
    }
    engine::RectTransform* shown = row.side > 0 ? side : top;
    // Apply leaves the children alone when it hides a bar, so the contents are checked only on a
    // bar that shows.
    if (row.side > 0 || row.top > 0) {
      EXPECT_EQ(shown->GetNode()->Children()[0]->ActiveSelf(), row.contents);
    }
    engine::Object::DestroyImmediate(canvas);
  }
  engine::ui::Screen::Reset();
}

}  // namespace
}  // namespace kavro::scenes::game
