// The story's movie on the laid-out movie area: playing, its end, tap series and holds.
#include "scenes/story/presentation/video_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/paths.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::ResourceManager;
using manager::testing::StoryFixture;

constexpr double kMovieDt = 1.0 / 20;

class VideoControllerTest : public StoryFixture {
 protected:
  VideoControllerTest() {
    AddMovie("op", 30);     // 3 s at 10 frames a second
    AddMovie("long", 300);  // 30 s
  }
  void AddMovie(const std::string& name, std::int64_t frames) {
    catalog->Add("Adv/Movie/" + name + ".mp4", engine::media::AssetType::VideoClip,
                 [name, frames] { return std::make_shared<engine::media::VideoClip>(name, 16, 9, 10, frames); });
  }
  // A story running `script` with the movie area laid out and in use.
  void Open(const std::string& script) {
    Start(script, [this] {
      movie = BuildMovie(root);
      manager->presentation.video = movie;
    });
    ended = 0;
    endSubscription = movie->ObserveEndOfMovie().Subscribe([this](const int&) { ++ended; });
  }
  ~VideoControllerTest() override { endSubscription.Dispose(); }
  // Plays `name` and runs until it has started.
  void PlayUntilStarted(const std::string& name, int taps, bool fastForward) {
    engine::Forget(movie->Play(name, taps, fastForward, 1));
    for (int i = 0; i < 20 && !(movie->isPlaying && player()->frame() >= 0); ++i) Frames(1, kMovieDt);
    ASSERT_TRUE(movie->isPlaying);
  }
  // Runs `seconds` in frames of kMovieDt.
  static void Run(double seconds) { Frames(static_cast<int>(seconds / kMovieDt + 0.5), kMovieDt); }
  engine::media::VideoPlayer* player() const { return movie->player.Get(); }
  engine::Node* area() const { return movie->GetNode(); }

  VideoController* movie = nullptr;
  int ended = 0;
  core::Disposable endSubscription;
};

TEST_F(VideoControllerTest, TheMovieCommandShowsTheClipWithItsSoundAndTheStoryGoesOnAtItsEnd) {
  settings->VoiceVolumeImpl = 3;  // the story's voice volume 0.6
  Open("movie op 0 VOL:50\nbgm after\n");
  Frames(4, kMovieDt);
  ASSERT_TRUE(area()->ActiveSelf());
  engine::ui::RawImage* image = movie->image.Get();
  ASSERT_TRUE(image);
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->texture, player()->texture());
  EXPECT_EQ(image->texture->width(), 16);
  engine::media::AudioSource* sound = movie->source.Get();
  EXPECT_FLOAT_EQ(sound->volume, 0.3f);
  EXPECT_EQ(player()->controlledAudioTrackCount(), 1);
  EXPECT_TRUE(player()->IsAudioTrackEnabled(0));
  EXPECT_EQ(player()->GetTargetAudioSource(0), sound);
  EXPECT_EQ(player()->audioOutputMode, engine::media::VideoAudioOutputMode::AudioSource);
  // Taps and holds do nothing in mode 0.
  movie->OnClick();
  movie->OnDown();
  Run(1);
  movie->OnUp();
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(ProbeTexts().empty());
  Run(2.5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(player()->RenderedFrames().back(), 29);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  EXPECT_FALSE(area()->ActiveSelf());
  EXPECT_FALSE(image->Enabled());
  EXPECT_EQ(image->texture, nullptr);
  EXPECT_EQ(player()->clip, nullptr);
  EXPECT_EQ(*manager::SaveManager::GlobalData()->AlreadySawMovieList, std::vector<std::string>{"op"});
}

TEST_F(VideoControllerTest, AMovieFromAFileAddressEndsOnItsLastFramePackagedOnesWhenThePlayerStops) {
  Open("bgm hold\n");
  engine::platform::WriteText(dataRoot.path() / "Movies" / "ext.mp4", R"({"frameRate": 10, "frameCount": 20})");
  engine::platform::WriteText(dataRoot.path() / "Movies" / "both.mp4", R"({"frameRate": 10, "frameCount": 20})");
  AddMovie("both", 20);
  ResourceManager::Initialize(dataRoot.path().string(), true);
  struct Case {
    std::string name;
    bool fromFile;
    int framesOnTheLast;  // frames of the loop run while the last picture stayed current
  };
  for (const Case& c : {Case{"ext", true, 0}, Case{"both", false, 2}}) {
    ended = 0;
    PlayUntilStarted(c.name, 0, false);
    EXPECT_EQ(player()->source,
              c.fromFile ? engine::media::VideoSource::Url : engine::media::VideoSource::VideoClip)
        << c.name;
    int onTheLast = 0;
    for (int i = 0; i < 100 && ended == 0; ++i) {
      Frames(1, kMovieDt);
      if (ended == 0 && player()->frame() == 19) ++onTheLast;
    }
    EXPECT_EQ(ended, 1) << c.name;
    EXPECT_EQ(onTheLast, c.framesOnTheLast) << c.name;
  }
}

