/*
 * Plays short scripts through the story fixture and compares the calls recorded from the
 * presenters, written out as text, with the expected ones. Start runs a script, up to its "lflg
 * hold" line where it has one; Resume goes on from there with a given skip value, and Frames lets
 * time pass. The probe lines reached show how far the story got, which is how a command that waits
 * is told from one that does not. The film and zoom rules are also checked directly, without a
 * story.
 */
#include "scenes/story/commands/effect_commands.h"

#include <gtest/gtest.h>

#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::FilmMode;
using manager::testing::Probe;

TEST(EffectRulesTest, FilmTypesAndZoomTargets) {
  const engine::Color black{0, 0, 0, 1}, white{1, 1, 1, 1};
  EXPECT_EQ(FilmByType(0), (FilmChoice{black, FilmMode::Normal}));
  EXPECT_EQ(FilmByType(1), (FilmChoice{white, FilmMode::Normal}));
  EXPECT_EQ(FilmByType(2), (FilmChoice{white, FilmMode::Add}));
  EXPECT_EQ(FilmByType(3), (FilmChoice{white, FilmMode::Monochrome}));
  EXPECT_EQ(FilmByType(4), (FilmChoice{white, FilmMode::Negative}));
  // 7 stands for a type without an entry of its own: it gives white in normal mode.
  EXPECT_EQ(FilmByType(7), (FilmChoice{white, FilmMode::Normal}));
  struct Case {
    float x, y, w, h;
    bool rect;
    ZoomTarget want;
  };
  // The scale is 1280 / WIDTH or 720 / HEIGHT, and 1 when both are absent. For (100, 50) and WIDTH
  // 320 the scale is 4 and the centre form gives 640 - 100 = 540 and 50 - 360 = -310. At that
  // scale 320 by 180 is visible, so the rect form moves on by half of it: 540 - 160 = 380 and -310
  // + 90 = -220.
  for (const Case& c : std::vector<Case>{{0, 0, 640, -1, true, {320, -180, 2}},
                                         {0, 0, -1, 360, false, {640, -360, 2}},
                                         {0, 0, -1, -1, false, {640, -360, 1}},
                                         {100, 50, 320, 999, false, {540, -310, 4}},
                                         {100, 50, 320, 999, true, {380, -220, 4}}}) {
    EXPECT_EQ(ZoomTo(c.x, c.y, c.w, c.h, c.rect), c.want) << c.x << " " << c.w << " " << c.h << " " << c.rect;
  }
}

class EffectCommandsTest : public manager::testing::StoryFixture {
 protected:
  // Puts a probe in place of "lflg", so these lines set no flag here and only mark how far the
  // story got.
  EffectCommandsTest() { TestCommandClasses() = {{{"lflg"}, [] { return std::make_unique<Probe>(); }}}; }
  std::vector<std::string> Calls(const std::string& prefix) const { return rec.CallsStartingWith(prefix); }
};

TEST_F(EffectCommandsTest, FilmsFlashesAndFades) {
  // A TYPE is not a mode number: "film 2" is recorded with mode 1 and "film 3" with mode 2, while
  // MODE:2 is passed on as it stands. Times are in milliseconds and arrive in seconds, 0.5 when
  // none is given.
  Start("film 2\nfilm #FF0000 MODE:2 TIME:1000\nfilm 0 WAIT:false\nfilm wait\nfilm erase TIME:200\nflash REP:2\n"
        "flash 1 5 #00FF00 1\n@Blackout TIME:300\n@WhiteoutBySA\n@FadeFilm\nlflg hold\nfilm 3\n@Blackout\nlflg b\n");
  EXPECT_EQ(Calls("film."), (std::vector<std::string>{"film.Time(0)",
                                                      "film.SetFilm(rgba(1 1 1 1), 0.5, 1)",
                                                      "film.SetFilm(rgba(1 0 0 1), 1, 2)",
                                                      "film.SetFilm(rgba(0 0 0 1), 0.5, 0)",
                                                      "film.Erase(0.2)",
                                                      "film.Flash(2, 0.1, rgba(1 1 1 1), 0)",
                                                      "film.Flash(1, 0.05, rgba(0 1 0 1), 1)",
                                                      "film.SetFilm(rgba(0 0 0 1), 0.3, 0)",
                                                      "film.SetFilm(rgba(1 1 1 1), 0.5, 1)",
                                                      "film.Erase(0.5)"}));
  rec.ClearCalls();
  // Resumed with skip 4, both films are set with time 0 instead of 0.5.
  Resume(4);
  EXPECT_EQ(Calls("film."), (std::vector<std::string>{"film.SetFilm(rgba(1 1 1 1), 0, 2)",
                                                      "film.SetFilm(rgba(0 0 0 1), 0, 0)"}));
  EXPECT_EQ(Probe::Log().size(), 2u);
}

