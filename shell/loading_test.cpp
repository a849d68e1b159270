#include "shell/loading.h"

#include <gtest/gtest.h>

#include "engine/loop/time.h"
#include "engine/platform/random.h"
#include "shell/shell_test_support.h"

namespace kavro::scenes::game {
namespace {

class LoadingTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    loading = shell->Loading.Get();
    ASSERT_TRUE(loading);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    engine::platform::Random::Reset();
    ShellTest::TearDown();
  }
  static void Seconds(double seconds, double dt = 0.5) {
    for (double t = 0; t < seconds - 1e-9; t += dt) engine::MainLoop::Tick(dt);
  }
  std::string ShownTitle() const { return loading->Tips->Title->text; }
  static const std::string& TitleOf(int index) { return Loading::TipContents()[index].title; }

  Loading* loading = nullptr;
};

TEST_F(LoadingTest, ANormalLoadingShowsTheRotationsTipAndChangesItEveryThirtySecondsOfGameTime) {
  // After a fast loading the tips are hidden: the panel's own draw comes first, the rotation's
  // second (never the index it showed last); the second one shows.
  Run(loading->FadeIn(true));
  Run(loading->FadeOut(true));
  const int last = loading->CurrentIndex();
  engine::platform::Random::InitState(11);
  engine::platform::Random::Range(0, 22);
  int second = engine::platform::Random::Range(0, 22);
  while (second == last) second = engine::platform::Random::Range(0, 22);
  engine::platform::Random::InitState(11);
  Run(loading->FadeIn(false));
  EXPECT_TRUE(loading->Tips->IsEnabled());
  EXPECT_EQ(loading->CurrentIndex(), second);
  EXPECT_EQ(ShownTitle(), TitleOf(second));

  Seconds(29);
  EXPECT_EQ(loading->CurrentIndex(), second);
  Seconds(1);
  const int next = loading->CurrentIndex();
  EXPECT_NE(next, second);
  EXPECT_EQ(ShownTitle(), TitleOf(next));

  // Stopped game time stops the rotation.
  engine::Time::SetTimeScale(0);
  Seconds(90);
  EXPECT_EQ(loading->CurrentIndex(), next);
  engine::Time::SetTimeScale(1);

  Run(loading->FadeOut(false));
  EXPECT_FALSE(loading->GetNode()->ActiveSelf());
}

TEST_F(LoadingTest, AFastLoadingHidesTheTipsAndAnEarlyFadeOutHidesAtOnce) {
  Run(loading->FadeIn(true));
  EXPECT_TRUE(loading->GetNode()->ActiveSelf());
  EXPECT_FALSE(loading->Tips->IsEnabled());
  Run(loading->FadeOut(true));
  EXPECT_FALSE(loading->GetNode()->ActiveSelf());
  auto hidden = loading->FadeOut(false);
  EXPECT_TRUE(hidden.IsCompleted());

  // The next normal loading shows the tips again; a fade-out before the panel is fully shown
  // hides it at once.
  auto in = loading->FadeIn(false);
  EXPECT_TRUE(loading->Tips->IsEnabled());
  auto out = loading->FadeOut(false);
  EXPECT_TRUE(out.IsCompleted());
  EXPECT_FALSE(loading->GetNode()->ActiveSelf());
  Frames(5);
}

}  // namespace
}  // namespace kavro::scenes::game
