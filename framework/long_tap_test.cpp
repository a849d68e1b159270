/*
 * Drives LongTap by calling its handlers directly and, in the pointer fixture, through simulated
 * presses of the event system. The timer tests move time in frames of 0.1 s, so frame counts
 * translate into hold lengths measured against the component's Time. One further test covers the
 * version codes.
 */
#include "framework/long_tap.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/device.h"
#include "framework/frame_loop_fixture.h"
#include "framework/os_version.h"
#include "engine/ui/ui_test_support.h"

namespace core::control {
namespace {

class LongTapTest : public kavro::testing::FrameLoopTest {
 protected:
  void SetUp() override {
    FrameLoopTest::SetUp();
    tap = engine::Node::Create("button")->AddComponent<LongTap>();
    tap->Event = [this] { ++fired; };
  }
  // Ten of these frames add up to the default Time of 1 second.
  static void Run(int frames) { Frames(frames, 0.1); }
  LongTap* tap = nullptr;
  int fired = 0;
};

TEST_F(LongTapTest, FiresOnceAfterAFullHoldAndNotForAShortTap) {
  tap->OnPointerDown();
  Run(5);
  tap->OnPointerUp();
  // 0.5 s held plus 1 s after the release: a timer that survived the release would have fired by
  // now.
  Run(10);
  EXPECT_EQ(fired, 0);

  tap->OnPointerDown();
  Run(10);
  EXPECT_EQ(fired, 1);
  Run(20);  // still held: no repeat
  tap->OnPointerUp();
  EXPECT_EQ(fired, 1);
}

TEST_F(LongTapTest, ASecondPressStartsASecondTimerAndTheFirstStillFires) {
  tap->OnPointerDown();
  Run(5);
  tap->OnPointerDown();
  // The first timer has now run 1.1 s and fires; the second stands at 0.6 s.
  Run(6);
  EXPECT_EQ(fired, 1);
  tap->OnPointerUp();  // stops only the second
  Run(10);
  EXPECT_EQ(fired, 1);
}

TEST_F(LongTapTest, DeactivationStopsTheTimer) {
  tap->OnPointerDown();
  Run(3);
  tap->GetNode()->SetActive(false);
  // Without the liveness guard the total of 1.3 s would pass the limit.
  Run(10);
  EXPECT_EQ(fired, 0);
}

TEST(OsVersionTest, VersionCodeFromTheDeviceAndNoBuildNumber) {
  engine::platform::DeviceInfo::SetVersionCode(321);
  EXPECT_EQ(core::AndroidVersion::GetVersionCode(), 321);
  EXPECT_EQ(core::iOSVersion::GetBuildNumber(), std::nullopt);
  // The version code is static state, so it is put back for later tests.
  engine::platform::DeviceInfo::Reset();
}


// Real pointer presses drive the timer.
class LongTapPointerTest : public engine::ui::testing::UITest {};

TEST_F(LongTapPointerTest, APressHeldOnTheObjectFiresAndAnEarlyReleaseDoesNot) {
  auto* node = Target(canvasNode, "Button", {500, 500}, {100, 100})->GetNode();
  auto* tap = node->AddComponent<LongTap>();
  tap->Time = 0.5f;
  int fired = 0;
  tap->Event = [&] { ++fired; };
  engine::ui::EventSystem::Press({500, 500});
  Frames(10, 0.1);
  EXPECT_EQ(fired, 1);
  engine::ui::EventSystem::Release({500, 500});
  Frame();
  engine::ui::EventSystem::Press({500, 500}, engine::ui::PointerKind::Mouse);
  // 0.2 s held, short of the 0.5 s set above.
  Frames(2, 0.1);
  engine::ui::EventSystem::Release({500, 500}, engine::ui::PointerKind::Mouse);
  Frames(10, 0.1);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace core::control
