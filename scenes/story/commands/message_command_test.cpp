/*
 * Checks the auto-advance stages directly with hand-made frames, then whole messages through the
 * story manager. In the script tests the recorder holds the window and receiver calls, while bgm
 * lines run a Probe that shows how far the script has come. Time moves only through Frames, and
 * Tap stands for the player's click, so an empty Probe log after some frames proves that the
 * message is still waiting.
 */
#include "scenes/story/commands/message_command.h"

#include <gtest/gtest.h>

#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::SaveManager;
using manager::testing::Probe;

// Each frame lists the time, voice playing, text finished and auto mode on. Every case starts at 0
// with an after-voice wait of 0.5, and its steps share one AutoAdvance, so an end fixed in one
// step must hold in the next.
TEST(AutoAdvanceTest, StagesPassInOrderAndTimedEndsAreFixedWhenFirstReached) {
  struct Step {
    AutoAdvance::Frame frame;
    bool ready;
  };
  struct Case {
    const char* name;
    float waitTime;
    bool voices;
    float autoClick;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"base wait", 1.0f, false, -1, {{{0.5f, false, true, true}, false}, {{1.0f, false, true, true}, true}}},
      {"text still typing", 0.0f, false, -1, {{{2.0f, false, false, true}, false}, {{2.1f, false, true, true}, true}}},
      {"auto mode off", 0.0f, false, -1, {{{1.0f, false, true, false}, false}, {{1.1f, false, true, true}, true}}},
      // The voice ends at 3; the after-voice end is fixed then (3 + 0.5), and the base wait is gone.
      {"after voice",
       5.0f,
       true,
       -1,
       {{{1.0f, true, true, true}, false},
        {{3.0f, false, true, true}, false},
        {{3.4f, false, true, true}, false},
        {{3.5f, false, true, true}, true}}},
      // The auto-click end is fixed when the text is first complete (2 + 1.5); voices are ignored.
      {"auto click",
       5.0f,
       true,
       1.5f,
       {{{1.0f, false, false, true}, false},
        {{2.0f, false, true, true}, false},
        {{3.4f, false, true, true}, false},
        {{3.5f, false, true, true}, true}}},
  };
  for (const Case& c : cases) {
    AutoAdvance advance(0, c.waitTime, c.voices, 0.5f, c.autoClick);
    for (const Step& s : c.steps) EXPECT_EQ(advance.Ready(s.frame), s.ready) << c.name << " at " << s.frame.now;
  }
}

class MessageCommandTest : public manager::testing::StoryFixture {
 protected:
  MessageCommandTest() { TestCommandClasses() = {{{"bgm"}, [] { return std::make_unique<Probe>(); }}}; }
  std::vector<std::string> Messages() const { return rec.CallsStartingWith("window.SetMessage"); }
  // Builds the speaker prefix of a script line. An empty name still gives a prefix, which the
  // command treats differently from a line without one.
  static std::string Name(const std::string& name) { return "\xE3\x80\x90" + name + "\xE3\x80\x91\xEF\xBC\x9A"; }
};

TEST_F(MessageCommandTest, ShowsMarksReadLogsAndWaitsForATap) {
  Start(Name("Aya") + "Hello world\\nagain\nbgm after\n");
  // The arguments are name, text, read, continued, click wait, a null and the voice time. The
  // typed line-break mark has become a real one and the space an ideographic space.
  EXPECT_EQ(Messages(), std::vector<std::string>{"window.SetMessage(Aya, Hello\u3000world\nagain, false, false, true, "
                                                 "null, 0)"});
  EXPECT_TRUE(rec.Called("window.Show(0.5, false, true)"));
  // Only the show is reported so far; OnMessageNext must wait for the tap.
  EXPECT_EQ(rec.CallsStartingWith("receiver."), std::vector<std::string>{"receiver.OnMessageShow()"});
  EXPECT_TRUE(Probe::Log().empty());
  ASSERT_EQ(manager->Log.size(), 1u);
  EXPECT_EQ(manager->Log[0]->CharaName, "Aya");
  EXPECT_EQ(manager->Log[0]->Text, "Hello\u3000world\nagain");
  const auto& read = SaveManager::GlobalData()->AlreadyReadDic->at("s");
  ASSERT_EQ(read.size(), 1u);

  Tap();
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  EXPECT_EQ(rec.CallsStartingWith("receiver."),
            (std::vector<std::string>{"receiver.OnMessageShow()", "receiver.OnMessageNext()"}));
}

TEST_F(MessageCommandTest, ALineAlreadyReadIsShownAsRead) {
  // The marks are in place before the script starts, and the three numbers cover the line whether
  // counting begins at 0 or 1.
  SaveManager::IntializeGlobalDataWhenNull();
  (*SaveManager::GlobalData()->AlreadyReadDic)["s"] = {0, 1, 2};
  ASSERT_TRUE(SaveManager::SaveGlobalData());
  Start(Name("Aya") + "seen\nbgm after\n");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("seen, true,"), std::string::npos) << Messages()[0];
}

// An empty name takes the default, is blank once the hide command has run, and a line without a
// prefix passes null. That third line also ends the hiding, so the fourth shows Narrator again.
TEST_F(MessageCommandTest, SpeakerNames) {
  Start(Name("") + "one\n@HideCharacterName\n" + Name("") + "two\nbgm x\nthree\nbgm y\n" + Name("") + "four\n",
        [this] { manager->DefaultCharacterName = "Narrator"; });
  for (int i = 0; i < 4; ++i) Tap();
  const std::vector<std::string> names = {"Narrator", "", "null", "Narrator"};
  ASSERT_EQ(Messages().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Messages()[i].rfind("window.SetMessage(" + names[i] + ", ", 0), 0u) << Messages()[i];
  }
}

