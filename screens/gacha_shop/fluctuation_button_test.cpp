/*
 * Drives the button with simulated presses and frames of chosen length, and checks steps, sounds
 * and the hold state. The fixture counts onClick calls in steps, collects the system sounds
 * through a hook, and can disable the button at a limit to imitate a count selector reaching its
 * bound.
 */
#include "screens/gacha_shop/fluctuation_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/ui_test_support.h"
#include "framework/sound_manager.h"

namespace kavro::scenes::shop::shop {
namespace {

using engine::ui::EventSystem;
using engine::ui::PointerKind;

class FluctuationButtonTest : public engine::ui::testing::UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    core::SoundManager::OnSystemSE = [this](const std::string& address) { sounds.push_back(address); };
    auto* target = Target(canvasNode, "Plus", {500, 500}, {100, 100});
    button = target->GetNode()->AddComponent<FluctuationButton>();
    button->onClick.AddListener([this] {
      // The default limit of 1000 is out of reach in these tests, so the button disables itself
      // only where a test lowers it.
      if (++steps >= limit) button->interactable = false;
    });
    Frame();
  }
  void TearDown() override {
    // The hook captures this fixture, so it must not outlive the test.
    core::SoundManager::OnSystemSE = nullptr;
    UITest::TearDown();
  }
  int Count(const std::string& address) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), address)); }

  FluctuationButton* button = nullptr;
  int steps = 0;
  int limit = 1000;
  std::vector<std::string> sounds;
};

TEST_F(FluctuationButtonTest, AHoldStepsAtThePressThenTwentyTimesASecondFromNinthTenthsOn) {
  EventSystem::Press({500, 500});
  Frame();
  EXPECT_EQ(steps, 1);
  // 0.1 s frames: nothing more until 0.9 s.
  for (int i = 0; i < 8; ++i) Frame(0.1);
  EXPECT_EQ(steps, 1);
  Frame(0.1);  // 0.9 s: the first repeat
  EXPECT_EQ(steps, 2);
  // Ten frames of 0.05 s match the 50 ms interval, one repeat each: 2 + 10 = 12.
  for (int i = 0; i < 10; ++i) Frame(0.05);
  EXPECT_EQ(steps, 12);
  EXPECT_EQ(Count("SE/main_SE002.wav"), 12);  // every step sounds
  EventSystem::Release({500, 500});
  Frame(0.05);  // the lifted finger still reads as a touch in its last frame
  const int atLift = steps;
  EXPECT_LE(atLift, 13);
  Frames(5, 0.05);
  EXPECT_EQ(steps, atLift);
  EXPECT_FALSE(button->IsHolding());
}

TEST_F(FluctuationButtonTest, ABoundReachedDisablesTheRepeatsAndLiftingTheFingerStillEndsTheHold) {
  limit = 3;
  EventSystem::Press({500, 500});
  // The press is step 1 and the repeat at 0.9 s step 2. The next repeat is step 3, which meets the
  // limit and disables the button.
  Frames(9, 0.1);
  Frames(10, 0.05);
  EXPECT_EQ(steps, 3);
  EXPECT_TRUE(button->IsHolding());  // disabled meanwhile: the routine goes on testing the touches
  EventSystem::Release({500, 500});
  Frames(3, 0.05);
  EXPECT_FALSE(button->IsHolding());
  button->interactable = true;
  Frames(30, 0.05);
  EXPECT_EQ(steps, 3);
}

TEST_F(FluctuationButtonTest, ADisabledPressOnlyRefusesAndAReleaseNeverSteps) {
  button->interactable = false;
  Tap({500, 500});
  EXPECT_EQ(steps, 0);
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE008.wav"}));
  button->interactable = true;
  sounds.clear();
  Tap({500, 500});
  // Three seconds, well past the 0.9 s delay, so a hold left running would show up as extra steps.
  Frames(60, 0.05);
  EXPECT_EQ(steps, 1);  // the press, not the click
  EXPECT_EQ(sounds, (std::vector<std::string>{"SE/main_SE002.wav"}));
}

TEST_F(FluctuationButtonTest, AMouseMakesNoTouchSoAPressStepsOnce) {
  EventSystem::Press({500, 500}, PointerKind::Mouse);
  Frames(40, 0.05);
  EXPECT_EQ(steps, 1);
  EventSystem::Release({500, 500}, PointerKind::Mouse);
  Frame();
  EXPECT_EQ(steps, 1);
}

}  // namespace
}  // namespace kavro::scenes::shop::shop
