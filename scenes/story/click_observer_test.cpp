/*
 * Presses, holds and releases the story's click surface and checks what reaches the subscriber,
 * the manager and the recorded calls. The fixture parks a story on a held command and subscribes
 * to the click stream, so `received` counts the clicks that got through. Frames moves time on, 36
 * of them making 0.6 s against a hold threshold of 0.5 s. The last test stands apart and checks
 * the lookups of Definitions.
 */
#include "scenes/story/click_observer.h"

#include <gtest/gtest.h>

#include "scenes/story/story_test_support.h"

namespace adv::manager {
namespace {

using engine::platform::HapticStrength;
using engine::platform::Haptics;

class ClickObserverTest : public testing::StoryFixture {
 protected:
  void SetUp() override {
    AddScript("s", "bgm hold\n");
    Play("s");
    subscription = clicks->Observe().Subscribe([this](const int64_t&) { ++received; });
  }
  // One frame passes between press and release, far short of the hold threshold, so the release
  // ends a plain tap.
  void Tap() {
    clicks->OnPointerDown();
    Frames(1);
    clicks->OnPointerUp();
    clicks->OnPointerClick();
  }
  int received = 0;
  core::Disposable subscription;
};

TEST_F(ClickObserverTest, TapWhileTypingCompletesTheTextFirst) {
  rec.messageFinished = false;
  Tap();
  EXPECT_EQ(received, 0);
  EXPECT_TRUE(rec.messageFinished);
  Tap();
  EXPECT_EQ(received, 1);
}

TEST_F(ClickObserverTest, TapEndsVoiceWaitsOrShowsTheHiddenWindowOnly) {
  int disposed = 0;
  manager->VoiceWaitEvent.push_back(core::Disposable([&] { ++disposed; }));
  Tap();
  EXPECT_EQ(disposed, 1);
  EXPECT_EQ(received, 0);
  manager->HideWindowByUser(nullptr);
  Tap();
  EXPECT_FALSE(manager->IsHideWindowByUser);
  EXPECT_TRUE(rec.Called("window.Show(0.5, false, false)"));
  EXPECT_EQ(received, 0);
  Tap();
  EXPECT_EQ(received, 1);
}

TEST_F(ClickObserverTest, TapDuringAResumeOrWithTheBacklogShownDoesNotAdvance) {
  // A LoadEnd of 1000 holds clicks back and -1 lets them through, so only one gate is closed at a
  // time.
  manager->LoadEnd = 1000;
  Tap();
  EXPECT_EQ(received, 0);
  manager->LoadEnd = -1;
  rec.backlogShown = true;
  Tap();
  EXPECT_EQ(received, 0);
  rec.backlogShown = false;
  // A tap during a speed skip does two things: it ends the skip and still reaches the stream.
  manager->Skip = 4;
  Tap();
  EXPECT_EQ(received, 1);
  EXPECT_EQ(manager->Skip, -1);
}

TEST_F(ClickObserverTest, ClearDropsSubscribersAndAPendingHold) {
  clicks->Clear();
  EXPECT_FALSE(clicks->hasClickEvent());
  clicks->OnPointerDown();
  clicks->Clear();
  // 40 frames are about 0.67 s, so a hold timer that survived Clear would start the skip here.
  Frames(40);
  EXPECT_EQ(manager->Skip, -1);
  EXPECT_FALSE(clicks->HoldSkip());
}

TEST_F(ClickObserverTest, HoldingSkipsAtTheSettingsSpeedAndReleasingEndsIt) {
  settings->SkipSpeed = 5;
  clicks->OnPointerDown();
  Frames(36);  // 0.6 s
  EXPECT_TRUE(clicks->HoldSkip());
  EXPECT_EQ(manager->Skip, 5);
  EXPECT_TRUE(manager->ForceSkip);
  clicks->OnPointerUp();
  clicks->OnPointerClick();  // the click that ends a hold does nothing
  EXPECT_EQ(manager->Skip, -1);
  EXPECT_FALSE(manager->ForceSkip);
  // Only the simulated taps of switching the skip on and off reached the stream.
  EXPECT_EQ(received, 2);
  EXPECT_EQ(Haptics::Played(), (std::vector<HapticStrength>{HapticStrength::Light, HapticStrength::Medium}));
}

TEST_F(ClickObserverTest, PressureDrivesTheSkipSpeed) {
  settings->SkipSpeed = 9;
  settings->IsActive3DTouch = true;
  engine::ui::TouchInput::SetTouchPressureSupported(true);
  clicks->OnPointerDown();
  // The expected speed falls from 9 as the pressure ratio rises: 0.5/4 gives 8, 2/4 gives 5 and
  // 4/4 gives 1. A maximum of 0 allows no ratio, and the settings speed of 9 is expected.
  struct Step {
    float pressure;
    float maximum;
    int speed;
  } steps[] = {{0.5f, 4, 8}, {4, 4, 1}, {2, 4, 5}, {4, 0, 9}};
  auto pressing = [](float pressure, float maximum) {
    engine::ui::Touch touch;
    touch.pressure = pressure;
    touch.maximumPossiblePressure = maximum;
    return std::vector<engine::ui::Touch>{touch};
  };
  engine::ui::TouchInput::SetTouches(pressing(0.5f, 4));
  Frames(31);
  ASSERT_TRUE(clicks->HoldSkip());
  for (const auto& s : steps) {
    SCOPED_TRACE(s.pressure);
    engine::ui::TouchInput::SetTouches(pressing(s.pressure, s.maximum));
    Frames(1);
    EXPECT_EQ(manager->Skip, s.speed);
  }
  auto played = Haptics::Played();
  EXPECT_EQ(std::count(played.begin(), played.end(), HapticStrength::Heavy), 1);
  clicks->KillTouchEvent();
  EXPECT_EQ(manager->Skip, -1);
}

TEST_F(ClickObserverTest, CodeTapsFinishTheMessageOrCancelSkipping) {
  rec.messageFinished = false;
  // Unlike a pointer tap, a tap from code completes the text and reaches the stream in the same
  // call.
  clicks->OnClick(false, true);
  EXPECT_TRUE(rec.Called("message.SetFinish()"));
  EXPECT_EQ(received, 1);
  manager->Skip = 3;
  // With a dialog shown, the skip survives the tap.
  rec.dialogShown = true;
  clicks->OnClick(true, true);
  EXPECT_EQ(manager->Skip, 3);
  rec.dialogShown = false;
  clicks->OnClick(true, true);
  EXPECT_EQ(manager->Skip, -1);
}

TEST(DefinitionsTest, Lookups) {
  Definitions d;
  d.CharacterNameNumberList = {"Aya", "Mina"};
  d.CharacterIDList = {"c01"};
  d.CharacterVoiceName = {"^v_aya", "aya", "mina"};
  EXPECT_EQ(d.GetCharacterID("Aya"), "c01");
  EXPECT_EQ(d.GetCharacterID("Mina"), "");
  EXPECT_EQ(d.GetCharacterSprite("Aya"), nullptr);
  // The voice name contains aya as well, but the expected index is that of the earlier entry.
  EXPECT_EQ(d.GetCharacterNo("v_aya_001"), 0);
  EXPECT_EQ(d.GetCharacterNo("x_mina"), 2);
  EXPECT_EQ(d.GetCharacterNo("nobody"), -1);
}

}  // namespace
}  // namespace adv::manager
