/*
 * Checks the time and movie-mode conversions as plain tables, then runs short story scripts
 * against the sound commands and looks at the channels, the recorded video calls and the crash
 * log. In the scripts lflg is replaced by a probe that logs its text, so the log shows how far the
 * story has got and thus which commands waited. A probe line with hold stops the story there, and
 * a test can then change the run mode before letting it go on. The frame counts fit about 60
 * frames to a second.
 */
#include "scenes/story/commands/sound_commands.h"

#include <gtest/gtest.h>

#include "framework/sound_test_support.h"
#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using core::SoundManager;
using manager::SaveManager;
using manager::testing::Probe;

// Text without a full three-part run gives no value, an empty string included, while a missing
// string gives -1, so callers can tell the two apart.
TEST(TimeStringTest, ConvertsBothWays) {
  struct Case {
    std::optional<std::string> text;
    std::optional<float> seconds;
  };
  // "1-30-500" is 1 × 60 + 30 + 0.5 = 90.5. The fractions used are halves and quarters, which a
  // float holds exactly, so exact comparison works.
  for (const Case& c : std::vector<Case>{{std::nullopt, -1.0f},
                                         {"1-30-500", 90.5f},
                                         {"0-0-0", 0.0f},
                                         {"at 2-05-250 and 9-9-9", 125.25f},
                                         {"1-2", std::nullopt},
                                         {"a-b-c", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(Bgm::ConvertTimeStringToSeconds(c.text), c.seconds) << c.text.value_or("null");
  }
  // Minutes are not carried into hours: 3600 seconds comes out as "60-0-0".
  for (auto [seconds, text] : std::vector<std::pair<float, const char*>>{
           {90.5f, "1-30-500"}, {0.0f, "0-0-0"}, {59.25f, "0-59-250"}, {3600.0f, "60-0-0"}}) {
    EXPECT_EQ(Bgm::ConvertSecondsToTimeString(seconds), text) << seconds;
  }
}

// Having seen the movie matters in modes 2 and 3: mode 2 goes from no stopping tap to one, mode 3
// from two taps to one. Modes on either side of the range, -1 and 5, give no settings.
TEST(MovieModeTest, TapsAndFastForwardByMode) {
  struct Case {
    int mode;
    bool seen;
    std::optional<MoviePlay> play;
  };
  for (const Case& c : std::vector<Case>{{0, false, MoviePlay{0, false}},
                                         {1, false, MoviePlay{1, false}},
                                         {2, false, MoviePlay{0, false}},
                                         {2, true, MoviePlay{1, false}},
                                         {3, false, MoviePlay{2, false}},
                                         {3, true, MoviePlay{1, false}},
                                         {4, true, MoviePlay{0, true}},
                                         {5, false, std::nullopt},
                                         {-1, false, std::nullopt}}) {
    EXPECT_EQ(MovieMode(c.mode, c.seen), c.play) << c.mode << " " << c.seen;
  }
}

// The sound member is built before the constructor's body runs, so the channels exist by the time
// the clips are added. The clip lengths matter, because the tests count frames against them.
class SoundCommandsTest : public manager::testing::StoryFixture {
 protected:
  SoundCommandsTest() {
    TestCommandClasses() = {{{"lflg"}, [] { return std::make_unique<Probe>(); }}};
    AddClip("Adv/Bgm/M01.wav", 30);
    AddClip("Adv/Bgm/M02.wav", 30);
    AddClip("Adv/Se/hit.wav", 0.5f);
    AddClip("Adv/Se/rain.wav", 10);
    AddClip("Adv/Voice/v01.wav", 2);
    AddClip("Adv/Voice/v02.wav", 3);
  }
  static core::SoundController* Voice(int i) { return SoundManager::GetVoice(i); }

  kavro::testing::SoundChannels sound{8};
};

// A fade-out holds the story until it ends, whereas starting and stopping music do not. The fade
// takes 1 s, so b is missing after 40 frames and present after 80, and c follows in the same
// stretch.
TEST_F(SoundCommandsTest, BgmPlaysTaggedAndFadesOutInItsTime) {
  Start("bgm M01 VOL:50\nlflg a\nbgm fadeout TIME:1000\nlflg b\nbgm M02\nbgm stop\nlflg c\n");
  core::BGMController* bgm = SoundManager::GetBGM(0);
  ASSERT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
  EXPECT_EQ(bgm->GetBGMState().FileName, "M01");
  EXPECT_EQ(bgm->Tag(), core::SoundTag("ADV"));
  EXPECT_FLOAT_EQ(bgm->GetBGMState().volumeRatio, 0.5f);
  Frames(40);
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(40);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg a", "lflg b", "lflg c"}));
  EXPECT_FALSE(bgm->IsPlaying());
}

TEST_F(SoundCommandsTest, UserSkipFadesMusicAndStreamsInAQuarter) {
  Start("lflg hold\nbgm M01\nstreamse rain\nbgm fadeout TIME:2000\nlflg a\nstreamse fadeout TIME:2000\nlflg b\n");
  // The skip is set while the story is held, so the lines after the hold all run with it.
  manager->Skip = 1;
  Probe::Held()();
  Frames(20);
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(20);  // 0.5 s: a quarter of each fade
  EXPECT_EQ(Probe::Log().size(), 2u);
  // The stream fade starts only when the music fade is over, about 30 frames in, and needs another
  // 30, so it has ended by frame 75.
  Frames(35);
  EXPECT_EQ(Probe::Log().size(), 3u);
  EXPECT_FALSE(SoundManager::GetStreamSE(0)->isPlaying());
}

TEST_F(SoundCommandsTest, RestoreAndLinesBeforeTheResumeTargetStartNoSound) {
  Start("lflg hold\nbgm M01\nse hit\nstreamse rain\nmovie opening 1\nvoice v01\n");
  // A skip of 0 is the restore mode, as opposed to a skip by the user, which is above 0.
  Resume(0);
  EXPECT_EQ(Probe::Log().size(), 1u);
  EXPECT_FALSE(SoundManager::GetBGM(0)->IsPlaying());
  EXPECT_FALSE(SoundManager::GetADVSE(0)->isPlaying());
  EXPECT_FALSE(SoundManager::GetStreamSE(0)->isPlaying());
  EXPECT_FALSE(Voice(0)->isPlaying());
  EXPECT_TRUE(rec.CallsStartingWith("video.").empty());
  // The voice file is still recorded for the message that follows it.
  EXPECT_EQ(manager->CurrentVoiceFileName, std::vector<std::string>{"v01"});
}

TEST_F(SoundCommandsTest, BeforeTheResumeTargetMusicMoviesAndVoicesDoNothing) {
  Start("lflg hold\nbgm M01\nmovie opening 1\nvoice v01\nse hit\nlflg end hold\n");
  // This puts the resume target past the end of the short script, so the lines that follow the
  // hold count as coming before it, though nothing is being skipped.
  manager->LoadEnd = 1000;
  Resume(-1);
  EXPECT_EQ(Probe::Log().size(), 2u);
  EXPECT_FALSE(SoundManager::GetBGM(0)->IsPlaying());
  EXPECT_FALSE(Voice(0)->isPlaying());
  EXPECT_TRUE(rec.CallsStartingWith("video.").empty());
  // Sound effects are the exception here: they still start before the target.
  EXPECT_TRUE(SoundManager::GetADVSE(0)->isPlaying());
}

TEST_F(SoundCommandsTest, BgmStartWithoutTimeIsReportedThenPlaysFromThere) {
  std::vector<std::string> reports;
  // The error handler is installed through the setup callback because the first line already
  // reports. It returns a finished task, so the story is not held up by the report.
  Start("bgm M01 START:0-10-500\nlflg hold\nbgm M02 START:later\nlflg b\n", [&] {
    manager->OnError = [&reports](std::string title, std::string detail) -> engine::Task<void> {
      reports.push_back(title + "|" + detail);
      return engine::CompletedTask();
    };
  });
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0],
            "BGMの開始位置が指定されていますが、フェードイン時間が指定されていません。|FileName: M01\nTIME: 0");
  EXPECT_EQ(SoundManager::GetBGM(0)->GetBGMState().FileName, "M01");
  // 0-10-500 is 0 × 60 + 10 + 0.5 = 10.5 seconds.
  EXPECT_FLOAT_EQ(SoundManager::GetBGM(0)->GetBGMState().StartPos, 10.5f);
  // A START that is not a time plays as if there were none.
  Probe::Held()();
  Frames(3);
  // The report depends on START being given without a TIME, not on START being readable, so
  // "later" is reported as well.
  EXPECT_EQ(reports.size(), 2u);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg hold", "lflg b"}));
  EXPECT_EQ(SoundManager::GetBGM(0)->GetBGMState().FileName, "M02");
}

