/*
 * Checks Transition by ticking the main loop by hand and comparing values, picture state and
 * graphic alphas with worked numbers. A tween's first tick only starts its clock, so elapsed time
 * counts from the second tick on. The last tests cover the observable, scheduling and child-list
 * helpers from the extensions namespace.
 */
#include "framework/transition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "framework/frame_loop_fixture.h"
#include "framework/observable_extension.h"
#include "story/script_parser.h"

namespace adv::common {
namespace {

using E = Transition::EaseType;

class TransitionTest : public kavro::testing::FrameLoopTest {};

TEST(TransitionEaseTest, EaseTable) {
  struct Case {
    E type;
    float t;
    float expected;
  };
  const Case cases[] = {
      {E::LINEAR, 1.5f, 1.5f},     {E::ACCELERATE, 1, 1},  {E::DECELERATION, 1, 1}, {E::SIGMOID, 0.5f, 0.5f},
      {E::TRIANGLE, 0, -1},        {E::TRIANGLE, 0.5f, 1}, {E::TRIANGLE, 1, -1},    {E::JUMP, 0.5f, 1},
      {E::QUAKE, 0, 0},            {E::SIN, 0.25f, 1},     {static_cast<E>(42), 0.3f, 0.3f},
  };
  for (const auto& c : cases) {
    // The time is doubled against a duration of 2, so the division is tested too. LINEAR at 1.5
    // shows that progress is not clamped, and type 42 that an unknown type falls back to linear.
    EXPECT_NEAR(Transition::Ease(c.t * 2, 2, c.type, 3), c.expected, 1e-6f) << static_cast<int>(c.type) << " " << c.t;
  }
  EXPECT_NEAR(Transition::Ease(1, 1, E::QUAKE, 3), 0, 1e-6f);
  EXPECT_FLOAT_EQ(Transition::Ease(1, 2, E::CUSTOM, 0, [](float t) { return t * t; }), 0.25f);
  EXPECT_FLOAT_EQ(Transition::Ease(1, 2, E::CUSTOM, 0, nullptr), 0.5f);
}

// Ticks of 0.4 give elapsed times 0, 0.4 and 0.8; the fourth sees 1.2, past the duration of 1, and
// completes without a value.
TEST_F(TransitionTest, TweenEmitsPerFrameFromZeroAndEndsPastItsDuration) {
  std::vector<float> values;
  bool completed = false;
  Transition::Tween(host, 1, E::LINEAR).Subscribe([&](float v) { values.push_back(v); }, nullptr,
                                                   [&] { completed = true; });
  for (int i = 0; i < 4; ++i) engine::MainLoop::Tick(0.4);
  EXPECT_EQ(values.size(), 3u);
  EXPECT_FLOAT_EQ(values[0], 0);
  EXPECT_NEAR(values[2], 0.8f, 1e-5f);
  EXPECT_TRUE(completed);

  values.clear();
  completed = false;
  Transition::Tween(host, 0, E::LINEAR).Subscribe([&](float v) { values.push_back(v); }, nullptr,
                                                   [&] { completed = true; });
  // No tick is needed here: a zero duration emits 1 and completes while subscribing.
  EXPECT_EQ(values, std::vector<float>{1});
  EXPECT_TRUE(completed);
}

// A picture at depth 0: its local scale z carries the depth step.
struct Picture : Transition::ITransitionController {
  // To reads the starting depth from the local scale's z, so it is set to 0 here to start the
  // picture at depth 0.
  Picture() { node->SetLocalScale({1, 1, 0}); }
  engine::Node* node = engine::Node::Create("pic");
  float alpha = 1;
  engine::Vector3 rotate;
  float Alpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  engine::Node* transform() const override { return node; }
  engine::Vector3 Rotate() const override { return rotate; }
  void SetRotate(engine::Vector3 r) override { rotate = r; }
};

TEST_F(TransitionTest, ToEndsWithItsEndStateWhenTheHostIsDeactivated) {
  Picture picture;
  auto to = std::make_shared<Transition::Control>();
  to->position = {100, 0, 0};
  to->rotation = 90;
  to->alpha = 0;
  std::vector<float> seen;
  Transition::To(Transition::Tween(host, 1, E::LINEAR), &picture, to, {0.5f, 0.5f})
      .Subscribe([&](float e) { seen.push_back(e); });
  engine::MainLoop::Tick(0.25);
  engine::MainLoop::Tick(0.25);
  // The second tick is at a quarter of the way: x is 100 * 0.25 and alpha is 0.75 * 1 + 0.25 * 0.
  EXPECT_NEAR(picture.node->LocalPosition().x, 25, 1e-3f);
  EXPECT_NEAR(picture.alpha, 0.75f, 1e-6f);
  // The next update finds the host inactive and completes, so no third value is seen, yet the
  // completion step jumps to the full offset, rotation and alpha.
  host->GetNode()->SetActive(false);
  engine::MainLoop::Tick(0.25);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_NEAR(picture.node->LocalPosition().x, 100, 1e-3f);
  EXPECT_FLOAT_EQ(picture.rotate.z, 90);
  EXPECT_FLOAT_EQ(picture.alpha, 0);

  // A zero-length tween with backto applies 1 and then the start state.
  Picture other;
  auto back = std::make_shared<Transition::Control>(*to);
  std::vector<float> alphas;
  Transition::To(Transition::Tween(host, 0, E::LINEAR), &other, back, {0.5f, 0.5f}, true)
      .Subscribe([&](float) { alphas.push_back(other.alpha); });
  // The subscriber sees alpha 0 because ease 1 is applied before the value is passed on; the
  // completion step then applies ease 0, which brings alpha back to 1 and x to 0.
  EXPECT_EQ(alphas, std::vector<float>{0});
  EXPECT_FLOAT_EQ(other.alpha, 1);
  EXPECT_NEAR(other.node->LocalPosition().x, 0, 1e-3f);
}

TEST_F(TransitionTest, RandomOffsetIsDrawnOncePerRun) {
  int draws = 0;
  auto saved = Transition::RandomRange();
  Transition::RandomRange() = [&](float range) {
    ++draws;
    return range / 2;
  };
  Picture picture;
  auto to = std::make_shared<Transition::Control>();
  to->position = {10, 20, 0};
  Transition::To(Transition::Tween(host, 1, E::LINEAR), &picture, to, {0.5f, 0.5f}, false, true).Subscribe([](float) {});
  for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.2);
  // The replacement refers to the local `draws` and sits in a static shared by the whole program,
  // so the saved source must be put back before this test returns.
  Transition::RandomRange() = saved;
  EXPECT_EQ(draws, 2);  // x and y, on the first value only
  // The draws are written into the caller's own Control: 10 / 2 and 20 / 2.
  EXPECT_FLOAT_EQ(to->position.x, 5);
  EXPECT_FLOAT_EQ(to->position.y, 10);
}

// Half of a depth change of 3 is 1.5, which rounds to the even 2 for the scale and stays 1.5 in
// scale z.
TEST(TransitionPlacementTest, DepthScalesAboutTheAnchorAndKeepsTheRawDepthInScaleZ) {
  Transition::Control original;
  original.position = {40, 0, 0};
  original.size = {200, 100};
  Transition::Control to;
  to.z = 3;
  const auto scale = Transition::ApplyToScale(original, to, 0.5f);  // 1.5 rounds to 2
  EXPECT_FLOAT_EQ(scale.x, adv::ScriptParser::ConvertZtoScale(2));
  EXPECT_FLOAT_EQ(scale.z, 1.5f);
  // At ease 0 the picture stays where it was, whatever its pivot and anchor.
  const auto p0 = Transition::ApplyToPosition(original, to, {0, 1}, {0.2f, 0.7f}, 0);
  // Pivot and anchor give offsets of 100 and 384 in x, and -50 and -144 in y; all of them cancel
  // while the scale is unchanged.
  EXPECT_NEAR(p0.x, 40, 1e-3f);
  EXPECT_NEAR(p0.y, 0, 1e-3f);
  EXPECT_EQ(original.ToString(), "::Control = { x:40, y:0, z:0, r:0, a:1 }");
}

// Has just what the Show and Hide templates use: color.a and the Enabled/SetEnabled pair.
struct FakeGraphic {
  struct {
    float a = 1;
  } color;
  bool enabled = true;
  bool Enabled() const { return enabled; }
  void SetEnabled(bool e) { enabled = e; }
};

TEST_F(TransitionTest, HideDisablesItsGraphicsEvenWhenDisposedEarly) {
  FakeGraphic shown, off;
  off.enabled = false;
  off.color.a = 0.3f;
  auto subscription = Transition::Hide(Transition::Tween(host, 1, E::LINEAR), std::vector<FakeGraphic*>{&shown, &off})
                          .Subscribe([](float) {});
  engine::MainLoop::Tick(0.1);
  engine::MainLoop::Tick(0.5);
  // The first tick starts the clock, so only the 0.5 of the second counts, and alpha is 1 - 0.5.
  EXPECT_NEAR(shown.color.a, 0.5f, 1e-5f);
  // Disposing midway must still run Hide's end step, which disables the graphic and clears its
  // alpha. The graphic that was disabled from the start keeps its 0.3.
  subscription.Dispose();
  EXPECT_FALSE(shown.enabled);
  EXPECT_EQ(shown.color.a, 0);
  EXPECT_FLOAT_EQ(off.color.a, 0.3f);

  FakeGraphic fading;
  Transition::Show(Transition::Tween(host, 1, E::LINEAR), &fading).Subscribe([](float) {});
  // Show clears the alpha when it is called, before any frame has run, so the graphic does not
  // flash at full strength.
  EXPECT_EQ(fading.color.a, 0);
  engine::MainLoop::Tick(0.5);
  engine::MainLoop::Tick(0.25);
  EXPECT_NEAR(fading.color.a, 0.25f, 1e-5f);
  // These frames bring the elapsed time to 0.75 and then 1.25, past the end, where the completion
  // step sets alpha to exactly 1.
  Frames(3, 0.5);
  EXPECT_EQ(fading.color.a, 1);
}

TEST_F(TransitionTest, SubscribeWithoutExceptionLogsAndCompletes) {
  using extensions::ObservableExtension;
  bool completed = false;
  auto failing = core::Observable<float>::Throw(std::make_exception_ptr(std::runtime_error("broken stream")));
  ObservableExtension::SubscribeWithoutException<float>(failing, [](const float&) {}, [&] { completed = true; });
  EXPECT_TRUE(completed);
  // The completion callback may be left out; the failure must be logged all the same, which makes
  // the second of the two records counted below.
  ObservableExtension::SubscribeWithoutException<float>(failing, [](const float&) {});
  int warnings = 0;
  for (const auto& r : engine::platform::AnalyticsSink::Records()) {
    if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog && r.name == "broken stream") ++warnings;
  }
  EXPECT_EQ(warnings, 2);
}

// The first tick after scheduling must not run the action, and the second must run it.
TEST_F(TransitionTest, ScheduledActionRunsOnTheSecondFrameStep) {
  int runs = 0;
  extensions::GameObjectExtension::ScheduleOnNextFrame(host, [&] { ++runs; });
  engine::MainLoop::Tick(0.1);
  EXPECT_EQ(runs, 0);
  engine::MainLoop::Tick(0.1);
  EXPECT_EQ(runs, 1);
}

TEST(TransformExtensionTest, ChildrenAreReadLive) {
  // This test has no fixture, so it clears the world itself, before and after.
  engine::World::Reset();
  auto* root = engine::Node::Create("root");
  engine::Node::Create("a", root);
  engine::Node::Create("b", root);
  std::vector<std::string> names;
  for (auto* child : extensions::TransformExtension::GetChildren(root)) {
    names.push_back(child->Name());
    // Adding a child during the first pass shows that the loop reads the list as it goes: "c" must
    // be visited too.
    if (names.size() == 1) engine::Node::Create("c", root);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
  engine::World::Reset();
}

}  // namespace
}  // namespace adv::common
