/*
 * Checks the message window and its parts by stepping frames and reading the resulting labels,
 * alphas and counters. The weight and ruby tick tests call static functions directly, while the
 * fixture tests build a window either on its own or under a running story. Time advances in steps
 * of 1/16 s, so expected durations are given as numbers or ranges of frames. Conditions are mostly
 * awaited with FramesUntil, which keeps the tests independent of the exact frame on which a fade
 * ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/text.h"
#include "engine/core/node.h"
#include "framework/save_manager.h"
#include "scenes/story/presentation/message_text.h"
#include "scenes/story/presentation/ruby_item_controller.h"
#include "scenes/story/presentation/story_layout.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::testing::StoryFixture;

// A power of two, so adding up frame times brings no rounding error. A fade of 0.2 s takes 4 such
// frames.
constexpr double kDt = 1.0 / 16;

// A window built without a parent hangs under stage, which the destructor removes. One built under
// the story's root leaves stage null and is not destroyed here.
class StoryMessageWindowTest : public StoryFixture {
 protected:
  // The window under a holder that wakes it, beside the story when there is one.
  MessageWindowLayout BuildWindow(engine::Node* parent = nullptr) {
    engine::Node* holder = engine::Node::Create("stage", parent);
    // Inactive during the build, so the components wake after BuildMessageWindow has put the whole
    // window together.
    holder->SetActive(false);
    MessageWindowLayout layout = BuildMessageWindow(holder);
    holder->SetActive(true);
    if (!parent) stage = holder;
    return layout;
  }
  ~StoryMessageWindowTest() override {
    if (stage) engine::Object::DestroyImmediate(stage);
  }
  // Runs the story script "s" with the message command and the real window.
  void StartStory(const std::string& script) {
    commands::TestCommandClasses().clear();
    Start(script, [this] {
      layout = BuildWindow(root);
      manager->presentation.window = layout.window;
      clicks->windowManager = layout.window;
    });
  }
  // Returns the frames run before the condition held, 0 if it held at once, or -1 when the limit
  // is reached. The condition is tested before each frame and not after the last, so a limit of 2
  // tests it now and after one frame.
  int FramesUntil(const std::function<bool()>& done, int max = 400) {
    for (int i = 0; i < max; ++i) {
      if (done()) return i;
      Frames(1, kDt);
    }
    return -1;
  }
  // The text a window outside stories writes to; a story in mode 1 uses texts[1].
  MessageController* Text0() const { return layout.texts[0]; }

  engine::Node* stage = nullptr;
  MessageWindowLayout layout;
};

TEST(MessageTextWeightTest, CharactersWeighTheirReadingTimeAndMarkupNothing) {
  struct Case {
    std::string text;
    std::vector<float> weights;
  };
  // Whole vectors are compared, so the number of entries counts too. "<color=#ff0000>" has 15
  // units, hence 15 zeros before the 1 for "a"; the closing tag adds 8 more, and "!" has no weight
  // of its own.
  for (const Case& c : std::vector<Case>{
           {"漢あ、カ", {1.5f, 1, 4, 1}},
           {"あ。", {1}},            // a closing full stop at the end has no entry
           {"。あ", {5, 1}},
           {"——…a", {0, 5, 5, 1}},  // a run of dashes weighs once, at its end
           {"<b>x</b>　", {0, 0, 0, 1, 0, 0, 0, 0, 4}},
           {"<color=#ff0000>a</color>!", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
       }) {
    EXPECT_EQ(MessageText::GetTextShowWeight(c.text), c.weights) << c.text;
  }
}

TEST_F(StoryMessageWindowTest, EachQuadFadesInByItsPositionOrItsCumulativeWeight) {
  engine::Node* node = engine::Node::Create("label");
  node->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 100});
  auto* text = node->AddComponent<engine::ui::Text>();
  auto* effect = node->AddComponent<MessageText>();
  text->lineBreakQuads = false;
  // The effect scales the four corners of a quad alike, so reading one colour in four is enough.
  auto alphas = [&] {
    text->Rebuild();
    std::vector<int> out;
    for (size_t i = 0; i < text->mesh.colors.size(); i += 4) out.push_back(text->mesh.colors[i].a);
    return out;
  };
  text->text = "ab\ncd";  // the line feed makes no quad, so four quads
  effect->ratio = 0.5f;
  // (0.5 * 8 - i) / 4 gives 1, 0.75, 0.5 and 0.25. The products with 255 are cut down to whole
  // numbers, so 63.75 becomes 63.
  EXPECT_EQ(alphas(), (std::vector<int>{255, 191, 127, 63}));
  effect->ratio = 1;
  EXPECT_EQ(alphas(), (std::vector<int>{255, 255, 255, 255}));
  text->text = "漢あ";
  effect->IsVoiceLink = true;
  effect->ratio = 0.5f;
  // The weights 1.5 and 1 add up to 2.5, so the progress is 0.5 * (2.5 + 4) = 3.25. The quads get
  // 3.25 / 4 and (3.25 - 1.5) / 4, which is 207 and 111 of 255.
  EXPECT_EQ(alphas(), (std::vector<int>{207, 111}));
  engine::Object::DestroyImmediate(node);
}

TEST_F(StoryMessageWindowTest, TheIntervalFollowsTheVoiceTheSpeedTableOrTheDefaults) {
  struct Case {
    const char* name;
    bool story, settings;
    float voiceTime;
    int textShowInterval;
    float interval;
    bool voiceLinked;
  };
  // In the floor row the formula gives (0.3 - 0.2) / 44 * 0.7, about 0.0016, which is raised to
  // 0.016; the line still counts as voice linked.
  const Case cases[] = {
      {"voiced line: (2.2 - 0.2) / 44 * 0.7", true, true, 2.2f, 4, 2.0f / 44 * 0.7f, true},
      {"voiced line, floor", true, true, 0.3f, 4, 0.016f, true},
      {"speed table", true, true, 0, 2, 0.035f, false},
      {"beyond the table", true, true, 0, 7, 0.04f, false},
      {"story without settings", true, false, 0, 4, 0.016f, false},
      {"outside stories", false, true, 0, 4, 0.04f, false},
  };
  for (const Case& c : cases) {
    // The rows with a story come first, so it is created once and taken down once, before the last
    // row.
    if (c.story && !manager) Create();
    if (!c.story && manager) {
      engine::Object::DestroyImmediate(root);
      root = nullptr;
      manager = nullptr;
    }
    core::UserSettingsManager::Instance = c.settings ? settings : nullptr;
    settings->TextShowInterval = c.textShowInterval;
    bool linked = false;
    EXPECT_FLOAT_EQ(MessageController::CharacterInterval(40, c.voiceTime, linked), c.interval) << c.name;
    EXPECT_EQ(linked, c.voiceLinked) << c.name;
  }
  // The rows swap the global settings pointer, so it is set back before the test ends.
  core::UserSettingsManager::Instance = settings;
}

TEST_F(StoryMessageWindowTest, OutsideStoriesALineFadesInRevealsAndATapCompletesItBeforeTheNextAdvances) {
  layout = BuildWindow();
  MessageController* text = Text0();
  layout.window->OnMessageNext();
  layout.window->SetMessage(std::string("Aya"), "こんにちは、世界", false, false, true, std::nullopt, 0);
  EXPECT_TRUE(text->IsActive());
  EXPECT_FALSE(text->IsFinish());
  // The fade-in of 0.2 s, then the reveal: 12 steps of 0.04 s (8 characters + 4).
  const int frames = FramesUntil([&] { return text->IsFinish(); });
  // 0.2 s and 0.48 s make 0.68 s, nearly 11 frames; the range leaves room for the frames on which
  // each stage starts.
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 15);
  EXPECT_EQ(text->formatedText, "こんにちは、世界");
  EXPECT_EQ(text->uiText->text, "こんにちは、世界");
  EXPECT_GE(text->messageText->ratio, 1.0f);
  EXPECT_TRUE(text->Skip());  // a complete line lets the tap through

  layout.window->OnMessageNext();
  layout.window->SetMessage(std::string("Aya"), "二行目です", false, false, true, std::nullopt, 0);
  // Five frames are 0.3125 s. The old text takes 0.15 s to fade and five characters need 9 * 0.04
  // = 0.36 s, so the tap falls into the reveal.
  Frames(5, kDt);
  EXPECT_FALSE(text->Skip());  // swallowed: the reveal completes at the next frame
  EXPECT_GE(FramesUntil([&] { return text->IsFinish(); }, 2), 0);
  EXPECT_TRUE(text->Skip());
  // Outside stories the label takes the width of its text.
  EXPECT_FLOAT_EQ(text->uiText->rectTransform()->RectSize().x, text->allText->preferredWidth());
}

TEST_F(StoryMessageWindowTest, AnEmptyLineCompletesInFourIntervals) {
  layout = BuildWindow();
  MessageController* text = Text0();
  // An active node sends SetMessage down the path that fades the old label out.
  text->GetNode()->SetActive(true);  // no fade-in
  text->SetMessage("", false, false, true, 0);
  // The previous text fades out over 0.15 s, then 4 × 0.04 s.
  const int frames = FramesUntil([&] { return text->IsFinish(); });
  // In whole frames that is 3 for the fade and 3 for the reveal, which gives the lower bound.
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 8);
  // Three frames after the start, 0.1875 / 0.04 is about 4.7, cut down to 4, the step count of an
  // empty line.
  EXPECT_EQ(text->displayItemNum, 4);
}

TEST_F(StoryMessageWindowTest, LayoutConvertsPercentSizesAndStripsColourAndSizePairsFromTheRevealedText) {
  layout = BuildWindow();
  MessageController* text = Text0();
  text->uiText->fontSize = 42;
  text->GetNode()->SetActive(true);
  struct Case {
    // The label keeps its tags, formated is the text the reveal counts, and all is the measuring
    // copy, which loses colour tags but keeps sizes.
    std::string message, label, formated, all;
  };
  for (const Case& c : std::vector<Case>{
           // 25 % and 75 % of 42 are 10.5 and 31.5: halves go to even.
           {"<size=25%>あ</size><size=75%>い</size>", "<size=10>あ</size><size=32>い</size>", "あい",
            "<size=10>あ</size><size=32>い</size>"},
           {"<color=#ff0000>赤</color>と<size=20>大</size>", "<color=#ff0000>赤</color>と<size=20>大</size>", "赤と大",
            "赤と<size=20>大</size>"},
           // Kept as it stands: a line break leaves percent sizes unconverted.
           {"a\n<size=50%>b</size>", "a\n<size=50%>b</size>", "a\n<size=50%>b</size>", "a\n<size=50%>b</size>"},
       }) {
    // Clears what the previous row left behind, including its label width.
    text->ResetText();
    text->SetMessage(c.message, false, false, true, 0);
    FramesUntil([&] { return text->IsFinish(); });
    EXPECT_EQ(text->uiText->text, c.label) << c.message;
    EXPECT_EQ(text->formatedText, c.formated) << c.message;
    EXPECT_EQ(text->allText->text, c.all) << c.message;
  }
}

TEST_F(StoryMessageWindowTest, AContinuedLineRevealsOnlyItsNewPartAndJoinsTheBacklogEntry) {
  StartStory("【Aya】：前半、\n");
  MessageController* text = dynamic_cast<MessageController*>(manager->CurrentMessageController());
  ASSERT_NE(text, nullptr);
  FramesUntil([&] { return text->IsFinish(); });
  // Marks the shown line as continued through the setter, so the next layout appends to it.
  text->SetAfterContinueText(true);
  // Copied now, because the next line overwrites originalText with the joined text.
  const std::string previous = text->originalText;
  // The continued part needs an entry to join; its Text is expected to hold both parts below,
  // without the line break that originalText keeps.
  ASSERT_EQ(manager->Log.size(), 1u);
  layout.window->OnMessageNext();
  text->SetMessage("つづき\nです", false, false, true, 0);
  FramesUntil([&] { return text->IsFinish(); });
  EXPECT_EQ(previous, "前半、");
  EXPECT_EQ(text->originalText, "前半、つづき\nです");
  EXPECT_EQ(text->formatedText, "つづき\nです");
  EXPECT_EQ(manager->Log.back()->Text, "前半、つづきです");
}

TEST_F(StoryMessageWindowTest, RubiesGoOverTheAskedOccurrenceAsTheRevealReachesItAndApplyToOneLine) {
  layout = BuildWindow();
  MessageController* text = Text0();
  text->GetNode()->SetActive(true);
  // With a size of 10, character i starts 10 * i from the left. Both texts get it, because the
  // position is measured on allText and applied over uiText.
  text->uiText->fontSize = 10;
  text->allText->fontSize = 10;
  // Occurrences count from 0, so 1 asks for the second "空".
  text->RegisterRubyPair("空", "そら", 1);
  text->RegisterRubyPair("", "x", 0);  // ignored: an empty word has no tick period
  EXPECT_TRUE(CrashLogHas("Ruby ignored"));
  text->SetMessage("空と空だ", false, false, true, 0);
  FramesUntil([&] { return !text->RubyList.empty(); });
  ASSERT_EQ(text->RubyList.size(), 1u);
  // The list is filled when the line is laid out, before the reveal has reached the word.
  EXPECT_FALSE(text->RubyList[0]->IsShow);
  ASSERT_GE(FramesUntil([&] { return text->RubyList[0]->IsShow; }), 0);
  // The word starts at position 2, and its ruby must not be placed before the count gets there.
  EXPECT_GE(text->displayItemNum, 2);
  auto rubies = text->uiText->GetNode()->GetComponentsInChildren<RubyItemController>();
  ASSERT_EQ(rubies.size(), 1u);
  // The second "空" is at x 20 to 30 of the label's box: centred at 25, 7 above its top.
  const engine::Vector3 corner = [&] {
    std::vector<engine::Vector3> corners;
    text->allText->GetGlyphCorners(corners);
    // Four corners per glyph, so 8 is the first corner of glyph 2.
    return corners[8];
  }();
  EXPECT_EQ(rubies[0]->GetNode()->LocalPosition(), (engine::Vector3{corner.x + 5, corner.y + 7, 0}));
  FramesUntil([&] { return text->IsFinish(); });
  Frames(1, kDt);
  EXPECT_EQ(rubies[0]->rubyText->text, "そら");

  // No reading is registered for this line, so both the old list and its label have to be gone
  // afterwards.
  text->SetMessage("空", false, false, true, 0);
  FramesUntil([&] { return text->IsFinish(); });
  EXPECT_TRUE(text->RubyList.empty());
  EXPECT_TRUE(text->uiText->GetNode()->GetComponentsInChildren<RubyItemController>().empty());
}

// No glyph follows the word, so its end comes from its own last glyph: seven glyphs have 28
// corners, and corner 4 * 6 + 2 = 26 is used.
TEST_F(StoryMessageWindowTest, ARubyOverTheLastWordOfTheLineIsPlaced) {
  layout = BuildWindow();
  MessageController* text = Text0();
  text->GetNode()->SetActive(true);
  text->RegisterRubyPair("世界", "せかい", 0);
  text->SetMessage("こんにちは世界", false, false, true, 0);
  FramesUntil([&] { return text->IsFinish(); });
  ASSERT_EQ(text->RubyList.size(), 1u);
  EXPECT_TRUE(text->RubyList[0]->IsShow);
  EXPECT_EQ(text->uiText->GetNode()->GetComponentsInChildren<RubyItemController>().size(), 1u);
}

TEST(RubyTickTest, TheTickPeriodSplitsTheIntervalOverReadingAndWordAndTicksFadeCharactersIn) {
  MessageController::RubyPair pair{"漢字", "かんじた", 0, false};
  EXPECT_FLOAT_EQ(RubyItemController::TickPeriod(0.04f, pair), 0.005f);
  const std::u16string kana = u"かんじ";
  EXPECT_EQ(RubyItemController::TickMarkup(kana, 0, "ffffff"), "<color=#ffffff00>かんじ</color>");
  EXPECT_EQ(RubyItemController::TickMarkup(kana, 1, "ffffff"),
            "<color=#ffffff20>か</color><color=#ffffff00>んじ</color>");
  // The two digits after the colour are the alpha. By tick 4 the first character is complete and
  // has lost its tag, while the next two are still at C0 and 80.
  EXPECT_EQ(RubyItemController::TickMarkup(kana, 4, "ffffff"),
            "か<color=#ffffffC0>ん</color><color=#ffffff80>じ</color>");
}

TEST_F(StoryMessageWindowTest, APlateHidesForNamesEndingInADashAndPrefersTheCallersEnglishName) {
  Create();
  // The story is not skipping, so the plate takes several frames to fade in and out.
  manager->Skip = -1;
  layout = BuildWindow(root);
  NameController* plate = layout.plates[0];
  manager->EnglishNameDictionary["アヤ"] = "Aya";
  plate->SetName(std::string("アヤ"), std::nullopt);
  EXPECT_TRUE(plate->GetNode()->ActiveSelf());
  EXPECT_EQ(plate->EnglishNameText->text, "Aya");
  // An empty string is a name given by the caller and wins over the dictionary, whereas nullopt
  // above falls back to it.
  plate->SetName(std::string("アヤ"), std::string(""));
  EXPECT_EQ(plate->EnglishNameText->text, "");
  Frames(6, kDt);
  EXPECT_FLOAT_EQ(plate->Alpha(), 1);
  plate->SetName(std::string("謎-"), std::nullopt);
  Frames(6, kDt);
  EXPECT_FALSE(plate->GetNode()->ActiveSelf());
  EXPECT_EQ(plate->Text(), "アヤ");  // an empty name on a shown plate only hides it
}

TEST_F(StoryMessageWindowTest, InAStoryAShownWindowShowsAtOnceAndAHiddenOneIsNotHiddenAgain) {
  Create();
  layout = BuildWindow(root);
  manager->presentation.window = layout.window;
  WindowManager* window = layout.window;
  // Counting the calls shows that a continuation ran and also that it did not run twice.
  int shown = 0, hidden = 0;
  window->Show([&] { ++shown; }, 0.5f, true, true);
  FramesUntil([&] { return shown == 1; });
  EXPECT_FLOAT_EQ(window->CanvasAlpha(), 1);
  window->Show([&] { ++shown; }, 0.5f, false, true);
  EXPECT_EQ(shown, 2);  // already visible: no fade

  window->Hide([&] { ++hidden; }, true, 0.2f);  // temporary: invisible at once, continues after the fade
  Frames(1, kDt);
  EXPECT_FLOAT_EQ(window->CanvasAlpha(), 0);
  // One frame is 0.0625 s of the 0.2 s, so the continuation is still waiting although nothing can
  // be seen.
  EXPECT_EQ(hidden, 0);
  FramesUntil([&] { return hidden == 1; });
  // A temporary hide leaves the window active; the full one that follows switches it off.
  EXPECT_TRUE(window->isActive());

  window->Hide([&] { ++hidden; }, false, 0.2f);
  FramesUntil([&] { return hidden == 2; });
  EXPECT_FALSE(window->isActive());
  EXPECT_FALSE(window->messageController()->GetNode()->ActiveSelf());
  window->Hide([&] { ++hidden; }, false, 0.2f);
  EXPECT_EQ(hidden, 3);  // at once
  EXPECT_TRUE(CrashLogHas("Window already hidden."));
  EXPECT_FLOAT_EQ(window->CanvasAlpha(), 0);  // no flash of the hidden window

  manager->Skip = 5;  // a skipping story shows in the same frame
  window->Show([&] { ++shown; }, 0.5f, false, true);
  EXPECT_EQ(shown, 3);

  // Hidden while it still fades in (the backlog opened at once): the hide wins, and the show's
  // continuation still runs.
  manager->Skip = -1;
  // Returns the window to hidden without a continuation, so both counters keep their values for
  // the checks below.
  window->Hide(nullptr, false, 0);
  window->Show([&] { ++shown; }, 0.5f, false, true);
  // Six frames are 0.375 s, short of the 0.5 s the show needs.
  Frames(6, kDt);
  window->Hide([&] { ++hidden; }, true, 0.05f);  // done before the show's fade would be
  FramesUntil([&] { return shown == 4 && hidden == 4; });
  // Runs past the moment when the show's fade would have ended, so a fade left running would be
  // seen as an alpha above 0.
  Frames(5, kDt);
  EXPECT_FLOAT_EQ(window->CanvasAlpha(), 0);
}

TEST_F(StoryMessageWindowTest, StoryLinesKeepTheModeOnePlateForTheSameSpeakerAndSaveOncePerScene) {
  // The speakers cover both cases: the same name twice in a row and a change from Aya to Bob.
  StartStory("scene a\n【Aya】：一\n【Aya】：二\n【Bob】：三\n【Bob】：四\n");
  ASSERT_EQ(manager->MessageMode, 1);
  NameController* plate = layout.plates[1];
  MessageController* text = layout.texts[1];
  FramesUntil([&] { return text->IsFinish() && manager->Log.size() == 1; });
  EXPECT_EQ(plate->Text(), "Aya");
  EXPECT_TRUE(manager::SaveManager::InstantSaveData() != nullptr);
  EXPECT_FALSE(layout.window->IsSaveInstantSaveData());
  // Cleared after the first line, so another save in the same scene would be noticed at the end.
  manager::SaveManager::InstantSaveData() = nullptr;
  std::vector<bool> plateKept;
  for (int line = 2; line <= 4; ++line) {
    Tap();
    // Read straight after the tap: a kept plate is still at full alpha, while the plate of a new
    // speaker has yet to fade in.
    plateKept.push_back(plate->GetNode()->ActiveSelf() && plate->Alpha() == 1);
    // Waits for the log entry as well as the text, so the next tap meets a line that is complete
    // in both.
    FramesUntil([&] { return text->IsFinish() && manager->Log.size() == static_cast<size_t>(line); });
  }
  // Aya to Aya keeps the plate; Aya to Bob hides it and Bob's plate fades in; Bob to Bob keeps it.
  EXPECT_EQ(plateKept, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(plate->Text(), "Bob");
  EXPECT_TRUE(manager::SaveManager::InstantSaveData() == nullptr);  // once per scene
  EXPECT_EQ(layout.window->messageController(), text);
}

}  // namespace
}  // namespace adv