TEST_F(EffectCommandsTest, FilmWaitsOnlyForTrueAndFlashForItsLastFlash) {
  Start("lflg hold\nfilm 1 WAIT:false\nlflg a\nfilm 1 WAIT:true\nlflg b\nflash\nlflg c\n");
  // From here on, completion callbacks stay in rec.pending until FireAll runs them, so a command
  // that waits holds the story.
  rec.completeAtOnce = false;
  Resume(-1);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg hold", "lflg a"}));
  // The one callback belongs to WAIT:true; the film with WAIT:false left none and let the story
  // reach "lflg a".
  ASSERT_EQ(rec.pending.size(), 1u);
  rec.FireAll();
  Frames(2);
  EXPECT_EQ(Probe::Log().size(), 3u);
  ASSERT_EQ(rec.pending.size(), 1u);
  EXPECT_EQ(rec.pending.back().call, "film.Flash(1, 0.1, rgba(1 1 1 1), 0)");
  rec.FireAll();
  Frames(2);
  EXPECT_EQ(Probe::Log().size(), 4u);
}

TEST_F(EffectCommandsTest, QuakesHandTheirDurationsToTheBackground) {
  // "quake" passes on a tenth of the time that "quakeex" does: TIME:1000 becomes 0.1 against 1,
  // and the defaults are 0.05 and 0.5. A negative TIME keeps its sign and sets the last argument
  // to true.
  Start("quake TIME:1000 LEVEL:5 VECTOR:2\nquakeex TIME:1000\nquake TIME:-1000\nquakeex stop\nquakeex\nlflg hold\n"
        "quake\nlflg b\n");
  EXPECT_EQ(Calls("background."), (std::vector<std::string>{"background.Quake(5, 2, 0.1, false)",
                                                            "background.Quake(10, 0, 1, false)",
                                                            "background.Quake(10, 0, -0.1, true)",
                                                            "background.QuakeStop()",
                                                            "background.Quake(10, 0, 0.5, false)"}));
  rec.ClearCalls();
  // Unlike a film, a quake keeps its duration when resumed with a skip value.
  Resume(5);
  EXPECT_EQ(Calls("background."), std::vector<std::string>{"background.Quake(10, 0, 0.05, false)"});
}

TEST_F(EffectCommandsTest, ZoomMovesTheViewAndCancels) {
  // The recorded ease numbers match the curves of Scene at 0.25: 0.0625 is EaseIn, 0.125 is
  // EaseInOut and 0.25 is Linear, the default here. The leading dot in ".zoom" adds "async".
  Start("zoom rect X:0 Y:0 WIDTH:640 EASEX:1 EASEY:3\n.zoom X:100 HEIGHT:360 TIME:0\nzoom X:0 WIDTH:0\n"
        "zoom cancel TIME:200\nlflg hold\nzoom HEIGHT:360\nlflg b\n");
  EXPECT_EQ(Calls("zoom."),
            (std::vector<std::string>{"zoom.Zoom(320, -180, 2, 0.5, ease0.0625, ease0.125)",
                                      "zoom.Zoom(540, -360, 2, 0, ease0.25, ease0.25, async)",
                                      "zoom.Cancel(0.2, ease0.25, ease0.25)"}));
  // WIDTH:0 is logged and makes no zoom call, yet the story goes on to the cancel.
  EXPECT_TRUE(CrashLogHas("zoom to an empty rectangle"));
  rec.ClearCalls();
  Resume(0);  // a restore still animates
  EXPECT_EQ(Calls("zoom."), std::vector<std::string>{"zoom.Zoom(640, -360, 2, 0.5, ease0.25, ease0.25)"});
}

