/*
 * Measures and lays out text, one glyph per UTF-16 unit. TagUnits marks rich-text tags, which keep
 * their glyphs but get no width, so glyph indices match the units of the string. Layout breaks
 * lines, aligns them and caches the result; preferredHeight, GetGlyphCorners and OnPopulateMesh
 * read from it, while preferredWidth measures by itself and ignores wrapping.
 */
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
  // The slash is dropped so that closing tags match the same names. The name ends at an equals
  // sign or a space, so color=red is looked up as color.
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

// At size 20 a plain letter takes 10, a wide one 20 and a line break 0.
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
  // The last line may have no newline to close it, so it is compared here.
  return std::max(widest, line);
}

const Text::LayoutCache& Text::Layout() const {
  const Rect r = GetPixelAdjustedRect();
  LayoutCache& cache = _layout;
  // Each input of the layout is compared. A new setting that moves glyphs must be added here and
  // to the copies below, or stale positions are returned.
  if (cache.valid && cache.text == text && cache.fontSize == fontSize && cache.richText == richText &&
      cache.wrap == horizontalOverflow && cache.alignment == alignment && cache.rect.x == r.x && cache.rect.y == r.y &&
      cache.rect.width == r.width && cache.rect.height == r.height) {
    return cache;
  }
  cache.text = text;
  cache.fontSize = fontSize;
  cache.richText = richText;
  cache.wrap = horizontalOverflow;
  cache.alignment = alignment;
  cache.rect = r;
  cache.valid = true;
  const std::u16string s = base::ToUtf16(text);
  const std::vector<bool> tag = TagUnits(s, richText);
  const float size = static_cast<float>(fontSize);
  std::vector<Glyph>& glyphs = cache.glyphs;
  glyphs.resize(s.size());
  // Lines by their width; glyph x positions are relative to the line's start at first.
  std::vector<float> widths{0};
  std::vector<int> lineOf(s.size());
  float x = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const float advance = tag[i] ? 0 : Advance(s[i], fontSize);
    // Wraps between units, not words. With size 20 and a width of 50, five plain letters fit and
    // the sixth starts a new line. Requiring x > 0 keeps a glyph wider than the rectangle from
    // leaving an empty line before it, and units without width never wrap.
    if (horizontalOverflow == HorizontalWrapMode::Wrap && advance > 0 && x > 0 && x + advance > r.width) {
      widths.push_back(0);
      x = 0;
    }
    glyphs[i].left = x;
    glyphs[i].right = x + advance;
    glyphs[i].lineBreak = s[i] == u'\n' || s[i] == u'\r';
    lineOf[i] = static_cast<int>(widths.size()) - 1;
    if (s[i] == u'\n') {
      widths.push_back(0);
      x = 0;
    } else {
      x += advance;
      widths.back() = x;
    }
  }
  // The widths start with one entry, so empty text still counts as one line.
  cache.lines = static_cast<int>(widths.size());
  const float height = static_cast<float>(cache.lines) * size;
  // The alignment value is read as a cell of a 3 by 3 grid: 5 gives row 1, column 2, which is
  // middle and right.
  const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
  // For y 0, height 100 and two lines of 20, the top is 100, 70 or 40 for rows 0, 1 and 2.
  const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + height) / 2 : r.y + height;
  for (size_t i = 0; i < s.size(); ++i) {
    const float w = widths[static_cast<size_t>(lineOf[i])];
    const float left = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
    Glyph& g = glyphs[i];
    // Moves the line-relative x into the rectangle's space, which has to wait until the full width
    // of the line is known.
    g.left += left;
    g.right += left;
    g.top = top - static_cast<float>(lineOf[i]) * size;
    g.bottom = g.top - size;
  }
  return cache;
}

float Text::preferredHeight() const { return static_cast<float>(Layout().lines * fontSize); }

void Text::GetGlyphCorners(std::vector<Vector3>& corners) const {
  const LayoutCache& layout = Layout();
  corners.clear();
  corners.reserve(layout.glyphs.size() * 4);
  // Tags and line breaks get their corners too, so those of unit i start at index 4 * i.
  for (const Glyph& g : layout.glyphs) {
    corners.push_back({g.left, g.top, 0});
    corners.push_back({g.right, g.top, 0});
    corners.push_back({g.right, g.bottom, 0});
    corners.push_back({g.left, g.bottom, 0});
  }
}

void Text::OnPopulateMesh(MeshBuilder& builder) {
  builder.Clear();
  const LayoutCache& layout = Layout();
  const Color32 c = ToColor32(color);
  int quads = 0;
  // The count must follow the same condition as the skip below, since the arrays are then filled
  // by index without a bounds check.
  for (const Glyph& g : layout.glyphs) quads += lineBreakQuads || !g.lineBreak ? 1 : 0;
  std::size_t k = static_cast<std::size_t>(builder.AppendQuads(quads));
  Mesh& arrays = builder.VertexArrays();
  Vector3* position = arrays.vertices.data();
  Vector4* uv = arrays.uvs[0].data();
  Color32* colors = arrays.colors.data();
  for (const Glyph& g : layout.glyphs) {
    if (!lineBreakQuads && g.lineBreak) continue;
    position[k] = {g.right, g.bottom, 0};
    uv[k] = Vector4(1, 0);
    position[k + 1] = {g.right, g.top, 0};
    uv[k + 1] = Vector4(1, 1);
    position[k + 2] = {g.left, g.top, 0};
    uv[k + 2] = Vector4(0, 1);
    position[k + 3] = {g.left, g.bottom, 0};
    uv[k + 3] = Vector4(0, 0);
    for (std::size_t j = 0; j < 4; ++j) colors[k + j] = c;
    k += 4;
  }
}

Text::Text() = default;
Text::Text(const Text&) = default;
Text::~Text() = default;

}  // namespace engine::ui
