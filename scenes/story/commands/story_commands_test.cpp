// One story that uses every keyword of the command table runs to its end on the frame loop,
// answered only by taps, a choice and the end of its movie.
#include <gtest/gtest.h>

#include <set>

#include "framework/sound_test_support.h"
#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

// The script must name every keyword of the command table, so a new keyword needs a line here. The
// flags show its path: the jump to Next passes over the else branch, so flag 9 stays 0, and the
// called script sets flag 5.
const char* const kStory = R"(!import common
title Dawn Prologue Main
@SetMessageMode 1
@SetTextSpeed 60 40
@SetTextWaitTime 100 100 100 100 100
@SetTextCharWaitTime 10
@ShowCharacterName
@HideCharacterName
@UsingEnglishName Aya Aya
@RegisterKanaTemporarily 空 そら 0
@EnableWindow 100
@DisableWindowEx 100
@EnableWindowEx
@DisableWindow
lflg[1] = 1
lwrk[2] = 5
gflg[3] = 1
gwrk[4] = 7
if lflg[1] == 1
jump Next
else
lflg[9] = 1
endif
Next:
call sub
scene room
bustshot1 face X:100
sprite0 pic
.bustshot1 <100
execute
bg hall TIME:0
bgm M01
se hit
streamse rain
@PlanToPlayVoice 1 v02
voice v01
【Aya】：空を見て。
【Aya】：きれい。
@SetBGMVolume 0 10 20 30 40 50
@SetVoiceVolume 0 20 40 60 80 100
@SuspendBGM 0 true
@SuspendBGM 0 false
@SetVoiceAfterWaitTime 100
@SetVoiceLinkRatio 0.5
movie opening 1
wait 100
pause
autoclickwait 100
cancelskipping
disableinput
enableinput
@DisableMouseCursor
@EnableMouseCursor
@InitializeSelectedItem
SetTutorialMask X:0 Y:0 WIDTH:300 HEIGHT:300
SetTutorialMask hide
ChangeFieldCamera front
SkipDialog
@DrawSprite 2 tree
@DrawSpriteEx 3 tree 0
@FadeSprite 2
@AnimateSprite 4 sheet 4 100 OX:0 OY:0
@FloatBustshot 1 10 2 1 0
@StopBustshotFloating 1
@RegisterRouteInfo 10 10
@StartMovementOfBSByRouteInfo 1 1
@StopMovement 1
@ScrollSpriteContinuously 4
@PreloadBitmap pic
film 1
flash
@Blackout
@WhiteoutBySA
@FadeFilm
quake
quakeex stop
zoom HEIGHT:360
zoom cancel
telop Caption
telop erase
select Yes No
endreplay ending
battle
)";

class StoryCommandsTest : public manager::testing::StoryFixture {
 protected:
  StoryCommandsTest() {
    // Here lflg has to be the real command, since the test reads the flags at the end. Probes put
    // in this shared list by another fixture would get in the way.
    TestCommandClasses().clear();
    AddClip("Adv/Bgm/M01.wav", 30);
    AddClip("Adv/Se/hit.wav", 0.5f);
    AddClip("Adv/Se/rain.wav", 10);
    AddClip("Adv/Voice/v01.wav", 1);
    AddClip("Adv/Voice/v02.wav", 1);
  }

  kavro::testing::SoundChannels sound{8};
};

// Two checks in one: the script is parsed alone to compare its keywords with the table, then
// played to its end.
TEST_F(StoryCommandsTest, AStoryWithEveryKeywordRunsToItsEnd) {
  // The story names every keyword of the table.
  std::set<std::string> used;
  ScriptParser parser;
  parser.Load(kStory, "s", 0);
  while (auto command = parser.Next()) used.insert(command->action);
  // The story text itself has no return, so the keyword is added by hand. The called script below
  // does run it.
  used.insert("return");  // in the called script
  for (const auto& c : CommandClasses()) {
    for (const auto& keyword : c.keywords) EXPECT_TRUE(used.contains(keyword)) << keyword;
  }

  AddScript("s", kStory);
  AddScript("sub", "lflg[5] = 1\nreturn\n");
  bool exited = false;
  core::AdvStartFields::Get().StartScript = "s";
  // The handler writes to a local variable by reference, so the frame loop below can stop as soon
  // as the story leaves.
  core::AdvStartFields::Get().OnExit = [&exited]() -> engine::Task<void> {
    exited = true;
    return engine::CompletedTask();
  };
  Create();
  // The limit of 3000 frames turns a story that hangs into a failed check instead of an endless
  // test. Choices are answered with the first entry, and a tap comes only on every tenth frame, so
  // timed commands also get frames without one.
  for (int frame = 0; frame < 3000 && !exited; ++frame) {
    Frames(1);
    if (!rec.choices.empty()) manager->ChoiseSelect(0);
    rec.EndMovie();
    if (frame % 10 == 0) Tap();
  }
  EXPECT_TRUE(exited);
  EXPECT_EQ(manager->globals.lflg.Get(5), 1);
  EXPECT_EQ(manager->globals.lflg.Get(9), 0);
  EXPECT_EQ(manager->Log.size(), 3u);  // two lines and the choice
  EXPECT_TRUE(rec.Called("video.Play(opening, 1, false, 1)"));
  EXPECT_TRUE(rec.Called("telop.Show(Caption, 0, 0.0005)"));
  EXPECT_TRUE(rec.Called("bustshots.Execute(1)"));
}


