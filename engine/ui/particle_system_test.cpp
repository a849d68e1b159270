/*
 * Drives particle systems and a camera and checks the results against hand-worked figures. A
 * default frame lasts 1/60 s, so frame counts stand for ages and playback times. Each test builds
 * its own nodes, steps time where it needs to and then reads back the state.
 */
#include <gtest/gtest.h>

#include "engine/core/gradient.h"
#include "engine/ui/camera.h"
#include "engine/ui/particle_system.h"
#include "engine/ui/ui_test_support.h"

namespace engine::ui {
namespace {

using ParticleTest = testing::UITest;

TEST_F(ParticleTest, EmittedParticlesStartWhereTheSystemIsAgeAndDie) {
  Node* node = Node::Create("Burst");
  auto* ps = node->AddComponent<ParticleSystem>();
  ps->startLifetime = 0.5f;
  node->SetPosition({3, 4, 0});
  ps->Emit(2);
  ps->Emit(0);
  node->SetPosition({9, 9, 0});
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 3);
  EXPECT_EQ(ps->Particles()[0].position.x, 3);
  EXPECT_EQ(ps->Particles()[2].position.x, 9);
  Frames(20);  // 1/3 s
  EXPECT_EQ(ps->particleCount(), 3);
  // 31 frames make about 0.517 s, past the 0.5 s lifetime.
  Frames(11);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(ps->EmittedCount(), 3);
}

TEST_F(ParticleTest, RestartClearsAndPlaysTheChildrenUnlessAskedNotTo) {
  Node* root = Node::Create("Root");
  auto* parent = root->AddComponent<ParticleSystem>();
  Node* child = Node::Create("Child", root);
  child->SetActive(false);
  auto* inner = child->AddComponent<ParticleSystem>();
  parent->Emit(1);
  inner->Emit(4);
  // Without children the inner system keeps its four particles and stays stopped; the default call
  // below reaches it although its node is inactive.
  parent->Restart(false);
  EXPECT_TRUE(parent->isPlaying());
  EXPECT_FALSE(inner->isPlaying());
  EXPECT_EQ(inner->particleCount(), 4);
  parent->Restart();
  EXPECT_TRUE(inner->isPlaying());
  EXPECT_EQ(inner->particleCount(), 0);
  EXPECT_EQ(parent->particleCount(), 0);
  Frames(6);
  EXPECT_NEAR(parent->time(), 0.1f, 1e-4);
  parent->Stop();
  EXPECT_FALSE(inner->isPlaying());
}

TEST_F(ParticleTest, ColourOverLifetimeTintsTheStartColourAsParticlesAge) {
  auto* ps = Node::Create("Tint")->AddComponent<ParticleSystem>();
  ps->startLifetime = 1;
  ps->startColor = {1, 1, 1, 0.5f};
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Gradient({{{1, 0, 0, 1}, 0}, {{0, 0, 1, 1}, 1}}, {{1, 0}, {0, 1}});
  ps->Emit(1);
  EXPECT_FLOAT_EQ(ps->Particles()[0].color.r, 1);
  EXPECT_FLOAT_EQ(ps->Particles()[0].color.a, 0.5f);
  // Half of the 1 s lifetime: red and blue meet at 0.5, and alpha is 0.5 from the gradient times
  // 0.5 from the start colour, 0.25.
  Frames(30, 1.0 / 60);
  const Color c = ps->Particles()[0].color;
  EXPECT_NEAR(c.r, 0.5f, 1e-3);
  EXPECT_NEAR(c.b, 0.5f, 1e-3);
  EXPECT_NEAR(c.a, 0.25f, 1e-3);
  // An empty gradient is opaque white; keys past either end hold.
  EXPECT_EQ(Gradient().Evaluate(0.3f), (Color{1, 1, 1, 1}));
  EXPECT_EQ(ps->colorOverLifetime.color.Evaluate(7).b, 1);
}

TEST_F(ParticleTest, ACameraMapsScreenPointsBackToTheWorldAndLooksAlongItsForward) {
  Node* node = Node::Create("Camera");
  node->SetPosition({10, 20, -5});
  auto* camera = node->AddComponent<Camera>();
  camera->pixelsPerUnit = 2;
  // The default screen centre is (960, 540). At 2 pixels per unit, 40 pixels right and 20 down are
  // +20 and -10 units, giving x 30 and y 10; z is -5 + 7.
  Vector3 world = camera->ScreenToWorldPoint({960 + 40, 540 - 20, 7});
  EXPECT_FLOAT_EQ(world.x, 30);
  EXPECT_FLOAT_EQ(world.y, 10);
  EXPECT_FLOAT_EQ(world.z, 2);
  Vector2 back = camera->WorldToScreenPoint(world);
  EXPECT_FLOAT_EQ(back.x, 1000);
  EXPECT_FLOAT_EQ(back.y, 520);
  EXPECT_NEAR(camera->forward().z, 1, 1e-6);
  // A quarter turn about y swings forward from +z to +x.
  node->SetLocalEulerAngles({0, 90, 0});
  EXPECT_NEAR(camera->forward().x, 1, 1e-5);
}

}  // namespace
}  // namespace engine::ui
