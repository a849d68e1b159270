/*
 * Checks how channels are chosen, how clip references are counted, and how fades, mutes and voices
 * affect volume. Tests issue requests through the static functions, move time on with the
 * fixture's Run or Frames, and then read the channels, the remembered clip or the log. Run times
 * are picked just before and just after the end of a fade, so changing a duration in the manager
 * means changing them too. Clips in the fade tests are far longer than the time run, so silence
 * there comes from the call under test and not from the clip's end.
 */
#include "framework/sound_manager.h"

#include <gtest/gtest.h>

#include "engine/platform/scoped_data_root.h"
#include "framework/framework_services.h"
#include "framework/sound_test_support.h"

namespace core {
namespace {

using engine::content::ContentSystem;
using engine::media::AudioClip;
using engine::media::AudioClipPtr;
using kavro::addressable::AddressablesUtil;

class SoundManagerTest : public ::testing::Test {
 protected:
  kavro::testing::SoundFixture sound;

  // A music clip as the screens get it: loaded, then handed over out of the counting.
  AudioClipPtr Music(const std::string& address) {
    // Once delegated, the clip is no longer counted, so PlayBGM recognises ownership by the
    // content reference count alone.
    auto clip = AddressablesUtil::LoadAsset<AudioClip>(address).Result();
    AddressablesUtil::DelegateAsset(clip);
    return clip;
  }
  // Starts a 10 s clip directly on the channel. PlaySE does not see this, so the channel is busy
  // yet absent from its group's play list.
  static void Busy(SoundController* c) { c->Play(std::make_shared<AudioClip>(10.0f), 1.0f, 1, 0, {}); }
};

TEST_F(SoundManagerTest, AnyChannelRequestTakesTheOldestOverridableChannel) {
  sound.AddClip("SE/a.wav", 10);
  auto* c0 = SoundManager::GetSystemSE(0);
  auto* c1 = SoundManager::GetSystemSE(1);
  auto* c2 = SoundManager::GetSystemSE(2);
  // Waiting on each result makes the start order, and with it the list order, equal to the call
  // order.
  SoundManager::PlaySystemSE("SE/a.wav", 1).Result();   // c1 by index
  SoundManager::PlaySystemSE("SE/a.wav").Result();      // c0, any channel
  SoundManager::PlaySystemSE("SE/a.wav", 2).Result();   // c2 by index
  EXPECT_EQ(SoundManager::SystemPlayList(), (std::vector<SoundController*>{c1, c0, c2}));
  EXPECT_FALSE(c1->CanOverridePlay);
  // All three channels are busy now. c1 is the oldest but was asked for by index, so c0 has to
  // give way.
  SoundManager::PlaySystemSE("SE/a.wav").Result();
  EXPECT_EQ(SoundManager::SystemPlayList(), (std::vector<SoundController*>{c2, c0}));

  // An index beyond the group warns and falls back to a free channel; all busy and no list:
  // channel 0.
  SoundManager::StopSystemSEs();
  sound.Frames(1);
  Busy(c0);
  // Index 3 of 3 channels turns into a request for any channel, and with c0 busy the first idle
  // one is c1.
  SoundManager::PlaySystemSE("SE/a.wav", 3).Result();
  EXPECT_EQ(sound.CrashLog().back(), "指定したseNumは存在しません。最大2番目まで使用可能です。");
  EXPECT_EQ(c1->audioSource->clip->Name(), "a");
  auto* b0 = SoundManager::GetBattleSE(0);
  // All battle channels are busy while their play list is empty, which leads to the channel 0
  // fallback.
  for (int i = 0; i < 3; ++i) Busy(SoundManager::GetBattleSE(i));
  SoundManager::PlayBattleSE("SE/a.wav").Result();
  EXPECT_EQ(b0->audioSource->clip->Name(), "a");
}

TEST_F(SoundManagerTest, SoundEffectClipsAreCachedUncountedAndFailuresWarn) {
  sound.AddClip("SE/a.wav", 1);
  auto first = SoundManager::PreloadSE("SE/a.wav").Result();
  EXPECT_EQ(SoundManager::PreloadSE("SE/a.wav").Result(), first);
  // Two requests but one reference: the second was served from the cache.
  EXPECT_EQ(ContentSystem::ReferenceCount(first.get()), 1);
  EXPECT_EQ(AddressablesUtil::CountOf(first.get()), -1);
  EXPECT_EQ(SoundManager::PreloadSE("SE/none.wav").Result(), nullptr);
  ASSERT_FALSE(sound.CrashLog().empty());
  EXPECT_EQ(sound.CrashLog().back().rfind("PreloadSE: ", 0), 0u);
  SoundManager::PlaySystemSE("").Result();  // nothing, not even a lookup
  // The single entry is the earlier failed load, so the empty address logged nothing.
  EXPECT_EQ(sound.CrashLog().size(), 1u);
}

TEST_F(SoundManagerTest, MusicContinuesReplacesAndRestartsWithoutLeakingClips) {
  sound.AddClip("Bgm/M03.wav", 30);
  sound.AddClip("Bgm/M08.wav", 30);
  auto* bgm = SoundManager::GetBGM(0);
  // This pointer is kept so that the clip can still be asked about after the manager has released
  // it.
  auto m03 = Music("Bgm/M03.wav");
  SoundManager::PlayBGM(m03);
  EXPECT_EQ(bgm->audioSource->clip, m03);
  EXPECT_TRUE(SoundManager::RememberedClipIsOwned());

  // Next screen, same music: the new reference is given back and the music plays on.
  sound.Run(1.0);
  const float position = bgm->audioSource->time();
  // The second load raises the count to 2 and PlayBGM gives one back. The unchanged position shows
  // that playback was not restarted.
  SoundManager::PlayBGM(Music("Bgm/M03.wav"), 0, true, 0, -1, 1, 0.5f, "home");
  EXPECT_EQ(ContentSystem::ReferenceCount(m03.get()), 1);
  EXPECT_FLOAT_EQ(bgm->audioSource->time(), position);
  EXPECT_EQ(bgm->Tag(), SoundTag("home"));
  EXPECT_FLOAT_EQ(bgm->Volume(), 0.5f);

  // Other music: a 1 s fade, the old clip released at its end, the new piece on the next frame.
  auto m08 = Music("Bgm/M08.wav");
  SoundManager::PlayBGM(m08);
  EXPECT_TRUE(bgm->FadingOut);
  // At 0.9 s of the 1 s fade the old clip is still in place but almost silent; the next 0.2 s
  // carry it past the end.
  sound.Run(0.9);
  EXPECT_EQ(bgm->audioSource->clip, m03);
  EXPECT_LT(bgm->audioSource->volume, 0.1f);
  sound.Run(0.2);
  sound.Frames(1);
  EXPECT_TRUE(m03->IsDestroyed());
  EXPECT_EQ(bgm->audioSource->clip, m08);
  EXPECT_TRUE(bgm->audioSource->isPlaying());

  // Same clip with a start position: faded out and started again from the beginning.
  sound.Run(2.0);
  // A startPos of 0 rules out continuing. After the default 1 s fade, about 0.2 s of the 1.2 s are
  // left for the restarted piece, hence the limit of 0.3. The fade's callback releases one of the
  // two references.
  SoundManager::PlayBGM(Music("Bgm/M08.wav"), 0, true, 0, 0);
  sound.Run(1.2);
  EXPECT_LT(bgm->audioSource->time(), 0.3f);
  EXPECT_EQ(ContentSystem::ReferenceCount(m08.get()), 1);

  SoundManager::StopBGM(0);
  EXPECT_TRUE(m08->IsDestroyed());
  EXPECT_EQ(SoundManager::RememberedClip(), nullptr);
}

TEST_F(SoundManagerTest, MusicThatEndedByOtherMeansIsReleasedWhenReplaced) {
  sound.AddClip("Bgm/M03.wav", 30);
  sound.AddClip("Bgm/M08.wav", 30);
  auto m03 = Music("Bgm/M03.wav");
  SoundManager::PlayBGM(m03, 0, true, 0, -1, 1, 1, "ADV");
  SoundManager::StopBGMs("ADV");
  // Longer than the 0.5 s fade of StopBGMs. The music is over by then, but its clip stays held
  // until the next PlayBGM finds the channel silent.
  sound.Run(0.7);
  EXPECT_FALSE(SoundManager::GetBGM(0)->IsPlaying());
  SoundManager::PlayBGM(Music("Bgm/M08.wav"));
  EXPECT_TRUE(m03->IsDestroyed());
}

TEST_F(SoundManagerTest, TaggedMusicStopsAndMuteAllSparesStreamChannels) {
  sound.AddClip("Bgm/M03.wav", 30);
  sound.AddClip("Bgm/M08.wav", 30);
  SoundManager::PlayBGM(Music("Bgm/M03.wav"), 0, true, 0, -1, 1, 1, "ADV");
  SoundManager::PlayBGM(Music("Bgm/M08.wav"), 1, true, 0, -1, 1, 1, "home");
  SoundManager::StopBGMs("ADV");
  sound.Run(0.7);
  EXPECT_FALSE(SoundManager::GetBGM(0)->IsPlaying());
  EXPECT_TRUE(SoundManager::GetBGM(1)->IsPlaying());
  EXPECT_EQ(SoundManager::GetBGMs("home"), std::vector<BGMController*>{SoundManager::GetBGM(1)});

  // A value other than 0 shows that MuteAll left the stream group alone.
  SoundManager::SetStreamSEVolume(0.7f);
  SoundManager::MuteAll();
  EXPECT_FLOAT_EQ(SoundManager::GetStreamSE(0)->Volume, 0.7f);
  EXPECT_EQ(SoundManager::GetVoice(0)->Volume, 0);
  EXPECT_EQ(SoundManager::GetBGM(1)->audioSource->volume, 0);
}

TEST_F(SoundManagerTest, ScreenChangeFadesOnlyFlaggedSoundChannels) {
  sound.AddClip("Bgm/M03.wav", 30);
  auto* flagged = SoundManager::GetVoice(0);
  auto* kept = SoundManager::GetVoice(1);
  flagged->isStopWhenSceneChanges = true;
  Busy(flagged);
  Busy(kept);
  SoundManager::PlayBGM(Music("Bgm/M03.wav"));
  Services().SoundSceneChange();
  // 0.2 s lies inside the 0.25 s fade, and the further 0.15 s go beyond it.
  sound.Run(0.2);
  EXPECT_TRUE(flagged->isPlaying());
  sound.Run(0.15);
  EXPECT_FALSE(flagged->isPlaying());
  EXPECT_TRUE(kept->isPlaying());
  EXPECT_TRUE(SoundManager::GetBGM(0)->audioSource->isPlaying());
}

TEST_F(SoundManagerTest, VoicesLowerTheMusicWhileTheySpeak) {
  engine::platform::ScopedDataRoot root;
  auto* node = engine::Node::Create("Settings");
  // The node stays inactive until BGMAutoAdjust is set, so it becomes active with the option
  // already on.
  node->SetActive(false);
  auto* settings = node->AddComponent<UserSettingsManager>();
  settings->BGMAutoAdjust = true;
  node->SetActive(true);
  sound.AddClip("Bgm/M03.wav", 30);
  auto* bgm = SoundManager::GetBGM(0);
  SoundManager::PlayBGM(Music("Bgm/M03.wav"));
  EXPECT_FLOAT_EQ(bgm->audioSource->volume, 0.4f);

  // The voice lasts 0.5 s. After 0.2 s the 0.1 s lowering is finished, giving half of 0.4. At 0.7
  // s the voice has ended and the flag is cleared, and 0.3 s more cover the 0.2 s rise.
  SoundManager::GetVoice(0)->Play(std::make_shared<AudioClip>(0.5f), 1.0f, 1, 0, {});
  sound.Run(0.2);
  EXPECT_TRUE(sound.manager->BGMAdjustFlag);
  EXPECT_FLOAT_EQ(bgm->audioSource->volume, 0.2f);
  sound.Run(0.5);
  EXPECT_FALSE(sound.manager->BGMAdjustFlag);
  sound.Run(0.3);
  EXPECT_FLOAT_EQ(bgm->audioSource->volume, 0.4f);
}

TEST_F(SoundManagerTest, PlayVoicesStartsOneFilePerChannel) {
  sound.AddClip("v1", 1);
  sound.AddClip("v2", 1);
  SoundManager::PlayVoices({"v1", "v2"}, "scene").Result();
  EXPECT_TRUE(SoundManager::IsPlayingVoice("scene"));
  EXPECT_FALSE(SoundManager::IsPlayingVoice("other"));
  EXPECT_EQ(SoundManager::GetVoice(1)->audioSource->clip->Name(), "v2");
  // Four files are more than there are voice channels. The loop ends at the first missing channel,
  // so only one warning is logged.
  SoundManager::PlayVoices({"v1", "v2", "v1", "v2"}).Result();
  EXPECT_EQ(sound.CrashLog().size(), 1u);
}

}  // namespace
}  // namespace core
