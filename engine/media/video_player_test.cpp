/*
 * Drives a VideoPlayer through ticks of a tenth of a second and checks its stages, rendered frames
 * and notifications. The fixture's handlers log into events, so one comparison checks both which
 * notifications came and in what order. With the default delays of 1, the first tick after Play
 * prepares and starts, the second shows the first frame and later ones advance. The expected
 * frames rest on those counts, so changed defaults would shift them.
 */
#include "engine/media/video_player.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/paths.h"
#include "engine/platform/scoped_data_root.h"

namespace engine::media {
namespace {

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::AttachToMainLoop();
    player = Node::Create("video")->AddComponent<VideoPlayer>();
    // Five frames, 0 to 4, at 10 per second: the loop point comes when the position reaches 5.
    player->clip = std::make_shared<VideoClip>("fx", 64, 32, 10, 5);
    // The handlers capture this fixture, so they may run only while it lives.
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
  // The first tick takes _prepareLeft from 2 to 1; the second completes the preparation and begins
  // playback, with no frame decoded yet.
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started -1"}));
  EXPECT_EQ(player->frame(), -1);
  Frames(2);
  EXPECT_EQ(player->frame(), 0);
  Frames(2);
  EXPECT_EQ(player->frame(), 2);
  EXPECT_EQ(player->targetTexture->GetPixel(0, 0).r, 2);
  // Frame 4 is shown at once and the position moves with it. The next tick reaches 5, past the
  // last frame, so frame 3 is never rendered.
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

TEST_F(VideoPlayerTest, AFileAddressIsReadFromItsDescriptionAndAnUnreadableOneRaisesAnError) {
  platform::ScopedDataRoot folder;
  const std::string good = (folder.path() / "intro.mp4").string();
  platform::WriteText(good, R"({"width": 8, "height": 4, "frameRate": 20, "frameCount": 40})");
  platform::WriteText((folder.path() / "broken.mp4").string(), "not a description");
  player->AddErrorReceived([this](VideoPlayer& p) { events.push_back("error " + p.error()); });
  player->source = VideoSource::Url;
  // Three ways to get a null clip: text that is no description, a file that does not exist, and an
  // address without the file scheme.
  for (const std::string& url : {"file://" + (folder.path() / "broken.mp4").string(),
                                 "file://" + (folder.path() / "missing.mp4").string(), std::string("http://x/a.mp4")}) {
    events.clear();
    player->url = url;
    player->Play();
    Frames(3);
    // One error per Play: a failed Prepare leaves nothing for the later ticks to do.
    EXPECT_EQ(events, std::vector<std::string>{"error cannot open video " + url});
    EXPECT_FALSE(player->isPrepared());
    EXPECT_FALSE(player->isPlaying());
  }
  events.clear();
  player->url = "file://" + good;
  player->Play();
  Frames(3);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "started -1"}));
  EXPECT_EQ(player->frameCount(), 40);
  EXPECT_EQ(player->frameRate(), 20);
  // Without a target the player shows into a texture of its own, of the video's size.
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->texture()->width(), 8);
  // At 20 frames per second a tick moves two frames: the three ticks prepare, show frame 0 and
  // show frame 2, so red is 2.
  EXPECT_EQ(player->texture()->GetPixel(0, 0).r, player->frame());
}

TEST_F(VideoPlayerTest, SpeedZeroHoldsTheFrameWhilePlayingAndTimeSeeks) {
  // A clip of size 0 by 0 has no pixels to paint, yet its frames advance all the same.
  player->clip = std::make_shared<VideoClip>("long", 0, 0, 10, 100);
  player->Play();
  Frames(3);  // prepared, first frame, one more
  EXPECT_EQ(player->frame(), 1);
  player->playbackSpeed = 0;
  Frames(5);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 1);
  // 6.0 s at 10 frames per second is frame 60, shown at once since a seek ignores the speed. The
  // position becomes 60 too, so two ticks at speed 1 end on 62.
  player->SetTime(6.0);
  EXPECT_EQ(player->frame(), 60);
  EXPECT_DOUBLE_EQ(player->time(), 6.0);
  player->playbackSpeed = 1;
  Frames(2);
  EXPECT_EQ(player->frame(), 62);
}

TEST_F(VideoPlayerTest, AudioTracksAreRoutedUpToTheControlledCount) {
  auto* sound = Node::Create("sound")->AddComponent<AudioSource>();
  player->SetControlledAudioTrackCount(2);
  player->EnableAudioTrack(1, true);
  player->SetTargetAudioSource(1, sound);
  player->EnableAudioTrack(2, true);  // past the count: nothing
  EXPECT_TRUE(player->IsAudioTrackEnabled(1));
  EXPECT_FALSE(player->IsAudioTrackEnabled(2));
  EXPECT_EQ(player->GetTargetAudioSource(1), sound);
  // Down to one track and back: the second track's route is gone.
  player->SetControlledAudioTrackCount(1);
  // The regrown entry is a new default Track, so the enabled flag is lost along with the target.
  player->SetControlledAudioTrackCount(2);
  EXPECT_FALSE(player->IsAudioTrackEnabled(1));
  EXPECT_EQ(player->GetTargetAudioSource(1), nullptr);
}

}  // namespace
}  // namespace engine::media
