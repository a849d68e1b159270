/*
 * Edits a UI graphic's mesh one glyph quad at a time while the mesh is being rebuilt. ModifyMesh
 * copies the triangles into a pooled list, lets the virtual Modify change that list, and puts the
 * result back in place of the old mesh. UIVertexRects cuts the list into six-vertex views that
 * write straight through to it. Glyphs are hidden by shrinking their quad to a point, which keeps
 * the quad indices matching the glyph order. An effect shows only after a rebuild, so changed
 * settings need the graphic marked dirty.
 */
#include "ui/effects/ui_effector.h"

#include <re2/re2.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/text.h"
#include "engine/core/node.h"

namespace kavro::uieffector {
namespace {

using engine::Vector3;

engine::Color WithAlphaScaled(const UIVertex& v, float factor) {
  engine::Color c = engine::ui::ToColor(v.color);
  c.a *= factor;
  return c;
}

// UTF-16 spans [start, end) of the pattern's matches in `text`.
std::vector<std::pair<size_t, size_t>> MatchSpans(const std::string& text, const RE2& pattern) {
  std::vector<std::pair<size_t, size_t>> spans;
  re2::StringPiece match;
  size_t pos = 0;
  while (pos < text.size() && pattern.Match(text, pos, text.size(), RE2::UNANCHORED, &match, 1)) {
    // An empty match would leave pos where it is and loop forever.
    if (match.empty()) break;
    const size_t begin = static_cast<size_t>(match.data() - text.data());
    // RE2 works in bytes, while glyphs are counted in UTF-16 units. In "é<b>" the tag starts at
    // byte 2 but at unit 1, so its span is [1, 4).
    const size_t start = base::Utf16Length(std::string_view(text).substr(0, begin));
    spans.emplace_back(start, start + base::Utf16Length(std::string_view(match.data(), match.size())));
    pos = begin + match.size();
  }
  return spans;
}

}  // namespace

UIVertex& UIVertexRect::operator[](int i) {
  if (i < 0 || i > 5) throw std::out_of_range("Index was out of range.");
  // The reference points into the vector and may dangle once Add grows the stream. The view itself
  // holds only a pointer and an index, so it stays usable.
  return (*Stream)[static_cast<size_t>(Index + i)];
}

// The quad is two triangles, 0-1-2 and 3-4-5, that meet along this corner and the left-top one.
// Both copies must move together or the quad tears.
void UIVertexRect::SetRightBottom(Vector3 p) {
  (*Stream)[static_cast<size_t>(Index)].position = p;
  (*Stream)[static_cast<size_t>(Index + 5)].position = p;
}
void UIVertexRect::SetRightTop(Vector3 p) { (*Stream)[static_cast<size_t>(Index + 1)].position = p; }
void UIVertexRect::SetLeftTop(Vector3 p) {
  (*Stream)[static_cast<size_t>(Index + 2)].position = p;
  (*Stream)[static_cast<size_t>(Index + 3)].position = p;
}
void UIVertexRect::SetLeftBottom(Vector3 p) { (*Stream)[static_cast<size_t>(Index + 4)].position = p; }

Vector3 UIVertexRect::CenterPosition() const {
  return (LeftTop() + LeftBottom() + RightTop() + RightBottom()) / 4.0f;
}

void UIVertexRect::LerpPosition(Vector3 target, float value) {
  auto lerp = [&](Vector3 corner) { return corner + (target - corner) * value; };
  SetLeftTop(lerp(LeftTop()));
  SetRightTop(lerp(RightTop()));
  SetLeftBottom(lerp(LeftBottom()));
  SetRightBottom(lerp(RightBottom()));
}

UIVertex UIVertexRect::LerpPosition(UIVertex from, Vector3 to, float time) {
  from.position = from.position + (to - from.position) * time;
  return from;
}

// Scales about the centre by moving corners the fraction 1 - value towards it. 0 collapses the
// quad to a point; 2 gives -1, so a corner 3 units out ends 6 units out.
void UIVertexRect::MultipleSize(float value) { LerpPosition(CenterPosition(), 1 - value); }

void UIVertexRect::Translate(Vector3 translation) {
  SetLeftTop(LeftTop() + translation);
  SetRightTop(RightTop() + translation);
  SetLeftBottom(LeftBottom() + translation);
  SetRightBottom(RightBottom() + translation);
}

void UIVertexRect::SetColor(engine::Color color) {
  const engine::Color32 c = engine::ui::ToColor32(color);
  for (int i = 0; i < 6; ++i) (*Stream)[static_cast<size_t>(Index + i)].color = c;
}

UIVertexRects::UIVertexRects(VertexStream* stream) : _stream(stream) {
  // A trailing incomplete quad gets no view: 14 vertices give quads at 0 and 6.
  for (int i = 0; i + 6 <= static_cast<int>(stream->size()); i += 6) Rects.emplace_back(stream, i);
}

UIVertexRect UIVertexRects::Add(UIVertexRect rect) {
  // The index must be taken before the vertices are appended, because Count follows the stream's
  // size.
  UIVertexRect added(_stream, Count() * 6);
  Rects.push_back(added);
  for (int i = 0; i < 6; ++i) {
    UIVertex copy = (*rect.Stream)[static_cast<size_t>(rect.Index + i)];
    _stream->push_back(copy);
  }
  return added;
}

void UIEffector::ModifyMesh(engine::ui::MeshBuilder& builder) {
  auto list = EffectorListPool::Get();
  builder.GetUIVertexStream(*list);
  Modify(*list);
  // Clearing has to come after the stream is read and before it is added back; otherwise the old
  // triangles would be lost or drawn twice.
  builder.Clear();
  builder.AddUIVertexTriangleStream(*list);
  EffectorListPool::Release(std::move(list));
}

void UIEffector::Update() {
  // Dirty is not reset here, so while it is set a rebuild is requested on every update.
  if (!Dirty) return;
  if (engine::ui::Graphic* graphic = TargetGraphic()) graphic->SetVerticesDirty();
}

engine::RectTransform* UIEffector::Rect() {
  if (!_rectTransform) _rectTransform = GetNode()->GetRectTransform();
  return _rectTransform.Get();
}

void TextTypingEffect::Modify(VertexStream& stream) {
  if (!_text) _text = GetComponent<engine::ui::Text>();
  static const RE2 pattern(SupportedTagRegexPattersn);
  const std::vector<std::pair<size_t, size_t>> spans =
      _text ? MatchSpans(_text->text, pattern) : std::vector<std::pair<size_t, size_t>>{};
  UIVertexRects rects(&stream);
  int counted = 0;
  for (int i = 0; i < static_cast<int>(rects.Rects.size()); ++i) {
    // Quad i is taken to be UTF-16 unit i of the text, tags included. For "<b>Hi</b>" with
    // LetterCount 1, the tags cover [0, 3) and [5, 9), so quad 3 shows and quad 4 is collapsed.
    const auto unit = static_cast<size_t>(i);
    const bool inTag = std::any_of(spans.begin(), spans.end(),
                                   [unit](const auto& s) { return unit >= s.first && unit < s.second; });
    if (inTag) {
      rects[i].MultipleSize(0);
      continue;
    }
    if (counted >= LetterCount) rects[i].MultipleSize(0);
    ++counted;
  }
}

float GlyphProgress(int i, int n, float time, float animationTime, float nextTime) {
  // The span from the first glyph's start to the last one's end. For n = 4 with times 6 and 1 it
  // is 9: at time 0.5 glyph 0 is at 4.5 / 6 = 0.75 and glyph 3 at 1.5 / 6 = 0.25. animationTime
  // must be above zero.
  const float total = nextTime * static_cast<float>(n - 1) + std::max(nextTime, animationTime);
  return std::clamp((total * time - nextTime * static_cast<float>(i)) / animationTime, 0.0f, 1.0f);
}

void TextFadeEffect::Modify(VertexStream& stream) {
  UIVertexRects rects(&stream);
  const int n = static_cast<int>(rects.Rects.size());
  for (int i = 0; i < n; ++i) {
    const float p = Progress(i, n);
    // The first vertex's colour is written to all six, so a gradient within a glyph is flattened.
    rects[i].SetColor(WithAlphaScaled(rects[i][0], p));
  }
}

namespace {

// In [0, 1): where the glyph stands in its current blink. Single precision.
float FlashPhase(float progress, int flashCount) {
  const float count = static_cast<float>(flashCount);
  // The float type matters at progress 1 with a count of 3: 1/3 rounds slightly up, so the
  // remainder is just under a third and the phase close to 1, which keeps finished glyphs visible.
  return std::fmod(progress, 1.0f / count) * count;
}

}  // namespace

void TextFlashEffect::Modify(VertexStream& stream) {
  UIVertexRects rects(&stream);
  const int n = static_cast<int>(rects.Rects.size());
  for (int i = 0; i < n; ++i) {
    const float p = Progress(i, n);
    if (FlashPhase(p, FlashCount) <= 0.5f) rects[i].MultipleSize(0);
  }
}

void TextFlashEffect::LateUpdate() {
  // Asks for a rebuild every frame whatever Dirty says, so the blinking follows time by itself.
  if (engine::ui::Graphic* graphic = TargetGraphic()) graphic->SetVerticesDirty();
}

void TextFadeFlashEffect::Modify(VertexStream& stream) {
  UIVertexRects rects(&stream);
  const int n = static_cast<int>(rects.Rects.size());
  for (int i = 0; i < n; ++i) {
    const float p = Progress(i, n);
    if (FlashPhase(p, FlashCount) <= 0.5f) {
      rects[i].MultipleSize(0);
    } else {
      rects[i].SetColor(WithAlphaScaled(rects[i][0], p));
    }
  }
}

void GachaLabelEffect::Modify(VertexStream& stream) {
  UIVertexRects rects(&stream);
  const int n = static_cast<int>(rects.Rects.size());
  if (n < 1) return;
  const float s = 1.0f / static_cast<float>(n);
  const float w = animationtime;
  // Centre of a window of half-width w that sweeps over the glyphs; w must stay below 0.5. With n
  // = 10, w = 0.05 and time 0.5, c is about 0.506: glyph 5 is in the window, 6 and later are
  // hidden, 4 is hidden as just passed, and 0 to 3 are left alone.
  const float c = time / (1 - 2 * w) - w;
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(n);
    // Held by value because Add may reallocate Rects. The quads it appends lie beyond n and are
    // not visited.
    UIVertexRect glyph = rects[i];
    if (a >= c + w) {
      glyph.MultipleSize(0);
    } else if (a >= c - w) {
      // The copy is taken first and keeps the normal look; the original then becomes the enlarged,
      // half-transparent ghost, drawn beneath because it comes earlier in the stream.
      UIVertexRect copy = rects.Add(glyph);
      glyph.SetColor({1, 1, 1, 0.5f});
      glyph.MultipleSize(2);
      const float cx = glyph.CenterPosition().x;
      const float h = (glyph.RightTop() - glyph.RightBottom()).Magnitude();
      const float x0 = copy[0].position.x;
      const float y1 = copy[1].position.y;
      // The shift grows with the glyph's distance from x = 0, and h is already the doubled height.
      // A gap of 0 leaves the ghost centred on its glyph.
      glyph.Translate({cx * gap, h * std::sin(x0 + y1) * gap, 0});
    } else if (a + s > c - w) {
      glyph.MultipleSize(0);
    }
  }
}

void OutlineEffect::Modify(VertexStream&) {
  if (!_material) {
    // Looked up once and then kept, so a material assigned to the image later is not picked up.
    if (auto* image = GetComponent<engine::ui::Image>()) _material = image->material;
  }
  engine::RectTransform* rect = Rect();
  if (!_material || !rect) return;
  // The vertices stay untouched; the rebuild only serves as the moment to pass on the current size
  // and pivot.
  const engine::Vector2 size = rect->RectSize();
  _material->SetFloat("RenderingWidth", size.x);
  _material->SetFloat("RenderingHeight", size.y);
  _material->SetFloat("pivotx", rect->Pivot().x);
  _material->SetFloat("pivoty", rect->Pivot().y);
}

}  // namespace kavro::uieffector
