/*
 * Runs one sound-effect channel with short clips and stepped time, checking repeats, completion,
 * clip counts, muting, fading and saved state. The fixture supplies the clips and moves time
 * forward through Run. Tests that hand over a clip load it through Counted, so the channel
 * receives a loader count with it and must give that count back.
 */
#include "framework/sound_controller.h"

#include <gtest/gtest.h>

#include "engine/platform/scoped_data_root.h"
#include "framework/sound_test_support.h"

namespace core {
namespace {

using engine::content::ContentSystem;
using engine::media::AudioClip;
using kavro::addressable::AddressablesUtil;

class SoundControllerTest : public ::testing::Test {
 protected:
  kavro::testing::SoundFixture sound;
  // Members are initialised in order, so the sound fixture has to stand above this request to
  // SoundManager.
  SoundController* channel = SoundManager::GetStreamSE(0);

  engine::media::AudioClipPtr Counted(const std::string& address) {
    // Reads the result at once, which relies on a test clip loading without any frame being run.
    return AddressablesUtil::LoadAsset<AudioClip>(address).Result();
  }
};

TEST_F(SoundControllerTest, RepeatsWithADelayAfterEachPlayThenStopsAndCompletes) {
  sound.AddClip("a", 1);
  auto clip = Counted("a");
  channel->Play(clip, 1.0f, 3, 500, "t");
  auto done = channel->WaitForComplete();
  EXPECT_EQ(channel->Tag, SoundTag("t"));
  // Three plays of 1 s with 0.5 s after each take 4.5 s. At 4.0 s the third play is over and the
  // last pause has begun, so the request is still open; 0.7 s more carries it past the end.
  sound.Run(4.0);
  EXPECT_FALSE(done.IsCompleted());
  EXPECT_TRUE(channel->isPlaying());
  sound.Run(0.7);
  EXPECT_TRUE(done.IsCompletedSuccessfully());
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(channel->audioSource->clip, nullptr);
  EXPECT_EQ(channel->Tag, std::nullopt);
  EXPECT_EQ(AddressablesUtil::CountOf(clip.get()), 0);  // the channel gave its count back
}

TEST_F(SoundControllerTest, AWaiterThatPlaysAgainAtOnceKeepsItsNewPlay) {
  sound.AddClip("a", 0.2f);
  channel->Play(Counted("a"), 1.0f, 1, 0, {});
  // Channel and clip are passed as parameters, not captured: the coroutine keeps its parameters,
  // whereas captures would vanish with the temporary lambda.
  auto next = [](SoundController* c, engine::media::AudioClipPtr clip) -> engine::Task<void> {
    co_await c->WaitForComplete();
    c->Play(clip, 1.0f, 1, 0, "next");
  }(channel, Counted("a"));
  sound.Run(0.3);  // the first play has ended, the second not yet
  EXPECT_TRUE(next.IsCompleted());
  EXPECT_EQ(channel->Tag, SoundTag("next"));
  EXPECT_TRUE(channel->isPlaying());
  // If the first request cleaned up after waking its waiter, it would have cleared the new clip
  // here.
  EXPECT_NE(channel->audioSource->clip, nullptr);
}

TEST_F(SoundControllerTest, StoppedOrReplacedRequestsNeverComplete) {
  sound.AddClip("a", 0.2f);
  channel->Play(Counted("a"), 1.0f, -1, 0, {});
  auto endless = channel->WaitForComplete();
  // Five clip lengths, so a request that counted its plays would have had time to end.
  sound.Run(1.0);
  EXPECT_TRUE(channel->isPlaying());
  channel->Stop();
  sound.Run(1.0);
  EXPECT_FALSE(endless.IsCompleted());
  EXPECT_FALSE(channel->isPlaying());

  channel->Play(Counted("a"), 1.0f, 1, 0, {});
  auto replaced = channel->WaitForComplete();
  channel->Play(Counted("a"), 1.0f, 1, 0, {});
  auto latest = channel->WaitForComplete();
  sound.Run(0.5);
  EXPECT_FALSE(replaced.IsCompleted());
  EXPECT_TRUE(latest.IsCompleted());
}

TEST_F(SoundControllerTest, PreparedAndFileNamePlaysKeepOneCount) {
  sound.AddClip("voice01", 0.5f);
  channel->Load("voice01").Result();
  auto clip = channel->audioSource->clip;
  EXPECT_TRUE(channel->isLoaded);
  EXPECT_EQ(channel->soundState, (SoundController::SoundState{"voice01", true}));
  channel->Play(0.5f, 1, 0, {});
  // The count taken by Load passes on to the play; no second one is added and none is lost.
  EXPECT_EQ(AddressablesUtil::CountOf(clip.get()), 1);
  EXPECT_FLOAT_EQ(channel->audioSource->volume, 0.5f);

  channel->Play(std::string("voice01"), 1, 0, {}).Result();
  channel->Play(std::string("voice01"), 1, 0, {}).Result();
  // Each load by name adds a count, and starting the play gives back the one held before, so a
  // single count remains.
  EXPECT_EQ(AddressablesUtil::CountOf(clip.get()), 1);

  // The failed load throws before the source is touched, so the earlier clip stays in place.
  EXPECT_TRUE(channel->Load("missing").IsFaulted());
  EXPECT_EQ(channel->audioSource->clip, clip);
}

TEST_F(SoundControllerTest, MutedCharactersDoNotPlayAndVoiceVolumeScales) {
  sound.AddClip("chara1_01", 1);
  auto* settingsNode = engine::Node::Create("Settings");
  // Kept inactive until the lists and the temporary data root are in place; activation comes last.
  settingsNode->SetActive(false);
  auto* settings = settingsNode->AddComponent<UserSettingsManager>();
  settings->CharacterVoiceVolumeList = {1, 0.5f, 1};
  settings->CharacterVoiceMuteList = {false, false, true};
  engine::platform::ScopedDataRoot root;
  settingsNode->SetActive(true);
  kavro::testing::StoryStandIn story;
  // Names beginning with "chara1" map to character 1, whose volume entry is 0.5.
  story.characterNo = [](const std::string& name) { return name.rfind("chara1", 0) == 0 ? 1 : 7; };
  ScopedFrameworkServices services(&story);

  channel->Volume = 0.8f;
  channel->Play(std::string("chara1_01"), 1, 0, {}).Result();
  // Channel volume 0.8 times voice volume 0.5.
  EXPECT_FLOAT_EQ(channel->audioSource->volume, 0.4f);
  channel->Stop();
  story.characterNo = [](const std::string&) { return 9; };  // beyond the list: the last entry
  channel->Play(std::string("chara1_01"), 1, 0, {}).Result();
  // The last mute entry is true, so the request ends before anything is loaded.
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(SoundControllerTest, FadeoutStopsAtTheEndAndCanBeCancelled) {
  sound.AddClip("a", 5);
  channel->Play(Counted("a"), 1.0f, 1, 0, {});
  int calls = 0;
  channel->Fadeout(0.5f, [&] { ++calls; });
  // Partway through a fade of 0.5 s, so the volume lies strictly between silence and full.
  sound.Run(0.3);
  EXPECT_LT(channel->audioSource->volume, 1.0f);
  EXPECT_GT(channel->audioSource->volume, 0.0f);
  sound.Run(0.5);
  EXPECT_EQ(calls, 1);
  // Only 0.8 s of a 5 s clip have passed, so the silence comes from the fade's stop and not from
  // the clip's end.
  EXPECT_FALSE(channel->isPlaying());

  channel->Play(Counted("a"), 1.0f, 1, 0, {});
  auto fade = channel->Fadeout(0.5f, [&] { ++calls; });
  sound.Run(0.1);
  fade.Dispose();
  sound.Run(1.0);
  // Still the one call from the first fade: the disposed fade neither calls back nor stops the
  // clip.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(channel->isPlaying());
}

TEST_F(SoundControllerTest, SoundStateRestore) {
  sound.AddClip("se01", 1);
  channel->LoadSoundState({"se01", true}).Result();
  EXPECT_TRUE(channel->isLoaded);
  EXPECT_EQ(channel->GetSoundState().FileName, "se01");
  // An empty file name means nothing was playing, so restoring it stops the channel and releases
  // its clip.
  channel->LoadSoundState({"", false}).Result();
  EXPECT_EQ(channel->audioSource->clip, nullptr);
  EXPECT_EQ(ContentSystem::LoadedCount(), 1);  // queued release, handed back at the end of frame
  AddressablesUtil::LastLateUpdate();
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
}

}  // namespace
}  // namespace core