TEST_F(MessageCommandTest, DotContinuesWithoutATapAndAmpersandAfterOne) {
  Start(Name("Aya") + "first.\n" + Name("Ken") + "second&\n" + Name("Ken") + "third\nbgm after\n");
  // `first.` has gone on by itself and `second&` is now waiting. Both carry Aya, because a
  // continued block keeps the name on the plate and ignores Ken.
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_EQ(Messages()[0], "window.SetMessage(Aya, first, false, true, false, null, 0)");
  EXPECT_EQ(Messages()[1], "window.SetMessage(Aya, second, false, true, true, null, 0)");
  Tap();
  ASSERT_EQ(Messages().size(), 3u);
  EXPECT_EQ(Messages()[2], "window.SetMessage(Aya, third, false, false, true, null, 0)");
  // Only the first line of a continued block makes a backlog entry.
  ASSERT_EQ(manager->Log.size(), 1u);
  EXPECT_EQ(manager->Log[0]->Text, "first");
  Tap();
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

// No tap is sent: the moving portrait alone holds the line, and the script goes on once the
// movement is over.
TEST_F(MessageCommandTest, AContinuedLineWaitsForARouteMovementToEnd) {
  Start(Name("Aya") + "moving.\nbgm after\n", [this] { rec.SlotState("bust0").moving = true; });
  Frames(5);
  EXPECT_TRUE(Probe::Log().empty());
  rec.SlotState("bust0").moving = false;
  Frames(2);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

TEST_F(MessageCommandTest, RestoreMarksReadWithoutBacklogOrWait) {
  Start("bgm hold\n" + Name("Aya") + "restored\nbgm after\n");
  // A skip of 0 makes the released script run as a restore. The line is marked read and the
  // receivers get both calls, but nothing waits and nothing enters the backlog.
  manager->Skip = 0;
  Probe::Held()();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm hold", "bgm after"}));
  EXPECT_TRUE(manager->Log.empty());
  EXPECT_EQ(SaveManager::GlobalData()->AlreadyReadDic->at("s").size(), 1u);
  EXPECT_EQ(rec.CallsStartingWith("receiver.").size(), 2u);
}

TEST_F(MessageCommandTest, ReadOnlySkipEndsAtAnUnreadLineAfterPassingIt) {
  Start("bgm hold\n" + Name("Aya") + "unread\nbgm after\n" + Name("Aya") + "waits\nbgm end\n");
  settings->SkipType = core::UserSettingsManager::SkipModeType::ReadTextOnly;
  manager->Skip = 3;
  Probe::Held()();
  Frames(1);
  // The manager's Skip falls at once, yet this message was called with 3 and so still passes after
  // its frames.
  EXPECT_EQ(manager->Skip, -1);
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(6);
  ASSERT_EQ(Probe::Log().size(), 2u);
  // The bgm line behind the message is the first to run with -1; the message after that gets no
  // frame wait and stays through 30 frames until the tap.
  EXPECT_EQ(Probe::Log()[1].skip, -1);
  Frames(30);
  EXPECT_EQ(Probe::Log().size(), 2u);
  Tap();
  EXPECT_EQ(Probe::Log().size(), 3u);
}

TEST_F(MessageCommandTest, AutoModeWaitsForTheTextThenTheBaseOrAutoClickWait) {
  Start("@SetTextWaitTime 1000 1000 1000 1000 1000\n@SetTextCharWaitTime 100\n" + Name("Aya") +
            "abc\nbgm a\nautoclickwait 1500\n" + Name("Aya") + "defgh\nbgm b\n",
        [this] {
          manager->AutoMode = true;
          rec.textTypedAtOnce = false;
        });
  // Typing holds the advance however long it takes.
  Frames(120);
  // The base wait, 1 + 3 × 0.1 = 1.3 seconds, runs alongside the typing. It is over by now, which
  // is why two frames are enough once the text is finished.
  EXPECT_TRUE(Probe::Log().empty());
  rec.messageFinished = true;
  Frames(2);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm a"});
  // After "autoclickwait" the base and per-character waits are gone: 1.5 s once typed.
  rec.messageFinished = true;
  // The auto-click clock starts at the finished text: 80 frames fall short of 1.5 seconds and 15
  // more pass it.
  Frames(80);
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(15);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"bgm a", "bgm b"}));
  // The first message after the command has used the wait up.
  EXPECT_EQ(manager->AutoClickWait, -1);
}

TEST_F(MessageCommandTest, AutoModeBaseWaitCountsTheCharacters) {
  Start("@SetTextWaitTime 500 500 500 500 500\n@SetTextCharWaitTime 100\n" + Name("Aya") + "abcde\nbgm a\n",
        [this] { manager->AutoMode = true; });
  // 55 frames stay just below that 1 second, and the 10 that follow carry it over.
  Frames(55);  // 0.5 + 5 × 0.1 s
  EXPECT_TRUE(Probe::Log().empty());
  Frames(10);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm a"});
}

// An empty text is still a full message: it is shown, and it does not let the script pass by
// itself.
TEST_F(MessageCommandTest, AnEmptyMessageIsShownEmptyAndWaitsForATap) {
  Start(Name("Aya") + "\nbgm after\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"window.SetMessage(Aya, , false, false, true, null, 0)"});
  Frames(10);
  EXPECT_TRUE(Probe::Log().empty());
  Tap();
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
}

}  // namespace
}  // namespace adv::commands
