/*
 * Runs short story scripts through the picture commands and compares what reaches the
 * presentation, which a recorder logs as lines of text. The fixture swaps the "lflg" command for a
 * probe, so a probe text in the log proves that the picture line before it let the story go on. A
 * "lflg hold" line stops the script until the test resumes it, which leaves room to change the
 * recorder or the run mode halfway. Tests about waiting turn off immediate completion and fire the
 * pending callbacks by hand.
 */
#include "scenes/story/commands/picture_commands.h"

#include <gtest/gtest.h>

#include "scenes/story/story_test_support.h"

namespace adv::commands {
namespace {

using manager::SaveManager;
using manager::TextAnchor;
using manager::testing::Probe;

// The inputs mix upper and lower case because the names must match either way. At 0.5 the IN curve
// gives 0.25 (0.5 squared) and OUT gives 0.75 (1 minus 0.5 squared), so swapping the two would
// fail here.
TEST(PictureRulesTest, EasesFlipsAnchorsAndDescriptions) {
  EXPECT_FLOAT_EQ(Bustshot::EaseByName("linear")(0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Bustshot::EaseByName("IN")(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Bustshot::EaseByName("Out")(0.5f), 0.75f);
  for (const char* sigmoid : {"InOut", "INOUT", "other"}) {
    EXPECT_FLOAT_EQ(Bustshot::EaseByName(sigmoid)(0.25f), TweenSigmoid(0.25f)) << sigmoid;
  }
  EXPECT_FLOAT_EQ(TweenSigmoid(0.5f), 0.5f);
  // Only the empty type returns the current flip. An unknown one such as MIRROR resets 3 to 0
  // instead of keeping it.
  for (auto [type, current, want] : std::vector<std::tuple<const char*, int, int>>{
           {"", 2, 2}, {"flip", 0, 1}, {"FLIPX", 0, 1}, {"FlipY", 0, 2}, {"FLIPXY", 0, 3}, {"MIRROR", 3, 0}}) {
    EXPECT_EQ(Bustshot::FlipType(type, current), want) << type;
  }
  for (auto [align, want] : std::vector<std::pair<const char*, TextAnchor>>{{"left", TextAnchor::UpperLeft},
                                                                           {"TOPLEFT", TextAnchor::UpperLeft},
                                                                           {"top", TextAnchor::UpperCenter},
                                                                           {"TOPRIGHT", TextAnchor::UpperRight},
                                                                           {"right", TextAnchor::UpperRight},
                                                                           {"MIDDLELEFT", TextAnchor::MiddleLeft},
                                                                           {"center", TextAnchor::MiddleCenter},
                                                                           {"MIDDLERIGHT", TextAnchor::MiddleRight},
                                                                           {"BOTTOMLEFT", TextAnchor::LowerLeft},
                                                                           {"bottom", TextAnchor::LowerCenter},
                                                                           {"BOTTOMRIGHT", TextAnchor::LowerRight},
                                                                           {"diagonal", TextAnchor::UpperLeft}}) {
    EXPECT_EQ(Bustshot::Anchor(align), want) << align;
  }
  auto bm = BMJson::CreateFromJSON(R"({"framerate": 15, "num": 8, "duration": 30})");
  ASSERT_TRUE(bm);
  EXPECT_EQ(bm->framerate, 15);
  EXPECT_EQ(bm->duration, 30);
  EXPECT_FALSE(BMJson::CreateFromJSON("not json"));
}

class PictureCommandsTest : public manager::testing::StoryFixture {
 protected:
  // The class table has to be replaced before Start parses a script, hence the constructor. Only
  // "lflg" is overridden here.
  PictureCommandsTest() { TestCommandClasses() = {{{"lflg"}, [] { return std::make_unique<Probe>(); }}}; }
  std::vector<std::string> Calls(const std::string& prefix) const { return rec.CallsStartingWith(prefix); }
  static bool Has(const std::string& call, const std::string& part) { return call.find(part) != std::string::npos; }
  // A reference into the global save data, so it reflects what the commands have recorded up to
  // the moment of the check.
  const std::vector<std::string>& Seen() { return *SaveManager::GlobalData()->AlreadySawCGList; }
};

// The recorder prints the ease as its value at 0.25, so "ease0.25" means linear, while the default
// sigmoid shows up elsewhere as 0.1464466, which is (1 - cos(45°)) / 2. Alpha(0) must come before
// Show so that the slot fades in from nothing.
TEST_F(PictureCommandsTest, ShowOnAnInactiveSlotFadesInAtItsTargetAndRecordsThePicture) {
  Start("bustshot1 face+smile X:100 Y:50 TP:128 ORDER:2 EASE:linear\nlflg a\nbustshot1 face\nlflg b\n");
  const auto shows = Calls("bust1.");
  ASSERT_GE(shows.size(), 2u);
  EXPECT_EQ(shows[0], "bust1.Alpha(0)");
  EXPECT_EQ(shows[1],
            "bust1.Show(face+smile, i(100 50 0), d(0 0 0), o(0 0), c(-1 -1 1), rot 0, flip 0, 0.5s, order 2, "
            "ease0.25, alpha 0.5, set XYZ)");
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg a", "lflg b"}));
  // Just the base name is recorded, without the "+smile" layer, and showing "face" a second time
  // adds no second entry.
  EXPECT_EQ(Seen(), std::vector<std::string>{"face"});
}

// "<200" means the position -200, not a step of 200: from X 100 the recorded delta is -200 - 100 =
// -300. Hops are offsets, with up as negative y.
TEST_F(PictureCommandsTest, ShortFormsMoveOrHopAnActiveSlotAndSkipAnInactiveOne) {
  Start("bustshot1 face X:100\nbustshot1 <200\nbustshot1 ^30\nbustshot2 >50\nlflg hold\nbustshot1 _10\nlflg b\n");
  const auto calls = Calls("bust1.");
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_TRUE(Has(calls[2], "Show(null, i(100 0 0), d(-300 0 0)")) << calls[2];
  EXPECT_EQ(calls[3], "bust1.Jump(0, -30, 0.25s, order 0)");
  // Slot 2 was never shown, so ">50" must not reach the presentation at all.
  EXPECT_TRUE(Calls("bust2.").empty());
  // Resuming in run mode 2 cuts the hop to 0 seconds, though it is still carried out.
  Resume(2);
  EXPECT_EQ(Calls("bust1.").back(), "bust1.Jump(0, 10, 0s, order 0)");
  EXPECT_EQ(Probe::Log().size(), 2u);
}

// "+angry" has no base name, so it becomes "face+angry". The flip of 2 survives a line without
// TEXTURETYPE and falls to 0 with an unknown one.
TEST_F(PictureCommandsTest, AnEmptyFirstNameKeepsTheBaseAndTextureTypeSetsTheFlip) {
  Start("bustshot0 face+smile TEXTURETYPE:flipy\nbustshot0 +angry\nbustshot0 +sad TEXTURETYPE:mirror\nlflg a\n");
  const auto shows = Calls("bust0.Show");
  ASSERT_EQ(shows.size(), 3u);
  EXPECT_TRUE(Has(shows[0], "flip 2")) << shows[0];
  EXPECT_TRUE(Has(shows[1], "(face+angry, ")) << shows[1];
  EXPECT_TRUE(Has(shows[1], "flip 2")) << shows[1];
  EXPECT_TRUE(Has(shows[2], "flip 0")) << shows[2];
  EXPECT_EQ(Seen(), std::vector<std::string>{"face"});
}

// "X:@40" is relative and gives a delta of 40. TIME:-1 turns on the last Quake argument and passes
// 1 second, while TIME:200 gives 0.2 and false; LEVEL falls back to 10. The unknown "mono" is
// logged, and the story still reaches the probe.
TEST_F(PictureCommandsTest, EraseQuakeAndUnimplementedOperations) {
  Start("bustshot1 face\nbustshot1 erase TIME:300 X:@40\nbustshot1 quake LEVEL:4 TIME:-1\nbustshot1 quakestop\n"
        "bustshot1 quake TIME:200\nbustshot1 mono\nlflg a\n");
  const auto calls = Calls("bust1.");
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_TRUE(Has(calls[2], "Erase(i(0 0 0), d(40 0 0), o(0 0), rot 0, 0.3s, order 0")) << calls[2];
  EXPECT_EQ(calls[3], "bust1.Quake(4, 0, 1, true)");
  EXPECT_EQ(calls[4], "bust1.StopQuake()");
  EXPECT_EQ(calls[5], "bust1.Quake(10, 0, 0.2, false)");
  EXPECT_TRUE(CrashLogHas("bustshot mono is not implemented"));
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
}

TEST_F(PictureCommandsTest, AsynchronousLinesGoOnAtOnceAndWaitForExecute) {
  Start("lflg hold\n.bustshot0 a\n.bustshot1 b\nlflg a\nexecute\nlflg b\n");
  // Set while the script is held, so that both shows stay pending and the "execute" line really
  // has something to wait for.
  rec.completeAtOnce = false;
  Resume(-1);
  // "lflg a" has run although neither show has completed, and "lflg b" is still missing because
  // "execute" waits for both.
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg hold", "lflg a"}));
  ASSERT_EQ(Calls("bust0.Show").size(), 1u);
  EXPECT_TRUE(Has(Calls("bust0.Show")[0], "async"));
  EXPECT_EQ(Calls("bustshots.Execute"), std::vector<std::string>{"bustshots.Execute(2)"});
  rec.FireAll();
  Frames(2);
  EXPECT_EQ(ProbeTexts(), (std::vector<std::string>{"lflg hold", "lflg a", "lflg b"}));
}

TEST_F(PictureCommandsTest, ChangeSwitchesLayerSetsAndAMalformedOneGoesOn) {
  Start("bustshot1 face+smile\nbustshot1 change +a:0 b+c:500 TIME:1200\nlflg hold\nbustshot1 change b+c\n"
        "bustshot1 change +a TIME:900\nlflg b\n");
  EXPECT_EQ(Calls("bust1.Change"),
            std::vector<std::string>{"bust1.ChangeLayersAtIntervals(face+a@0 b+c@0.5, 1.2, 2, false)"});
  Resume(0);
  EXPECT_TRUE(CrashLogHas("change needs a final name:milliseconds token"));
  // "+a" still resolves against "face", the base of the shown portrait, although the earlier
  // change ended on "b+c". In run mode 0 the TIME of 900 is passed as 0.
  EXPECT_EQ(Calls("bust1.Change").back(), "bust1.ChangeLayersAtIntervals(face+a@0, 0, 1, true)");
  EXPECT_EQ(Probe::Log().size(), 2u);
}

// TX:100 leaves a text width of 1820, which is 1920 - 100, while the height stays 1080. The script
// holds a backslash and an n, which must arrive as a real line break.
TEST_F(PictureCommandsTest, TextOnASlot) {
  Start("sprite0 TEXT:Hi\\nthere TC:#FF0000 TS:40 TX:100 ALIGN:center TEXTEFFECT:DROP\nsprite1 pic TEXT:x TC:bad\n"
        "lflg a\n");
  const auto shows = Calls("sprite0.Show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_TRUE(Has(shows[0], "(null, i(0 0 0), d(0 0 0), o(0 0), c(-1 -1 1)")) << shows[0];
  EXPECT_TRUE(Has(shows[0], "set -, text)")) << shows[0];
  EXPECT_EQ(Calls("sprite0.SetText"),
            std::vector<std::string>{"sprite0.SetText(Hi\nthere, 100, 0, 1820, 1080, 40, rgba(1 0 0 1), 4, DROP)"});
  EXPECT_TRUE(Has(Calls("sprite1.Show")[0], "(pic, ")) << Calls("sprite1.Show")[0];
  // An unreadable colour falls back to white, and without ALIGN or TEXTEFFECT the text gets anchor
  // 0 and OUTLINE.
  EXPECT_TRUE(Has(Calls("sprite1.SetText")[0], "rgba(1 1 1 1), 0, OUTLINE"));
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
}

TEST_F(PictureCommandsTest, BackgroundWipesAfterTheWindowIsHidden) {
  Start("lflg hold\nbg room TIME:1000 MASK:rule\nbg erase MASK:wipe\nbg scroll\nlflg b\n");
  rec.windowActive = true;
  rec.completeAtOnce = false;
  // Calls the held continuation directly, after the window has been marked active, so the first
  // "bg" finds a window to hide.
  Probe::Held()();
  Frames(2);
  // The one pending callback is the window's hiding. The wipe may not start before it completes,
  // so no background call exists yet.
  EXPECT_EQ(rec.pending.size(), 1u);
  EXPECT_TRUE(Calls("background.").empty());
  rec.FireAll();
  Frames(1);
  EXPECT_EQ(Calls("background."), std::vector<std::string>{"background.Show(room, rule, 1, false, 0, 50, 0, none)"});
  rec.FireAll();
  Frames(2);
  // The erase needs a round of its own for hiding the window before its wipe is recorded. Without
  // a TIME the wipe takes 0.5 seconds.
  rec.FireAll();
  Frames(2);
  EXPECT_EQ(Calls("background.").back(), "background.Erase(wipe, 0.5, false, 0, 50, 0, none)");
  rec.FireAll();
  Frames(2);
  rec.FireAll();
  Frames(2);
  EXPECT_TRUE(CrashLogHas("bg scroll is not implemented"));
  EXPECT_EQ(Probe::Log().size(), 2u);
  EXPECT_EQ(Seen()[0], "room");
}

TEST_F(PictureCommandsTest, DrawSpriteStillOrAnimated) {
  // The description "walk" serves both "walk.bm" and "walk". Its duration of 30 over a framerate
  // of 15 matches the 2 seconds expected for the animation.
  catalog->Add("Adv/Anim/walk.json", engine::media::AssetType::TextAsset, [] {
    return std::make_shared<engine::media::TextAsset>(R"({"framerate": 15, "num": 8, "duration": 30})");
  });
  catalog->Add("Adv/Anim/still.json", engine::media::AssetType::TextAsset,
               [] { return std::make_shared<engine::media::TextAsset>(R"({"framerate": 0})"); });
  Start("@DrawSprite 0 tree\n@DrawSprite 0 tree2\n@DrawSpriteEx 1 walk.bm 2\n@DrawSpriteEx 2 walk 1 X:5\n"
        "@DrawSpriteEx 3 frames 3\n@DrawSpriteEx 4 still 1\n@DrawSpriteEx 4 gone 1\nlflg a\n");
  // The first draw finds an inactive slot, so it starts from Alpha(0) and sets all axes. The
  // second finds it active: no alpha reset, and "set -" leaves the position alone.
  EXPECT_EQ(Calls("sprite0."),
            (std::vector<std::string>{
                "sprite0.Alpha(0)", "sprite0.SetLayers(tree, 0.5, -1, -1, 1, 0, 1, false)",
                "sprite0.Show(null, i(0 0 0), d(0 0 0), o(0 0), c(-1 -1 1), rot 0, flip 0, 0.5s, order 0, "
                "ease0.1464466, alpha 1, set XYZ)",
                "sprite0.SetLayers(tree2, 0.5, -1, -1, 1, 0, 1, false)",
                "sprite0.Show(null, i(0 0 0), d(0 0 0), o(0 0), c(-1 -1 1), rot 0, flip 0, 0.5s, order 0, "
                "ease0.1464466, alpha 1, set -)"}));
  EXPECT_EQ(Calls("sprite1.SetAnimation")[0], "sprite1.SetAnimation(walk.bm, 2)");
  EXPECT_EQ(Calls("sprite1.StartAnimation"), std::vector<std::string>{"sprite1.StartAnimation(false)"});
  EXPECT_EQ(Calls("sprite2.StartAnimation"), std::vector<std::string>{"sprite2.StartAnimation(true)"});
  EXPECT_EQ(Calls("sprite3.SetAnimation")[0], "sprite3.SetAnimation(frames, 0.5)");
  // Neither a framerate of 0 nor a missing description may show anything, and the probe below
  // proves that both lines still go on.
  EXPECT_TRUE(Calls("sprite4.Show").empty());
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
}

TEST_F(PictureCommandsTest, FadeAnimateFloatRouteAndScroll) {
  Start("sprite0 pic X:300 Y:200\n@FadeSprite 0 X:@100\n@AnimateSprite 1 sheet 4 100 OX:2 OY:3 X:10 ORDER:5\n"
        "@AnimateSprite 1 sheet 4\n@FloatBustshot 0 10 2 3 4 TIME:1000\n@FloatBustshot 0 10\n"
        "@StopBustshotFloating 0\n@RegisterRouteInfo 10 100 TIME:200\n@RegisterRouteInfo 20 -50 TP:128 Z:2\n"
        "@RegisterRouteInfo 30 0 ROTATION:45\n@StartMovementOfBSByRouteInfo 0 2\n@StartMovementOfBSByRouteInfo 0\n"
        "@StopMovement 0\n@ScrollSpriteContinuously 2\n@ScrollSpriteContinuously 3 -100\nlflg a\n");
  // The fade's "@100" adds to the sprite's own X, 300 + 100 = 400, and Y stays at 200.
  EXPECT_TRUE(Has(Calls("sprite0.Erase")[0], "Erase(400, 200, 0.5s, rot 0, order 0, ease0.1464466)"))
      << Calls("sprite0.Erase")[0];
  EXPECT_EQ(Calls("sprite1."),
            (std::vector<std::string>{"sprite1.Alpha(1)", "sprite1.SetAnimationSprite(sheet, 10, 0, 2, 3, 100, 4)"}));
  EXPECT_TRUE(rec.Called("bustshots.Sort()"));
  EXPECT_TRUE(CrashLogHas("@AnimateSprite needs OX, OY, INTERVAL and PATTERN"));
  // The direction is normalised: (3, 4) has length 5 and becomes (0.6, 0.8). The call without a
  // vector is only logged, so there is a single Float.
  EXPECT_EQ(Calls("bust0.Float"), std::vector<std::string>{"bust0.Float(10, 2, (0.6 0.8 0), 1)"});
  EXPECT_TRUE(CrashLogHas("@FloatBustshot needs a VECTOR other than 0"));
  // Route points flip the sign of y, so 100 becomes -100, and take 0.5 seconds unless TIME is
  // given. Starting uses up the registered points, which is why the second start has an empty
  // route and the default count of 1.
  EXPECT_EQ(Calls("bust0.StartMovement"),
            (std::vector<std::string>{
                "bust0.StartMovement((10 -100 0)z0r0a1s1x1/0.2 (20 50 0)z2r0a0.5s1x1/0.5 (30 0 0)z0r45a1s1x1/0.5, 2)",
                "bust0.StartMovement(, 1)"}));
  EXPECT_TRUE(rec.Called("bust0.StopMovement()"));
  // Without a speed the scroll uses 640; a given one keeps its sign.
  EXPECT_EQ(Calls("sprite2.Scroll"), std::vector<std::string>{"sprite2.ScrollSpriteContinuously(640)"});
  EXPECT_EQ(Calls("sprite3.Scroll"), std::vector<std::string>{"sprite3.ScrollSpriteContinuously(-100)"});
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"lflg a"});
}

}  // namespace
}  // namespace adv::commands