// The wait lasts 3 × 0.5 + 2 × 0.1 = 1.7 s, about 102 frames, even while skipping. That is why a
// is still missing after 60 frames and there after 120. The number after se picks the channel, so
// se2 is looked up as channel 2.
TEST_F(SoundCommandsTest, SoundEffectsRepeatAndWaitUnshortenedBySkip) {
  Start("lflg hold\nse hit REPEAT:3 DELAY:100\nse wait\nlflg a\nse2 rain\nse2 fadeout TIME:1000\nlflg b\n");
  Resume(5);
  core::SoundController* se = SoundManager::GetADVSE(0);
  EXPECT_TRUE(se->isPlaying());
  EXPECT_EQ(se->Tag, core::SoundTag("ADV"));
  Frames(60);  // 3 × 0.5 s plays with 0.1 s pauses
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(60);
  ASSERT_EQ(Probe::Log().size(), 3u);  // a skipping fade-out is at once
  EXPECT_FALSE(SoundManager::GetADVSE(2)->isPlaying());
}

// The leading dot lets the story go on while the command is still at work: the probe is reached at
// once with the rain still sounding, and the fade ends by itself after 1 s.
TEST_F(SoundCommandsTest, AnAsynchronousStreamFadeGoesOnAtOnce) {
  Start("streamse rain VOL:80\n.streamse fadeout TIME:1000\nlflg a hold\n");
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a hold"});
  EXPECT_TRUE(SoundManager::GetStreamSE(0)->isPlaying());
  Frames(70);
  EXPECT_FALSE(SoundManager::GetStreamSE(0)->isPlaying());
}