class RunModeTest : public manager::testing::StoryFixture {
 protected:
  RunModeTest() { TestCommandClasses() = {{{"lflg"}, [] { return std::make_unique<manager::testing::Probe>(); }}}; }
};

// Runs the same eight commands in each mode and compares the duration that reaches the
// presentation. A user skip zeroes all the TIME values. A restore does so too, except for zoom,
// and before the target only the background loses its duration. Flash and quake give the same
// values in every mode.
TEST_F(RunModeTest, DurationsFollowTheRunMode) {
  const std::string lines =
      "bustshot1 a TIME:1000\nbg room TIME:1000\nfilm 1 TIME:1000\nzoom TIME:1000\n"
      "telop x CLICKWAIT:false TIME:1000\n@FadeSprite 0 TIME:1000\nflash INT:20\nquake TIME:1000\n";
  struct Case {
    const char* mode;
    int skip;
    bool beforeTarget;
    std::vector<std::string> want;
  };
  // Each fragment belongs to the prefix at the same index below, and both follow the order of the
  // script lines, so a new command has to be added in all three places.
  const std::vector<Case> cases = {
      {"normal", -1, false, {"1s", "room, , 1,", "1 1), 1, 0)", ", 1, ease", "x, 0, 1)", "1s", "0.2", "0.1"}},
      {"user skip", 2, false, {"0s", "room, , 0,", "1 1), 0, 0)", ", 0, ease", "x, 0, 0)", "0s", "0.2", "0.1"}},
      {"restore", 0, false, {"0s", "room, , 0,", "1 1), 0, 0)", ", 1, ease", "x, 0, 0)", "0s", "0.2", "0.1"}},
      {"before the target", -1, true, {"1s", "room, , 0,", "1 1), 1, 0)", ", 1, ease", "x, 0, 1)", "1s", "0.2", "0.1"}},
  };
  const std::vector<std::string> prefixes = {"bust1.Show",   "background.Show", "film.SetFilm", "zoom.Zoom",
                                             "telop.Show",   "sprite0.Erase",   "film.Flash",   "background.Quake"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The recorder and the probe log outlive a single run, so they are emptied here. Otherwise the
    // counts of one call and two probes would fail from the second mode on.
    rec.ClearCalls();
    rec.slots.clear();
    manager::testing::Probe::Log().clear();
    // The first hold gives time to set the mode before the commands run, and the last one keeps
    // the story from ending before the calls are read.
    AddScript("s", "lflg hold\n" + lines + "lflg end hold\n");
    core::AdvStartFields::Get().StartScript = "s";
    manager::ADVManager::SetCurrentSaveData(nullptr);  // each run starts afresh
    Create();
    Frames(3);
    if (c.beforeTarget) manager->LoadEnd = 1000;
    Resume(c.skip);
    for (size_t i = 0; i < prefixes.size(); ++i) {
      const auto calls = rec.CallsStartingWith(prefixes[i]);
      // This must end the test on a mismatch, because the next line reads the first call.
      ASSERT_EQ(calls.size(), 1u) << prefixes[i];
      EXPECT_NE(calls[0].find(c.want[i]), std::string::npos) << calls[0] << " wants " << c.want[i];
    }
    // Both probes logged means that the run passed all eight commands within the resume, with no
    // frames in between.
    EXPECT_EQ(manager::testing::Probe::Log().size(), 2u);
    // The old story is destroyed at once, so that it is gone before the next mode creates its own.
    engine::Object::DestroyImmediate(root);
    root = nullptr;
  }
}

}  // namespace
}  // namespace adv::commands
