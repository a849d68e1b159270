/*
 * Checks the easing functions, the frame-driven tween and the clip sequencer. The tween test ticks
 * the main loop, since a tween moves on with game time. The sequencer tests hand times straight to
 * Frame, so clip boundaries can be hit without running frames.
 */
#include "framework/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"
#include "framework/frame_loop_fixture.h"

namespace core::animation {
namespace {

using AnimationTest = kavro::testing::FrameLoopTest;

TEST(EaseTypeTest, EndsAndMidpoints) {
  using E = Animation::EaseType;
  for (auto* f : {&E::Linear, &E::Sigmoid, &E::Decelerate, &E::Accelerate}) {
    EXPECT_NEAR(f(0), 0, 1e-6f);
    EXPECT_NEAR(f(1), 1, 1e-6f);
  }
  EXPECT_NEAR(E::Sigmoid(0.5f), 0.5f, 1e-6f);
  // 0.7071 is the square root of one half, so this easing is already well past the middle at half
  // time.
  EXPECT_NEAR(E::Decelerate(0.5f), 0.70710677f, 1e-6f);
}

TEST_F(AnimationTest, TweenCallsNowThenPerFrameAndEndsWithOne) {
  std::vector<float> values;
  auto task = Animation::Tween(host, [&](float p) { values.push_back(p); return true; }, 1.0f);
  EXPECT_EQ(values, std::vector<float>{0});
  // Game time reaches 0.4, 0.8 and 1.2 s; with the immediate call at 0 that makes four values.
  for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.4);
  EXPECT_TRUE(task.IsCompleted());
  ASSERT_EQ(values.size(), 4u);
  EXPECT_NEAR(values[1], 0.4f, 1e-5f);
  EXPECT_EQ(values.back(), 1);  // 1.2 s clamps to 1

  values.clear();
  // The immediate call already answers false, so the task is complete without a tick.
  auto stopped = Animation::Tween(host, [&](float p) { values.push_back(p); return false; }, 1.0f);
  EXPECT_TRUE(stopped.IsCompleted());
  EXPECT_EQ(values.size(), 1u);

  host->GetNode()->SetActive(false);
  values.clear();
  EXPECT_TRUE(Animation::Tween(host, [&](float p) { values.push_back(p); return true; }, 1.0f).IsCompleted());
  EXPECT_TRUE(values.empty());
}

TEST_F(AnimationTest, ChainGivesOnlyThePreviousClipItsClosingCall) {
  std::vector<std::string> calls;
  auto record = [&](std::string name) {
    return [&calls, name](engine::Node*, AnimationManager::Control&, float p) {
      calls.push_back(name + ":" + std::to_string(p).substr(0, 4));
    };
  };
  auto* target = engine::Node::Create("target");
  AnimationManager manager;
  // The clips cover 0 to 0.1, 0.1 to 0.2 and 0.2 to 0.7 s. Play is not called, so the start time
  // keeps its initial 0.
  manager.Add(target, {{record("a"), 0.1f}, {record("b"), 0.1f}, {record("c"), 0.5f}});
  EXPECT_TRUE(manager.Frame(-1));  // before the start: nothing runs
  EXPECT_TRUE(manager.Frame(0.05f));
  // This jumps from a into c, at (0.35 - 0.2) / 0.5 = 0.3. The skipped b still gets its closing 1,
  // but a does not.
  EXPECT_TRUE(manager.Frame(0.35f));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:0.50", "b:1.00", "c:0.30"}));
  EXPECT_FALSE(manager.Frame(0.75f));
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AnimationTest, ClipsMoveAwayFromTheCapturedTransform) {
  auto* target = engine::Node::Create("target");
  target->SetLocalPosition({1, 0, 0});
  AnimationManager manager;
  auto move = [](engine::Node* n, AnimationManager::Control& c, float p) {
    n->SetLocalPosition(c.Position + engine::Vector3{p * 10, 0, 0});
  };
  manager.Add(target, {{move, 1.0f}, {move, 1.0f}});
  engine::MainLoop::Tick(2.0);
  manager.Play();
  manager.Frame(engine::Time::time() + 0.5f);
  EXPECT_FLOAT_EQ(target->LocalPosition().x, 6);
  // Without a new capture between the clips, the second would again give 1 + 5 = 6 instead of 11 +
  // 5 = 16.
  manager.Frame(engine::Time::time() + 1.5f);  // first clip closed at 11, second starts from there
  EXPECT_FLOAT_EQ(target->LocalPosition().x, 16);
}

}  // namespace
}  // namespace core::animation
