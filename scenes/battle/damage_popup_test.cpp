// Damage popups on a small pool: the digits a damage shows, the label's sequence, the end of a
// run at release, the pool's reuse and its mend for a destroyed idle object.
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/damage_popup_test_support.h"

#include <gtest/gtest.h>

#include "engine/media/texture.h"
#include "engine/platform/analytics_sink.h"
#include "engine/ui/graphic.h"
#include "framework/frame_loop_fixture.h"

namespace kavro::scenes::battle::damagepopup {
namespace {

using engine::media::Sprite;
using engine::media::SpritePtr;
using Type = DamagePopup::DamageType;

// Gives each test a fresh popup with a loaded pool; the tests then advance time by hand through
// Frames.
class DamagePopupTest_ : public kavro::testing::FrameLoopTest {
 protected:
  // Reserve has to be set before LoadAsync, which builds the pool; the tests below count on two
  // idle objects.
  void SetUp() override {
    FrameLoopTest::SetUp();
    popup = testing::MakePopup();
    popup->Reserve = 2;
    Wait(popup->LoadAsync());
  }

  // Gives the task at most ten frames of 0.016 s and then returns, finished or not, so callers
  // check the outcome themselves.
  static void Wait(engine::Task<void> task) {
    for (int i = 0; i < 10 && !task.IsCompleted(); ++i) Frames(1, 0.016);
  }
  // The digits shown by the front showing object, as text.
  std::string Shown() const {
    // Reads a digit back by finding which sprite a slot holds, comparing pointers with the Normal
    // and Critical sets. Inactive and empty slots add nothing, so a miss gives an empty text. At
    // least one popup must be showing, because front() is taken unchecked.
    std::string s;
    DamagePopupObject* obj = popup->Showing().front().Get();
    for (const auto& slot : obj->NumberSpriteRenderers) {
      if (!slot->GetNode()->ActiveSelf() || !slot->sprite) continue;
      for (size_t d = 0; d < popup->NormalNumber.size(); ++d) {
        if (slot->sprite == popup->NormalNumber[d] || slot->sprite == popup->CriticalNumber[d]) s += char('0' + d);
      }
    }
    return s;
  }
  // Matches any part of a record's name, so a fragment such as "negative" is enough.
  static bool Warned(const std::string& text) {
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.name.find(text) != std::string::npos) return true;
    }
    return false;
  }

  DamagePopup* popup = nullptr;
};

TEST_F(DamagePopupTest_, TheDigitsOfADamage) {
  struct Case {
    int damage;
    const char* shown;
    bool warned;
  };
  // The template has four slots, so 9999 is the largest damage shown: 12345 is capped to it with a
  // warning, and -5 is shown as 0 with a warning of its own.
  const Case cases[] = {{0, "0", false},     {7, "7", false},       {1000, "1000", false},
                        {9999, "9999", false}, {12345, "9999", true}, {-5, "0", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    // Cleared for each case, or the warning of 12345 would still be found when -5 is checked.
    engine::platform::AnalyticsSink::Reset();
    auto run = popup->Run(Type::Normal, c.damage, {1, 2, 0}, {0.5f, 0.5f, 0.5f}, 7, false);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Warned("The number of digits is too long."), c.warned);
    if (c.damage < 0) {
      EXPECT_TRUE(Warned("negative"));
    }
    // Ends the run at once with no frame in between, which also leaves the next case's popup at
    // the front for Shown.
    popup->RemoveAll();
    EXPECT_TRUE(run.IsCompleted());
  }
}

TEST_F(DamagePopupTest_, APopupRisesAndEndsWithItsLastSlot) {
  auto run = popup->Run(Type::Critical, 42, {0, 0, 0}, {1, 1, 1}, 3, true);
  DamagePopupObject* obj = popup->Showing().front().Get();
  engine::Node* first = obj->NumberSpriteRenderers[0]->GetNode();
  engine::Node* label = obj->LabelRenderer->GetNode();
  EXPECT_TRUE(label->ActiveSelf());
  EXPECT_EQ(obj->LabelRenderer->sortingOrder, 3);
  EXPECT_FLOAT_EQ(label->LocalPosition().x, 0.1f);  // 40 px / 400
  // Halfway into "in": smooth step 0.5, scale and opacity with it.
  Frames(12, 1.0 / 60);
  EXPECT_NEAR(first->LocalScale().x, 0.5f, 0.03f);
  EXPECT_NEAR(obj->NumberSpriteRenderers[0]->color.a, 0.5f, 0.05f);
  // Two digits end together at 0.9 + 0.02 s.
  Frames(40, 1.0 / 60);
  EXPECT_FALSE(run.IsCompleted());
  Frames(20, 1.0 / 60);
  EXPECT_TRUE(run.IsCompleted());
  EXPECT_EQ(popup->ShowingCount(), 0u);
  // The used object is back in the pool beside the one that was never taken.
  EXPECT_EQ(popup->IdleCount(), 2u);
  EXPECT_FALSE(first->ActiveSelf());
}

TEST_F(DamagePopupTest_, AMissShowsOnlyItsLabelAndANormalLabelStillRunsItsSequence) {
  auto miss = popup->Run(Type::Miss, 0, {0, 0, 0}, {1, 1, 1}, 0, false);
  EXPECT_EQ(Shown(), "");
  auto normal = popup->Run(Type::Normal, 5, {0, 0, 0}, {1, 1, 1}, 0, false);
  // The normal popup started second, so it is at the back.
  EXPECT_FALSE(popup->Showing().back().Get()->LabelRenderer->GetNode()->ActiveSelf());
  // 50 frames are about 0.83 s, and seven more make 0.95 s, just past the shared end at 0.9 s.
  Frames(50, 1.0 / 60);
  EXPECT_FALSE(miss.IsCompleted());
  Frames(7, 1.0 / 60);  // 0.9 s: both end
  EXPECT_TRUE(miss.IsCompleted());
  EXPECT_TRUE(normal.IsCompleted());
}

TEST_F(DamagePopupTest_, ThePoolGrowsOnDemandAndSkipsADestroyedIdleObject) {
  auto a = popup->Run(Type::Normal, 1, {0, 0, 0}, {1, 1, 1}, 0, false);
  auto b = popup->Run(Type::Normal, 2, {0, 0, 0}, {1, 1, 1}, 0, false);
  auto c = popup->Run(Type::Normal, 3, {0, 0, 0}, {1, 1, 1}, 0, false);
  EXPECT_EQ(popup->ShowingCount(), 3u);  // a third copy was made
  popup->RemoveAll();
  ASSERT_EQ(popup->IdleCount(), 3u);
  // Destroys an object the pool still lists as idle; the frame after it lets the destroy take
  // effect, so the next Run meets a dead entry and has to pass over it.
  engine::Node::Destroy(popup->Contents->GetChild(0));
  Frames(1, 0.016);
  auto d = popup->Run(Type::Normal, 4, {0, 0, 0}, {1, 1, 1}, 0, false);
  EXPECT_EQ(popup->ShowingCount(), 1u);
  EXPECT_EQ(Shown(), "4");
  // Releasing ends the run still showing, as RemoveAll does, and destroys the pool's objects.
  Wait(popup->ReleaseAsync());
  EXPECT_TRUE(d.IsCompleted());
  Frames(1, 0.016);  // destroys end with the frame
  EXPECT_EQ(popup->Contents->ChildCount(), 0);
}

}  // namespace
}  // namespace kavro::scenes::battle::damagepopup
