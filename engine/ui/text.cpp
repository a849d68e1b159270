#include <algorithm>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

constexpr std::u16string_view kTagNames[] = {u"b", u"i", u"size", u"color", u"material", u"quad"};

// Length of a rich-text tag starting at `i`, or 0 when none starts there.
size_t TagLength(std::u16string_view s, size_t i) {
  if (s[i] != u'<') return 0;
  size_t close = s.find(u'>', i + 1);
  if (close == std::u16string_view::npos) return 0;
  std::u16string_view inner = s.substr(i + 1, close - i - 1);
  if (!inner.empty() && inner[0] == u'/') inner.remove_prefix(1);
  size_t nameEnd = inner.find_first_of(u"= ");
  std::u16string_view name = inner.substr(0, nameEnd);
  for (auto known : kTagNames) {
    if (name == known) return close - i + 1;
  }
  return 0;
}

// Marks the units that belong to rich-text tags.
std::vector<bool> TagUnits(std::u16string_view s, bool richText) {
  std::vector<bool> tag(s.size(), false);
  if (!richText) return tag;
  for (size_t i = 0; i < s.size();) {
    size_t n = TagLength(s, i);
    if (n == 0) {
      ++i;
      continue;
    }
    std::fill(tag.begin() + static_cast<std::ptrdiff_t>(i), tag.begin() + static_cast<std::ptrdiff_t>(i + n), true);
    i += n;
  }
  return tag;
}

bool IsWide(char16_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6);
}

}  // namespace

float Text::Advance(char16_t unit, int size) {
  if (unit == u'\n' || unit == u'\r') return 0;
  // A surrogate pair draws one wide glyph over its two units.
  if (unit >= 0xD800 && unit <= 0xDFFF) return size * 0.5f;
  return IsWide(unit) ? static_cast<float>(size) : size * 0.5f;
}

void Text::SetText(std::string value) {
  if (value == text) return;
  text = std::move(value);
  SetVerticesDirty();
}

float Text::preferredWidth() const {
  const std::u16string s = base::ToUtf16(text);
  const std::vector<bool> tag = TagUnits(s, richText);
  float widest = 0, line = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    if (!tag[i]) line += Advance(s[i], fontSize);
  }
  return std::max(widest, line);
}

void Text::OnPopulateMesh(MeshBuilder& builder) {
  builder.Clear();
  const std::u16string s = base::ToUtf16(text);
  const std::vector<bool> tag = TagUnits(s, richText);
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = ToColor32(color);
  const float size = static_cast<float>(fontSize);
  float x = r.x, top = r.y + r.height;
  for (size_t i = 0; i < s.size(); ++i) {
    const float advance = tag[i] ? 0 : Advance(s[i], fontSize);
    if (horizontalOverflow == HorizontalWrapMode::Wrap && advance > 0 && x > r.x && x + advance > r.x + r.width) {
      x = r.x;
      top -= size;
    }
    const float left = x, right = x + advance, bottom = top - size;
    const int start = builder.currentVertCount();
    builder.AddVert({right, bottom, 0}, c, Vector4(1, 0));
    builder.AddVert({right, top, 0}, c, Vector4(1, 1));
    builder.AddVert({left, top, 0}, c, Vector4(0, 1));
    builder.AddVert({left, bottom, 0}, c, Vector4(0, 0));
    builder.AddTriangle(start, start + 1, start + 2);
    builder.AddTriangle(start + 2, start + 3, start);
    if (s[i] == u'\n') {
      x = r.x;
      top -= size;
    } else {
      x += advance;
    }
  }
}

}  // namespace engine::ui
