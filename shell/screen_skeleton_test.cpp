/*
 * Drives ScreenSkeleton through the navigator with a small probe screen, checking how a failing
 * view ends the load, how an effect screen treats the header, and how the action gate admits
 * handlers. Each test registers its scene before arriving at it.
 */
#include "shell/screen_skeleton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell/screen_test_support.h"

namespace kavro::scenes {
namespace {

using scenes::testing::ScreenTest;

// A screen whose view fails as a test asks, and that counts the actions it let through.
class ProbeScreen : public ScreenSkeleton {
 public:
  explicit ProbeScreen(ScreenValues v) : ScreenSkeleton(std::move(v)) {}
  // Static because the scene builds the probe during Arrive, so a test has no instance to
  // configure beforehand. It outlives the test, which must set it back to null.
  static inline std::function<void()> view;
  int actions = 0;
  engine::TaskCompletionSource<bool> hold;

  engine::Task<void> Act() {
    // The pass lives in this coroutine's frame, so the gate stays held while the handler waits on
    // `hold`.
    auto lock = TakeAction();
    if (!lock) co_return;
    ++actions;
    co_await hold.GetTask();
  }

 protected:
  engine::Task<bool> LoadView(core::SceneState&) override {
    if (view) view();
    co_return true;
  }
};

void RegisterProbe(const std::string& name, ScreenValues values) {
  engine::SceneManager::RegisterScene(name, [name, values](engine::Scene&) {
    engine::Node::Create(name)->AddComponent<ProbeScreen>(values);
  });
}

TEST_F(ScreenTest, AMissingRecordEndsTheStepNormallyAndAnyOtherFailureFailsIt) {
  ScreenValues values;
  values.title = "PROBE";
  values.tutorialKey = "System_Tutorial_Probe";
  values.tutorialStory = "tutorial_probe";
  RegisterProbe("Probe", values);
  ProbeScreen::view = [] { Require<engine::Node>(nullptr, "Frame"); };
  // Visited() leaves the probe's own key out, so it reads 0 and the story is due.
  Arrive("Probe", "", Visited());
  EXPECT_EQ(Current(), "Probe");
  const auto events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "log_error"), events.end());
  EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial_probe");  // the load went on
  EXPECT_EQ(Bar().Title->text, "<size=23>PROBE</size>");
  ProbeScreen::view = [] { throw std::runtime_error("broken"); };
  // Clears the script left by the first arrival, or the check for an empty one would see
  // "tutorial_probe".
  core::AdvStartFields::Reset();
  Arrive("Probe", "", Visited());
  EXPECT_TRUE(core::AdvStartFields::Get().StartScript.empty());
  ProbeScreen::view = nullptr;
}

TEST_F(ScreenTest, AnEffectScreenHidesTheHeaderAndLeavesItsTitle) {
  ScreenValues values;
  values.title = "EFFECT";
  values.effectScreen = true;
  RegisterProbe("ProbeEffect", values);
  Arrive("ProbeEffect", "", Visited());
  EXPECT_EQ(Current(), "ProbeEffect");
  EXPECT_FALSE(Bar().GetComponent<engine::media::Animator>()->GetBool("IsShow"));
  EXPECT_FALSE(Bar().GetComponent<engine::media::Animator>()->GetBool("WithAnimation"));
  EXPECT_EQ(Bar().Title->text.find("EFFECT"), std::string::npos);
}

TEST_F(ScreenTest, TheActionLockLetsOneHandlerThroughUntilItEnds) {
  RegisterProbe("ProbeLock", ScreenValues{});
  Arrive("ProbeLock", "", Visited());
  auto* probe = Screen<ProbeScreen>("ProbeLock");
  ASSERT_TRUE(probe);
  auto first = probe->Act();
  auto second = probe->Act();
  // Refused a pass, the second call returns without suspending or counting.
  EXPECT_TRUE(second.IsCompleted());
  EXPECT_EQ(probe->actions, 1);
  EXPECT_TRUE(probe->Busy());
  probe->hold.TrySetResult(true);
  // Gives the waiting handler frames to resume and drop its pass.
  Frames(2);
  EXPECT_FALSE(probe->Busy());
  auto third = probe->Act();
  EXPECT_EQ(probe->actions, 2);
}

}  // namespace
}  // namespace kavro::scenes
