#include "ui/effects/hyphenation.h"

#include <gtest/gtest.h>

#include "base/text.h"
#include "ui/effects/effects_test_support.h"

namespace {

using kavro::testing::EffectsTest;
using Words = std::vector<std::string>;

class HyphenationTest : public EffectsTest {};

TEST_F(HyphenationTest, CharacterSets) {
  EXPECT_EQ(HyphenationJpnMW::HYP_FRONT.size(), 61u);
  EXPECT_EQ(HyphenationJpnMW::HYP_BACK.size(), 17u);
  EXPECT_EQ(HyphenationJpnMW::HYP_LATIN.size(), 71u);
  EXPECT_TRUE(HyphenationJpnMW::CHECK_HYP_FRONT(u'っ'));
  EXPECT_TRUE(HyphenationJpnMW::CHECK_HYP_BACK(u'「'));
  EXPECT_FALSE(HyphenationJpnMW::CHECK_HYP_BACK(u'」'));
  EXPECT_TRUE(HyphenationJpnMW::IsLatin(u'#'));
  EXPECT_FALSE(HyphenationJpnMW::IsLatin(u'あ'));
  EXPECT_TRUE(HyphenationJpnMW::IsSpace(u'\u3000'));
  EXPECT_TRUE(HyphenationJpnMW::IsSpace(u'\n'));
  EXPECT_FALSE(HyphenationJpnMW::IsSpace(u'\0'));
  EXPECT_FALSE(HyphenationJpnMW::IsSpace(u'a'));
}

TEST_F(HyphenationTest, WordLists) {
  struct Case {
    const char* text;
    Words words;
  };
  const Case cases[] = {
      {"あいう", {"あ", "い", "う"}},
      {"Hello world", {"Hello", " ", "world"}},
      {"abc12 です", {"abc12", " ", "で", "す"}},
      {"「あ」", {"「あ」"}},
      {"あ、い", {"あ、", "い"}},
      {"あ  い", {"あ", "  ", "い"}},
      {"あ\nい", {"あ", "\n", "い"}},
      // A closing mark after white space clings to the word before the space.
      {"あ 」い", {"あ 」", "い"}},
      {"」あ", {"」", "あ"}},
      {"<b>あい</b>う", {"", "<b>", "あ", "い", "", "</b>", "う"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HyphenationJpnMW::GetWordList(c.text), c.words) << c.text;
    std::string joined;
    for (const auto& w : c.words) joined += w;
    EXPECT_EQ(joined, c.text);
  }
}

TEST_F(HyphenationTest, LineBreaking) {
  // Font size 14: a kana is 14 wide, a Latin letter 7, a space 7.
  auto* text = MakeText("", 70);
  struct Case {
    const char* msg;
    const char* expected;
  };
  const Case cases[] = {
      {"", ""},
      {"あいう", "あいう"},
      {"あいうえおかき", "あいうえお\nかき"},
      {"あいうえお、か", "あいうえ\nお、か"},
      {"abcdefghijkl", "\nabcdefghijkl"},  // wider than the line: alone, after a break
      {"あいうえ\nあいうえ", "あいうえ\nあいうえ"},
      {"<b>あいうえおかき</b>", "<b>あいうえお</b>\n<b>かき</b>"},
      {"<color=#ff0000>あいうえおか</color>", "<color=#ff0000>あいうえお</color>\n<color=#ff0000>か</color>"},
      // A closing tag with nothing open is copied through.
      {"あ</b>い<b>う", "あ</b>い<b>う"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HyphenationJpnMW::GetHyphenationText(*text, c.msg), c.expected) << c.msg;
  }
  EXPECT_EQ(text->horizontalOverflow, engine::ui::Text::HorizontalWrapMode::Overflow);
  EXPECT_EQ(text->text, "");
  EXPECT_EQ(HyphenationJpnMW::GetSpaceWidth(*text), 7);
}

TEST_F(HyphenationTest, FaderRevealsLetterByLetter) {
  auto* text = MakeText("ab c");
  auto* fader = text->GetNode()->AddComponent<TextFader>();
  ASSERT_NE(text->GetNode()->GetComponent<CharLimiter>(), nullptr);
  ASSERT_NE(text->GetNode()->GetComponent<CharFader>(), nullptr);
  auto visibleQuads = [&] {
    text->Rebuild();
    return static_cast<int>(text->mesh.vertices.size() / 4);
  };
  const double dt = 1.0 / 60;
  Frame(dt);
  EXPECT_EQ(visibleQuads(), 1);
  EXPECT_EQ(text->mesh.colors[0].a, static_cast<std::uint8_t>(static_cast<float>(dt) / 0.1f * 255));
  // 0.1 s at 60 fps: the letter completes on its 6th or 7th frame.
  int frames = 1;
  while (fader->currentLetterIndex == 0) {
    Frame(dt);
    ++frames;
  }
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 7);
  Frame(dt);
  EXPECT_EQ(visibleQuads(), 2);
  while (fader->currentLetterIndex == 1) Frame(dt);
  // The space takes no time: the next frame already fades the third letter.
  Frame(dt);
  EXPECT_EQ(fader->currentLetterIndex, 3);
  EXPECT_EQ(visibleQuads(), 4);
  while (fader->Enabled()) Frame(dt);
  EXPECT_FALSE(text->GetNode()->GetComponent<CharLimiter>()->Enabled());
  EXPECT_EQ(visibleQuads(), 4);
  EXPECT_EQ(text->mesh.colors.back().a, 255);
}

TEST_F(HyphenationTest, LimiterBounds) {
  auto* text = MakeText("abc");
  auto* limiter = text->GetNode()->AddComponent<CharLimiter>();
  EXPECT_EQ(Rebuilt(*text).vertices.size(), 12u);  // -1: untouched
  limiter->SetNumberOfLetters(0);
  EXPECT_TRUE(Rebuilt(*text).vertices.empty());
  limiter->SetNumberOfLetters(9);
  EXPECT_EQ(Rebuilt(*text).vertices.size(), 12u);
  auto* fader = text->GetNode()->AddComponent<CharFader>();
  fader->SetCharAlpha(1, 40);
  const auto& mesh = Rebuilt(*text);
  EXPECT_EQ(mesh.colors[3].a, 255);
  EXPECT_EQ(mesh.colors[4].a, 40);
  EXPECT_EQ(mesh.colors[7].a, 40);
  EXPECT_EQ(mesh.colors[8].a, 255);
}

TEST_F(HyphenationTest, LegalNoticeHasThirteenHeadedSections) {
  auto* text = MakeText("");
  text->GetNode()->AddComponent<RavEzedeLaw>();
  int headings = 0;
  for (size_t at = text->text.find("■"); at != std::string::npos; at = text->text.find("■", at + 1)) ++headings;
  EXPECT_EQ(headings, 13);
  EXPECT_TRUE(base::StartsWith(text->text, "■"));
}

}  // namespace