// A planned voice does not sound by itself but waits for the next voice command, which starts
// both. When that command is skipped, the planned channel is stopped and its file name emptied.
TEST_F(SoundCommandsTest, VoicesStartWithPlannedOnesOrStopThemWhenSkipping) {
  Start("@PlanToPlayVoice 1 v02\nvoice v01\nlflg hold\n@PlanToPlayVoice 1 v02\nvoice v01\nlflg a\n");
  EXPECT_TRUE(Voice(0)->isPlaying());
  EXPECT_TRUE(Voice(1)->isPlaying());
  EXPECT_EQ(Voice(1)->GetSoundState().FileName, "v02");
  // With both stopped first, a channel found playing after the resume could only have been started
  // by the skipped lines.
  Voice(0)->Stop();
  Voice(1)->Stop();
  Resume(3);
  EXPECT_FALSE(Voice(0)->isPlaying());
  EXPECT_FALSE(Voice(1)->isPlaying());
  EXPECT_TRUE(Voice(1)->GetSoundState().FileName.empty());
}

// The first wait ends with the 2 s clip, after about 120 frames. The second is cut short: the tap
// stops the 3 s clip and the story goes on without another frame.
TEST_F(SoundCommandsTest, VoiceWaitEndsWithTheVoiceOrATapThatStopsIt) {
  Start("voice v01\nvoice wait\nlflg a\nvoice1 v02\nvoice1 wait\nlflg b\n");
  Frames(60);
  EXPECT_EQ(Probe::Log().size(), 0u);
  Frames(70);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
  EXPECT_TRUE(Voice(1)->isPlaying());
  Tap();
  EXPECT_FALSE(Voice(1)->isPlaying());
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg a", "lflg b"}));
}

