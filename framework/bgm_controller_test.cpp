#include "framework/bgm_controller.h"

#include <gtest/gtest.h>

#include "framework/sound_test_support.h"

namespace core {
namespace {

using engine::content::ContentSystem;
using engine::media::AudioClip;

class BGMControllerTest : public ::testing::Test {
 protected:
  // Declared before bgm, because members are initialized in this order and the channel is looked
  // up once the fixture exists.
  kavro::testing::SoundFixture sound;
  BGMController* bgm = SoundManager::GetBGM(0);
};

TEST_F(BGMControllerTest, APieceRequestedDuringAFadeOutStartsAfterItWithItsOwnFadeIn) {
  sound.AddClip("Bgm/M01.wav", 30);
  sound.AddClip("Bgm/M02.wav", 30);
  bgm->Play(std::string("M01"), true, 0.005f, 0, 1, {});
  EXPECT_FLOAT_EQ(bgm->audioSource->volume, 1);  // a fade-in below 0.01 s starts at full volume
  auto m01 = bgm->LoadedClip();
  ASSERT_TRUE(m01);

  // The callbacks add 1 and 10, so the total tells which have run: 10 after the refused second
  // request, 11 once the first fade ends.
  int calls = 0;
  auto fade = bgm->Fadeout(0.5f, [&] { ++calls; });
  auto again = bgm->Fadeout(0.5f, [&] { calls += 10; });
  EXPECT_TRUE(again.IsCompleted());
  EXPECT_EQ(calls, 10);
  bgm->Play(std::string("M02"), true, 1.0f, 2.0f, 1, {});
  EXPECT_EQ(bgm->audioSource->clip, m01);
  sound.Run(0.6);
  EXPECT_TRUE(fade.IsCompleted());
  EXPECT_EQ(calls, 11);
  // One more frame gives Update the chance to start the waiting piece.
  sound.Frames(1);
  EXPECT_NE(bgm->audioSource->clip, m01);
  EXPECT_TRUE(m01->IsDestroyed());  // the channel's own clip goes when the next piece starts
  EXPECT_NEAR(bgm->audioSource->time(), 2.0f, 0.1f);
  // The one-second fade-in has only just begun, so the volume is still near 0.
  EXPECT_LT(bgm->audioSource->volume, 0.2f);
  sound.Run(1.1);
  EXPECT_FLOAT_EQ(bgm->audioSource->volume, 1);

  // The file that is already current changes nothing, not even the ratio.
  bgm->Play(std::string("M02"), true, 0, 0, 0.3f, {});
  EXPECT_FLOAT_EQ(bgm->Volume(), 1);
  bgm->Stop();
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
}

TEST_F(BGMControllerTest, WhileTheStorySkipsTheFadeCallbackRunsAtOnceAndOnlyOnce) {
  kavro::testing::StoryStandIn story;
  // 0 is the lowest state that counts as skipping.
  story.skip = 0;
  ScopedFrameworkServices services(&story);
  bgm->Play(std::make_shared<AudioClip>(10.0f), true, 0, 0, 1, {}, "x");
  int calls = 0;
  auto fade = bgm->Fadeout(0.3f, [&] { ++calls; });
  EXPECT_EQ(calls, 1);
  // Runs past the 0.3 s fade to show that its end does not call back a second time.
  sound.Run(0.5);
  EXPECT_TRUE(fade.IsCompleted());
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(bgm->IsPlaying());
}

TEST_F(BGMControllerTest, StartBeyondTheClipIsReportedAndPlaysNothing) {
  sound.AddClip("Bgm/Short.wav", 1);
  std::string reported;
  kavro::testing::StoryStandIn story;
  story.onError = [&](const std::string& message, const std::string& detail) { reported = message + "|" + detail; };
  story.timeText = [](float s) { return std::to_string(static_cast<int>(s)); };
  ScopedFrameworkServices services(&story);
  bgm->Play(std::string("Short"), true, 0, 5, 1, {});
  EXPECT_EQ(reported, "BGMの再生開始位置がBGMの長さを超えています。|FileName: Short\n開始位置:  <color=#FFFF00>5</color>\nBGMの長さ: 1");
  EXPECT_FALSE(bgm->audioSource->isPlaying());
  // The rejected clip was loaded by the channel, so it must have been released.
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
}

TEST_F(BGMControllerTest, BacklogStateRestoresPausedMusicWithoutKeepingThePreload) {
  sound.AddClip("Bgm/M05.wav", 30);
  auto state = std::make_shared<BGMController::BGMState>();
  state->FileName = "M05";
  state->IsPause = true;
  state->StartPos = 3;
  bgm->LoadSoundState(state, "ADV").Result();
  EXPECT_EQ(bgm->BgmState, state);
  EXPECT_FALSE(bgm->audioSource->isPlaying());
  EXPECT_TRUE(bgm->audioSource->IsPaused());
  EXPECT_FLOAT_EQ(bgm->audioSource->time(), 3);
  // One reference is left, the channel's own; the preload's has been given back.
  EXPECT_EQ(ContentSystem::ReferenceCount(bgm->LoadedClip().get()), 1);
  EXPECT_EQ(bgm->GetBGMState().AudioClip, nullptr);
  // Restoring an empty state stops the channel, which releases that last reference.
  bgm->LoadSoundState(std::make_shared<BGMController::BGMState>(), {}).Result();
  EXPECT_EQ(ContentSystem::LoadedCount(), 0);
}

}  // namespace
}  // namespace core
