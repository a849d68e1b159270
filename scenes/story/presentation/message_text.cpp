/*
 * Turns one progress value into the alpha of each character's quad. The controller raises ratio
 * and marks the label dirty, and ModifyMesh applies the new value when the mesh is rebuilt. When
 * the pace follows a voice, GetTextShowWeight first gives pauses and kanji a larger share of the
 * progress; the weights are kept until the text changes.
 */
#include "scenes/story/presentation/message_text.h"

#include <re2/re2.h>

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace adv {
namespace {

// Commas and full stops weigh 4 and 5, so the reveal lingers on them as a speaker would. A
// character that matches no range weighs 0 and appears together with the next one.
float CharacterWeight(const std::u16string& s, size_t i) {
  const char16_t c = s[i];
  const char16_t next = i + 1 < s.size() ? s[i + 1] : 0;
  if (c == u'\u2014' || c == u'\u2026') return next == c ? 0.0f : 5.0f;
  if ((c >= 0x3041 && c <= 0x309F) || c == 0x30FC || c == 0x30A0) {
    // Voiced marks U+3099 to U+309C fall in the hiragana block and weigh the same.
    return 1;
  }
  if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FCF) || (c >= 0xF900 && c <= 0xFAFF)) return 1.5f;
  if ((c >= 0xFF65 && c <= 0xFF9F) || (c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
      (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF3A) ||
      (c >= 0xFF41 && c <= 0xFF5A) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
    return 1;
  }
  if (c == 0x3000 || c == 0x3001) return 4;
  if (c == 0x3002) return 5;
  if (c == 0x2013 || c == 0x2015) return 2;
  return 0;
}

const RE2& WeightlessMarkup() {
  static const RE2 re("<b>|</b>|<i>|</i>|<size=.*?>|</size>|<color=.*?>|</color>|<material=.*?>|</material>");
  return re;
}

}  // namespace

std::vector<float> MessageText::GetTextShowWeight(const std::string& str) {
  const std::u16string s = base::ToUtf16(str);
  std::vector<float> weights;
  weights.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0x3002 && i + 1 == s.size()) break;
    weights.push_back(CharacterWeight(s, i));
  }
  re2::StringPiece input(str), match;
  size_t pos = 0;
  while (pos < str.size() && WeightlessMarkup().Match(input, pos, str.size(), RE2::UNANCHORED, &match, 1)) {
    // RE2 reports byte positions in UTF-8, whereas weights are stored per UTF-16 unit, so both
    // start and length are converted.
    const size_t begin = static_cast<size_t>(match.data() - str.data());
    const size_t first = base::Utf16Length(std::string_view(str).substr(0, begin));
    const size_t count = base::Utf16Length(std::string_view(match.data(), match.size()));
    for (size_t k = first; k < first + count && k < weights.size(); ++k) weights[k] = 0;
    pos = begin + std::max<size_t>(match.size(), 1);
  }
  return weights;
}

void MessageText::ModifyMesh(engine::ui::MeshBuilder& builder) {
  if (!IsActiveAndEnabled()) return;
  const int vertexCount = builder.currentVertCount();
  if (vertexCount < 4) return;
  const engine::ui::Graphic* g = graphic();
  const auto* text = dynamic_cast<const engine::ui::Text*>(g);
  if (IsVoiceLink && text && text->text != _weighedText) {
    _weighedText = text->text;
    std::string plain;
    plain.reserve(_weighedText.size());
    // Line breaks are left out to keep weight i in step with quad i.
    for (char c : _weighedText) {
      if (c != '\n' && c != '\r') plain += c;
    }
    _weights = GetTextShowWeight(plain);
    _weightSum = 0;
    for (float w : _weights) _weightSum += w;
  }
  const int quads = vertexCount / 4;
  const float s = static_cast<float>(showSimultaneouslyCount);
  std::vector<engine::Color32>& colors = builder.VertexArrays().colors;
  float before = 0;
  for (int i = 0; i < quads; ++i) {
    // A quad fades in over s units of progress. With four quads, s = 4 and ratio 0.5, quad 1 gets
    // (0.5 * 8 - 1) / 4 = 0.75. Adding s to the total lets the last quad reach 1 at ratio 1.
    float v = IsVoiceLink ? (ratio * (_weightSum + s) - before) / s
                          : (ratio * (static_cast<float>(quads) + s) - static_cast<float>(i)) / s;
    v = std::clamp(v, 0.0f, 1.0f);
    for (size_t k = static_cast<size_t>(i) * 4; k < static_cast<size_t>(i) * 4 + 4; ++k) {
      // Scales the existing alpha, so a translucent label keeps its own maximum.
      const float a = std::clamp(v * static_cast<float>(colors[k].a), 0.0f, 255.0f);
      colors[k].a = static_cast<std::uint8_t>(a);
    }
    // Added after use, so a quad waits for the weights before it but not for its own.
    if (IsVoiceLink && static_cast<size_t>(i) < _weights.size()) before += _weights[static_cast<size_t>(i)];
  }
}

}  // namespace adv
