/*
 * Checks that the wait on a timeline director ends when playback stops or when the director's node
 * is deactivated. Each test starts playback before the wait, then steps the loop by hand; the
 * crash-log messages tell the two endings apart.
 */
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/analytics_sink.h"
#include "engine/timeline/director.h"
#include "framework/frame_loop_fixture.h"
#include "framework/mono_behaviour_extensions.h"

namespace core {
namespace {

class DirectorWaitTest : public kavro::testing::FrameLoopTest {
 protected:
  void SetUp() override {
    FrameLoopTest::SetUp();
    auto asset = std::make_shared<engine::timeline::TimelineAsset>("fx");
    asset->AddTrack("t").AddClip(0, 1);
    director = engine::Node::Create("stage")->AddComponent<engine::timeline::Director>();
    director->SetAsset(asset);
    // Without wrapping, playback stops by itself at the end of the one-second clip.
    director->SetWrapMode(engine::timeline::WrapMode::None);
  }
  static std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const auto& r : engine::platform::AnalyticsSink::Records()) {
      if (r.kind == engine::platform::AnalyticsRecord::Kind::CrashLog) out.push_back(r.name);
    }
    return out;
  }
  static void Frames(int n) { FrameLoopTest::Frames(n, 0.25); }

  engine::timeline::Director* director = nullptr;
};

TEST_F(DirectorWaitTest, EndsWhenTheDirectorStops) {
  director->Play();
  auto wait = MonoBehaviourExtensions::WaitPlayableDirector(host, director);
  // 3 * 0.25 = 0.75 s is short of the 1 s end; two more frames make 1.25 s.
  Frames(3);
  EXPECT_FALSE(wait.IsCompleted());
  Frames(2);  // reaches the end and stops
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"start await waitplayabledirector", "isPlaying = false"}));
  // Another stop must add no message, so the count stays at the two from the first run.
  director->Play();
  director->Stop();  // the handler is gone
  EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(DirectorWaitTest, EndsWhenTheDirectorsObjectIsDeactivated) {
  director->Play();
  auto wait = MonoBehaviourExtensions::WaitPlayableDirector(host, director);
  director->GetNode()->SetActive(false);
  // One frame is enough for the wait to have ended, and the "isPlaying = false" message is absent.
  Frames(1);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"start await waitplayabledirector"}));
}

}  // namespace
}  // namespace core