// A slot without a channel must not block the story: voice9 is written to the crash log by both
// fadeout and wait, and the next line runs.
TEST_F(SoundCommandsTest, VoiceFadeAndStopAndOutOfRangeSlots) {
  Start("voice v01\nvoice fadeout TIME:500\nlflg a\nvoice9 fadeout\nvoice9 wait\nvoice1 v02\nvoice1 stop\nlflg b\n");
  EXPECT_TRUE(Probe::Log().empty());
  Frames(40);
  EXPECT_FALSE(Voice(0)->isPlaying());
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg a", "lflg b"}));
  EXPECT_FALSE(Voice(1)->isPlaying());
  EXPECT_TRUE(CrashLogHas("voice fadeout on a channel that does not exist: 9"));
  EXPECT_TRUE(CrashLogHas("voice wait on a channel that does not exist: 9"));
}

TEST_F(SoundCommandsTest, AVoicedLineIsPacedByItsVoice) {
  // The literal is split before Aya because a hex escape takes in every hex digit that follows it,
  // and A is one. Auto mode makes the story leave the message without a tap.
  Start("@SetVoiceAfterWaitTime 500\nvoice v01\n\xE3\x80\x90" "Aya\xE3\x80\x91\xEF\xBC\x9A" "hi\nlflg a\n",
        [this] { manager->AutoMode = true; });
  ASSERT_EQ(rec.CallsStartingWith("window.SetMessage").size(), 1u);
  EXPECT_EQ(rec.CallsStartingWith("window.SetMessage")[0], "window.SetMessage(Aya, hi, false, false, true, null, 2)");
  ASSERT_EQ(manager->Log.size(), 1u);
  EXPECT_EQ(manager->Log[0]->VoiceFileName, std::vector<std::string>{"v01"});
  // The pause ends at about frame 150 (2.5 s), so 140 frames are too few and 170 are enough.
  Frames(140);  // the voice lasts 2 s, then 0.5 s more
  EXPECT_TRUE(Probe::Log().empty());
  Frames(30);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
}

// The folder and extension are dropped from the name, so both spellings count as one movie in the
// list of those seen. Its first showing in mode 3 needs two taps, the second only one. A movie
// without a mode or with mode 9 is not played, yet the story goes on.
TEST_F(SoundCommandsTest, MovieNeedsTwoTapsUntilWatchedAndFadesTheMusic) {
  Start("bgm M01\nmovie Movie/opening.mp4 3 VOL:50\nlflg a\nmovie opening 3\nlflg b\nmovie opening\nmovie x 9\nlflg c\n");
  EXPECT_EQ(rec.CallsStartingWith("video.Play"), std::vector<std::string>{"video.Play(opening, 2, false, 0.5)"});
  Frames(40);
  EXPECT_FALSE(SoundManager::GetBGM(0)->IsPlaying());
  EXPECT_TRUE(Probe::Log().empty());
  rec.EndMovie();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
  EXPECT_EQ(*SaveManager::GlobalData()->AlreadySawMovieList, std::vector<std::string>{"opening"});
  EXPECT_EQ(rec.CallsStartingWith("video.Play").back(), "video.Play(opening, 1, false, 1)");
  rec.EndMovie();
  Frames(4);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg a", "lflg b", "lflg c"}));
  EXPECT_EQ(rec.CallsStartingWith("video.Play").size(), 2u);
  EXPECT_TRUE(CrashLogHas("movie needs a MODE from 0 to 4"));
}

// Without arguments the command pauses channel 0. Resuming takes an explicit false, which is the
// second argument, so the channel has to be given too.
TEST_F(SoundCommandsTest, SuspendBgmPausesAndResumes) {
  Start("bgm M01\n@SuspendBGM\nlflg hold\n@SuspendBGM 0 false\nlflg b\n");
  EXPECT_TRUE(SoundManager::GetBGM(0)->GetBGMState().IsPause);
  Probe::Held()();
  Frames(2);
  EXPECT_FALSE(SoundManager::GetBGM(0)->GetBGMState().IsPause);
}

}  // namespace
}  // namespace adv::commands
