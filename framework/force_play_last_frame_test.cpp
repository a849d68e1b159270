/*
 * Checks, through a real Animator whose states record each sampled frame, that ForcePlayLastFrame
 * inserts the left state's end frame and then restores the entered state's position.
 */
#include "framework/force_play_last_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace core::animation {
namespace {

TEST(ForcePlayLastFrameTest, LeavingTheStateAppliesItsLastFrameThenReturnsToTheEnteredState) {
  engine::World::Reset();
  auto* animator = engine::Node::Create("a")->AddComponent<engine::media::Animator>();
  std::vector<std::string> frames;
  // Cuts the time to three characters, so 1.0f, printed as "1.000000", is recorded as "Open:1.0".
  auto record = [&frames](std::string name) {
    return [&frames, name](float t) { frames.push_back(name + ":" + std::to_string(t).substr(0, 3)); };
  };
  engine::media::Animator::State open{"Open", 1, false, {std::make_shared<ForcePlayLastFrame>()}, record("Open")};
  animator->AddState(0, open);
  animator->AddState(0, {"Idle", 1, false, {}, record("Idle")});
  animator->Update(0.3f);
  frames.clear();

  animator->Play("Idle", 0, 0.2f);
  animator->Update(0);
  // The behaviour's two updates give the first two entries; the test's own Update(0) gives the
  // last.
  EXPECT_EQ(frames, (std::vector<std::string>{"Open:1.0", "Idle:0.2", "Idle:0.2"}));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f);
  engine::World::Reset();
}

}  // namespace
}  // namespace core::animation
