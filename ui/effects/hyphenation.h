// Japanese line breaking for UI texts, a letter-by-letter fader and the paid-currency notice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mesh_builder.h"

// Inserts line breaks so a message fits its text's width: Latin words stay whole, closing marks
// never start a line, opening brackets never end one, and rich-text tags stay balanced per line.
class HyphenationJpnMW : public engine::CloneableComponent<HyphenationJpnMW> {
 public:
  static constexpr const char* RITCH_TEXT_START = "(<color=.*?>)|(<b>)|(<size=.*?>)|(<i>)";
  static constexpr const char* RITCH_TEXT_END = "(</color>)|(</b>)|(</size>)|(</i>)";
  static const std::u16string HYP_FRONT;
  static const std::u16string HYP_BACK;
  static const std::u16string HYP_LATIN;

  static bool CHECK_HYP_FRONT(char16_t c);
  static bool CHECK_HYP_BACK(char16_t c);
  static bool IsLatin(char16_t c);
  // Whether the one-character string matches "\s"; NUL is not white space.
  static bool IsSpace(char16_t c);

  // `msg` with line breaks for the width of `textComp`; sets its overflow mode to overflow.
  static std::string GetHyphenationText(engine::ui::Text& textComp, const std::string& msg);
  // The unbreakable pieces of a text, in order.
  static std::vector<std::string> GetWordList(const std::string& tmpText);
  static float GetTextWidth(engine::ui::Text& textComp, const std::string& message);
  static float GetSpaceWidth(engine::ui::Text& textComp);
};

// Hides every letter past NumberOfLetters (-1: no limit). Four vertices per letter.
class CharLimiter : public engine::CloneableComponent<CharLimiter, engine::ui::BaseMeshEffect> {
 public:
  int NumberOfLetters() const { return _numberOfLetters; }
  void SetNumberOfLetters(int value);
  void ModifyMesh(engine::ui::MeshBuilder& builder) override;

 private:
  int _numberOfLetters = -1;
};

// Sets the alpha of one letter (-1: none).
class CharFader : public engine::CloneableComponent<CharFader, engine::ui::BaseMeshEffect> {
 public:
  int charIndex = -1;
  std::uint8_t alpha = 255;
  void SetCharAlpha(int index, std::uint8_t value);
  void ModifyMesh(engine::ui::MeshBuilder& builder) override;
};

// Reveals a text letter by letter, each letter fading in over CharFadeDuration.
class TextFader : public engine::CloneableComponent<TextFader> {
 public:
  bool IgnoreWhiteSpaces = true;
  bool StartOnEnable = true;
  float CharFadeDuration = 0.1f;
  engine::Ref<CharLimiter> charLimiter;
  engine::Ref<CharFader> charFader;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void PerformAnimation();
  void InitStart();

  int currentLetterIndex = 0;
  float currentCharFadeTime = 0;

 private:
  engine::Ref<engine::ui::Text> _text;
 public:
  using RefFields = engine::RefFields<&TextFader::charLimiter, &TextFader::charFader, &TextFader::_text>;
};

// Fills its text with the legal notice of the paid currency.
class RavEzedeLaw : public engine::CloneableComponent<RavEzedeLaw> {
 public:
  static const char* const kNotice;
  engine::Ref<engine::ui::Text> _text;
  void Awake() override;
  using RefFields = engine::RefFields<&RavEzedeLaw::_text>;
};