TEST_F(VideoControllerTest, TheTapsOfASeriesEndTheMovieOnlyWithinHalfASecondOfTheirFirst) {
  Open("bgm hold\n");
  struct Case {
    int needed;
    std::vector<double> taps;  // seconds after the first
    bool ends;
  };
  for (const Case& c : {Case{2, {0, 0.4}, true}, Case{2, {0, 0.6}, false}, Case{1, {0}, true},
                        // each tap opens its own window: the first one's closes at 0.5 s
                        Case{3, {0, 0.3, 0.6}, false}, Case{3, {0, 0.2, 0.45}, true}, Case{0, {0, 0, 0}, false}}) {
    ended = 0;
    PlayUntilStarted("long", c.needed, false);
    double at = 0;
    for (double tap : c.taps) {
      Run(tap - at);
      at = tap;
      movie->OnClick();
    }
    Frames(1, kMovieDt);
    EXPECT_EQ(ended, c.ends ? 1 : 0) << c.needed << " taps, last at " << c.taps.back();
    EXPECT_EQ(area()->ActiveSelf(), !c.ends);
    if (!c.ends) movie->Stop();
    Run(1);  // every window closes
  }
}

TEST_F(VideoControllerTest, HoldingJumpsFromTheFurthestTimeReachedUntilTheEnd) {
  Open("bgm hold\n");
  PlayUntilStarted("long", 0, true);
  Run(1);
  const double t0 = player()->time();
  movie->OnDown();
  Run(0.4);
  EXPECT_NEAR(player()->time(), t0 + 0.4, 1e-6);  // still playing normally
  EXPECT_FLOAT_EQ(player()->playbackSpeed, 1);
  Run(0.1);
  EXPECT_NEAR(player()->time(), t0 + 5, 1e-6);
  EXPECT_FLOAT_EQ(player()->playbackSpeed, 0);
  Run(0.5);
  EXPECT_NEAR(player()->time(), t0 + 10, 1e-6);
  movie->OnUp();
  EXPECT_FLOAT_EQ(player()->playbackSpeed, 1);
  EXPECT_FALSE(movie->IsFastForwarding());
  // Back behind the furthest jump: the next hold goes on from that jump.
  player()->SetTime(2);
  movie->OnDown();
  Run(0.5);
  EXPECT_NEAR(player()->time(), t0 + 15, 1e-6);
  EXPECT_DOUBLE_EQ(movie->prevSkipTime, t0 + 15);
  // Held on, it reaches the movie's 30 s and ends it.
  Run(2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(movie->IsFastForwarding());
  EXPECT_FALSE(area()->ActiveSelf());
  // The next movie fast-forwards from its own start; without the permission holds do nothing.
  PlayUntilStarted("long", 0, true);
  const double t1 = player()->time();
  movie->OnDown();
  Run(0.5);
  EXPECT_NEAR(player()->time(), t1 + 5, 1e-6);
  movie->OnUp();
  movie->Stop();
  PlayUntilStarted("long", 0, false);
  const double t2 = player()->time();
  movie->OnDown();
  Run(1);
  EXPECT_NEAR(player()->time(), t2 + 1, 1e-6);
  EXPECT_FALSE(movie->IsFastForwarding());
}

TEST_F(VideoControllerTest, AMovieThatCannotBeLoadedIsReportedAndTheStoryGoesOn) {
  Open("bgm hold\nmovie none 1\nbgm between hold\nmovie broken 1\nbgm after\n");
  // "broken" lies in the development folder and is no movie.
  engine::platform::WriteText(dataRoot.path() / "Movies" / "broken.mp4", "not a movie");
  ResourceManager::Initialize(dataRoot.path().string(), true);
  for (const char* name : {"none", "broken"}) {
    manager::testing::Probe::Held()();
    Frames(3, kMovieDt);
    EXPECT_TRUE(CrashLogHas(name)) << name;
    EXPECT_EQ(ProbeTexts().back(), std::string(name) == "none" ? "bgm between hold" : "bgm after");
    EXPECT_FALSE(area()->ActiveSelf()) << name;
  }
  EXPECT_EQ(ended, 2);
}

}  // namespace
}  // namespace adv