TEST_F(EffectCommandsTest, TelopWaitsForATapOrGoesOnWhenShown) {
  // The script holds a backslash and an n, not a line break, and the caption is passed on with
  // them unchanged.
  Start("telop Hello\\nthere center\nlflg a\ntelop Bye CLICKWAIT:false TIME:300\nlflg b\ntelop erase TIME:100\n"
        "lflg c\n");
  EXPECT_EQ(Calls("telop."), std::vector<std::string>{"telop.Show(Hello\\nthere, 2, 0.0005)"});
  EXPECT_TRUE(rec.Called("window.Hide(false, 0.2)"));
  Frames(30);
  EXPECT_TRUE(Probe::Log().empty());
  // One tap is enough for all three probes, because the second telop has CLICKWAIT:false and the
  // erase does not hold the story either.
  Tap();
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg a", "lflg b", "lflg c"}));
  EXPECT_EQ(Calls("telop.").back(), "telop.Hide(0.1)");
  EXPECT_EQ(Calls("telop.")[1], "telop.Show(Bye, 0, 0.3)");
}

TEST_F(EffectCommandsTest, TelopInAutoModeAdvancesAfterItsWaits) {
  // Five characters at 100 ms plus the text wait of 500 ms make 1000 ms, so the story must go on
  // between frame 55 and frame 65.
  Start("@SetTextWaitTime 500 500 500 500 500\n@SetTextCharWaitTime 100\ntelop abcde\nlflg a\n"
        "autoclickwait 1000\ntelop x\nlflg b\n",
        [this] { manager->AutoMode = true; });
  Frames(55);
  EXPECT_TRUE(Probe::Log().empty());
  Frames(10);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
  // By its text alone, "x" would need just 500 + 100 = 600 ms. Still waiting after 55 frames shows
  // that the 1000 ms of autoclickwait apply instead; they serve once, and the value is back at -1
  // afterwards.
  Frames(55);
  EXPECT_EQ(Probe::Log().size(), 1u);
  Frames(10);
  EXPECT_EQ(Probe::Log().size(), 2u);
  EXPECT_EQ(manager->AutoClickWait, -1);
}

TEST_F(EffectCommandsTest, BattleFadesOutAndHandsTheStoryToTheHost) {
  ScriptCommand handed;
  std::function<void()> continuation;
  // The host keeps the continuation, so the test decides when the story may go on.
  core::AdvStartFields::Get().OnExternalCommand = [&](const ScriptCommand& c, std::function<void()> next) {
    handed = c;
    continuation = std::move(next);
  };
  Start("battle\nlflg after\n", [this] { rec.windowActive = true; });
  Frames(40);
  EXPECT_EQ(handed.action, "battle");
  EXPECT_TRUE(rec.Called("window.Hide(false, 0.2)"));
  EXPECT_TRUE(rec.Called("background.Erase(, 0, true, 0, 50, 0, none)"));
  EXPECT_TRUE(Probe::Log().empty());
  ASSERT_TRUE(continuation);
  // Until this call the story stands still at "battle", however many frames pass.
  continuation();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg after"});
}

TEST_F(EffectCommandsTest, BattleWithoutAHostEndsTheStory) {
  bool exited = false;
  Start("battle\nlflg after\n", [&] {
    core::AdvStartFields::Get().OnExit = [&exited]() -> engine::Task<void> {
      exited = true;
      return engine::CompletedTask();
    };
  });
  // With no OnExternalCommand set, the story leaves through OnExit and never reaches the line
  // after "battle".
  Frames(90);
  EXPECT_TRUE(exited);
  EXPECT_TRUE(Probe::Log().empty());
}

}  // namespace
}  // namespace adv::commands
