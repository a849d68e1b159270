#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"

namespace engine::media {
namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoop::Reset();
    World::Reset();
    World::AttachToMainLoop();
    player = Node::Create("video")->AddComponent<VideoPlayer>();
    player->clip = std::make_shared<VideoClip>(VideoClip{"fx", 64, 32, 10, 5});
    player->AddPrepareCompleted([this](VideoPlayer&) { events.push_back("prepared"); });
    player->AddStarted([this](VideoPlayer& p) { events.push_back("started " + std::to_string(p.frame())); });
    player->AddLoopPointReached([this](VideoPlayer&) { events.push_back("loop"); });
  }
  void TearDown() override {
    World::Reset();
    MainLoop::Reset();
  }
  // One frame of a tenth of a second: one video frame at 10 frames per second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) MainLoop::Tick(0.1f);
  }
  VideoPlayer* player = nullptr;
  std::vector<std::string> events;
};

TEST_F(VideoPlayerTest, PreparesStartsDecodesAFirstFrameAndAdvancesWithGameTime) {
  player->prepareDelayFrames = 2;
  player->firstFrameDelayFrames = 2;
  player->targetTexture = std::make_shared<RenderTexture>(4, 4);
  player->Play();
  EXPECT_FALSE(player->isPrepared());
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started -1"}));
  EXPECT_EQ(player->frame(), -1);
  Frames(2);
  EXPECT_EQ(player->frame(), 0);
  Frames(2);
  EXPECT_EQ(player->frame(), 2);
  EXPECT_EQ(player->targetTexture->GetPixel(0, 0).r, 2);
  player->SetFrame(4);  // seek
  Frames(1);
  EXPECT_EQ(events.back(), "loop");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->RenderedFrames(), (std::vector<std::int64_t>{0, 1, 2, 4}));
}

TEST_F(VideoPlayerTest, LoopingWrapsAndStopForgetsThePreparation) {
  player->isLooping = true;
  player->SetFrame(3);  // where playing starts
  player->Play();
  Frames(4);  // prepared, first frame 3, then 4, the loop point and 0
  EXPECT_EQ(player->RenderedFrames(), (std::vector<std::int64_t>{3, 4, 0}));
  EXPECT_TRUE(player->isPlaying());
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frame(), -1);
  player->SetDirectAudioVolume(0, 0.25f);
  EXPECT_EQ(player->GetDirectAudioVolume(0), 0.25f);
  EXPECT_EQ(player->GetDirectAudioVolume(3), 1.0f);
}

}  // namespace
}  // namespace engine::media
