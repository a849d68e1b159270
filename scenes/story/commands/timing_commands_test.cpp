/*
 * Checks the timing commands and the message text helpers. The plain tests run tables of inputs
 * through conversion functions, while the fixture tests play small scripts, step frames, tap, and
 * read what the probe logged. The `bgm` lines are markers of how far a script got. A leading `bgm
 * hold` stops the script until the test runs Held(), so the skip value can be set before the next
 * command starts.
 */
#include "scenes/story/commands/timing_commands.h"

#include <gtest/gtest.h>

#include "scenes/story/commands/message_markup.h"
#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::testing::Probe;

// The negative case shows the truncation: 2 * -100 / 3 is -66, where rounding down would give -67.
TEST(TutorialMaskRectTest, ConvertsToTheOverlayLayoutTruncatingTowardZero) {
  struct Case {
    int x, y, w, h;
    MaskRect want;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 1920, 1080, {0, 0, 1280, 720}},
                                         {100, 50, 300, 200, {66, 554, 200, 133}},
                                         {-100, 10, 1, 1, {-66, 714, 0, 0}},
                                         {0, -10, 3, 3, {0, 724, 2, 2}}}) {
    EXPECT_EQ(TutorialMaskRect(c.x, c.y, c.w, c.h), c.want) << c.x << "," << c.y;
  }
}

// One kanji gives 2 and two with a full stop give 3, so the weights are summed before rounding;
// rounding each character first would give at least 4.
TEST(MessageTextTest, LengthWeighsUtf16UnitsAndRoundsUp) {
  struct Case {
    const char* text;
    int length;
  };
  for (const Case& c : std::vector<Case>{{"漢字。", 3},
                                         {"ab、c", 4},
                                         {"", 0},
                                         {"漢", 2},
                                         {"あア・ｱ", 4},
                                         {"。。", 1},
                                         {"Ａｚ０9—…", 6},
                                         {"a b!?「」", 2},
                                         {"\xF0\x9F\x98\x80", 0}}) {
    EXPECT_EQ(GetMessageLength(c.text), c.length) << c.text;
  }
}

// A plain space becomes a full-width one, but the space inside `<T 0>` leaves nothing behind
// because the whole tag is dropped.
TEST(MessageTextTest, MarkupIsRewrittenInOrder) {
  EXPECT_EQ(RewriteMessageMarkup("a b\\nc<T 0><cff0000>red</c><s20>big</s>"),
            "a\u3000b\nc<color=#ff0000>red</color><size=20>big</size>");
}

// A final full stop sets continueText alone, `&` sets both flags, and text without a mark, even
// empty text, sets clickWait alone. The mark itself is cut off.
TEST(MessageTextTest, LineEndMarks) {
  struct Case {
    const char* text;
    const char* rest;
    bool continueText, clickWait;
  };
  for (const Case& c : std::vector<Case>{
           {"abc.", "abc", true, false}, {"abc&", "abc", true, true}, {"abc", "abc", false, true}, {"", "", false, true}}) {
    const LineEnd end = SplitLineEnd(c.text);
    EXPECT_EQ(end.text, c.rest);
    EXPECT_EQ(end.continueText, c.continueText) << c.text;
    EXPECT_EQ(end.clickWait, c.clickWait) << c.text;
  }
}

class TimingCommandsTest : public manager::testing::StoryFixture {
};

TEST_F(TimingCommandsTest, WaitEndsOnItsTimeOrATap) {
  AddScript("s", "wait 500\nbgm a\nwait 5000\nbgm b\nwait -1\nbgm c\n");
  Play("s");
  EXPECT_TRUE(Probe::Log().empty());
  Frames(30);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm a"});
  Tap();
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm a", "bgm b"}));
  // These frames also outlast the 5000 ms timer left over from the tapped wait, which must not
  // move the story on a second time.
  Frames(600);
  EXPECT_EQ(Probe::Log().size(), 2u);  // a negative time never runs out
  Tap();
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm a", "bgm b", "bgm c"}));
}

TEST_F(TimingCommandsTest, WaitWithoutTapsIgnoresThemAndANegativeOneIsReported) {
  AddScript("s", "wait 300 FALSE\nbgm a\nwait -1 FALSE\nbgm b\n");
  Play("s");
  Tap();
  EXPECT_TRUE(Probe::Log().empty());
  // Long enough for the 300 ms wait; the negative one after it is reported and passed at once, so
  // both markers appear.
  Frames(20);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm a", "bgm b"}));
  EXPECT_TRUE(CrashLogHas("wait with a negative TIME"));
}

TEST_F(TimingCommandsTest, WaitWhileSkippingTakesSkipFramesAndPauseStillWaits) {
  AddScript("s", "bgm hold\nwait 5000\nbgm a\npause\nbgm b\n");
  Play("s");
  manager->Skip = 6;
  Probe::Held()();
  // A skip of 6 turns the 5000 ms into about 100 ms: four frames are too few, ten are enough.
  Frames(4);
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(6);
  EXPECT_EQ(Probe::Log().size(), 2u);
  Frames(60);
  EXPECT_EQ(Probe::Log().size(), 2u);  // a pause is not shortened
  Tap();
  EXPECT_EQ(Probe::Log().back().text, "bgm b");
}

TEST_F(TimingCommandsTest, TutorialMaskShowsAHoleAndGoesOnOnceShown) {
  AddScript("s", "bgm hold\nSetTutorialMask X:300 Y:150 WIDTH:600 HEIGHT:300 HIDE:manual\nbgm shown\npause\n"
                 "bgm tapped\nSetTutorialMask FILE:hole\nSetTutorialMask hide\nbgm end\n");
  Play("s");
  manager->Skip = 2;
  Probe::Held()();
  Frames(3);
  // Shown: the command has gone on, the overlay stays.
  EXPECT_EQ(rec.CallsStartingWith("mask."), (std::vector<std::string>{"mask.Show(200, 420, 400, 200, false)"}));
  EXPECT_EQ(manager->Skip, -1);
  EXPECT_TRUE(rec.Called("message.ResetText()"));
  EXPECT_EQ(Probe::Log().back().text, "bgm shown");

  // A tap in the hole advances the story like a tap on the message.
  ASSERT_TRUE(rec.TapMaskHole());
  // After the tap nothing waits for the player, so the script runs to its end. The FILE form
  // passes true because HIDE defaults to AUTO.
  Frames(3);
  EXPECT_EQ(rec.CallsStartingWith("mask."),
            (std::vector<std::string>{"mask.Show(200, 420, 400, 200, false)", "mask.Show(hole, true)", "mask.Hide()"}));
  EXPECT_EQ(Probe::Log().back().text, "bgm end");
  EXPECT_FALSE(rec.TapMaskHole());
}

}  // namespace
}  // namespace adv::commands
