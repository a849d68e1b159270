/*
 * Checks which clip an animator reports for a state once an override controller wraps its own
 * controller, and how layers are found by name. Each test builds an animator on a new node,
 * changes its setup and reads the result back through its queries. The fixture's teardown resets
 * the world and the loaded resources, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/media/animator.h"
#include "engine/media/resources.h"

namespace engine::media {
namespace {

class AnimatorOverrideTest : public ::testing::Test {
 protected:
  void SetUp() override {
  }
  void TearDown() override {
    World::Reset();
    Resources::Reset();
  }
};

TEST_F(AnimatorOverrideTest, OverridesReplaceClipsByNameAndNoneKeepsTheOriginal) {
  Resources::Add("Clips/Fast", [] { return std::make_shared<AnimationClip>(0.25f); });
  auto* animator = Node::Create("unit")->AddComponent<Animator>();
  animator->AddState(0, {"Idle", 1, true, {}, {}, "Unit_Idle"});
  animator->AddState(0, {"Fire", 1, false, {}, {}, "Unit_Fire"});
  auto base = animator->runtimeAnimatorController;
  auto over = std::make_shared<AnimatorOverrideController>(base);
  auto fast = Resources::Load<AnimationClip>("Clips/Fast");
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast, Resources::Load<AnimationClip>("Clips/Fast"));  // the same object until unloaded
  // The new name differs from both the address and the overridden clip's name, so the check below
  // shows whose name is reported.
  fast->SetName("Renamed");
  over->Set("Unit_Idle", fast);
  over->Set("Unit_Fire", nullptr);
  animator->runtimeAnimatorController = over;
  animator->Update(0);
  EXPECT_EQ(animator->CurrentClipName(0), "Renamed");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.25f);
  animator->Play("Fire");
  // Play only queues the state; evaluating zero seconds enters it without moving time.
  animator->Update(0);
  EXPECT_EQ(animator->CurrentClipName(0), "Unit_Fire");

  // An unloaded clip plays no more; the next load makes a new object.
  Resources::UnloadAsset(fast);
  EXPECT_TRUE(fast->IsDestroyed());
  EXPECT_EQ(animator->OverridingClip("Unit_Idle"), nullptr);
  EXPECT_NE(Resources::Load<AnimationClip>("Clips/Fast"), fast);
  EXPECT_EQ(Resources::Load<AnimationClip>("Clips/Missing"), nullptr);
  animator->runtimeAnimatorController = over->runtimeAnimatorController;
  EXPECT_EQ(animator->runtimeAnimatorController, base);
}

TEST_F(AnimatorOverrideTest, LayersByName) {
  auto* animator = Node::Create("unit")->AddComponent<Animator>();
  animator->SetLayerName(2, "Circle");
  EXPECT_EQ(animator->GetLayerIndex("Circle"), 2);
  EXPECT_EQ(animator->GetLayerIndex("Base"), -1);
  // Layers 0 and 1 were never named, and an empty name must not find them.
  EXPECT_EQ(animator->GetLayerIndex(""), -1);
}

}  // namespace
}  // namespace engine::media
