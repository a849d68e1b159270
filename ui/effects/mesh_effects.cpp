/*
 * Builds or alters UI vertex data in the mesh hooks, and pushes bound colours and sizes into
 * shadow settings from a binder and a per-frame update. The mesh hooks all write through the
 * builder they are given: the shadow rewrites its contents as stacked layers, the scan quad
 * appends to them, and the curved image replaces them with a strip of columns. The outline code
 * touches no vertices; it scales blurs captured once from the effect, so repeated updates do not
 * accumulate.
 */
#include "ui/effects/mesh_effects.h"

#include <algorithm>
#include <cmath>

#include "base/parse.h"
#include "engine/core/node.h"
#include "framework/debug.h"

namespace kavro::coreui {

namespace {

// `color` with its alpha scaled by the vertex's own.
engine::Color32 ShadowColor(engine::Color32 color, engine::Color32 vertex) {
  // The product is at most 255 * 255, so the quotient fits a byte; the division rounds down, so 64
  // over a vertex alpha of 128 gives 32.
  const int alpha = color.a * vertex.a / 255;
  return {color.r, color.g, color.b, static_cast<std::uint8_t>(alpha)};
}

}  // namespace

// The range must lie inside `verts`. The untouched copies land at the end, so a further layer
// would start from the old size and run to the new one.
void DropShadow::ApplyShadow(std::vector<engine::ui::UIVertex>& verts, engine::Color32 color, int start, int end,
                             float x, float y) {
  if (end <= start) return;
  // The copies first (the vector may move), then the shadow over the originals.
  const size_t old = verts.size();
  verts.resize(old + static_cast<size_t>(end - start));
  // The iterators are taken after the resize, which may have reallocated the storage.
  std::copy(verts.begin() + start, verts.begin() + end, verts.begin() + static_cast<std::ptrdiff_t>(old));
  for (int i = start; i < end; ++i) {
    auto& v = verts[static_cast<size_t>(i)];
    v.position = v.position + engine::Vector3{x, y, 0};
    v.color = ShadowColor(color, v.color);
  }
}

namespace {

// `out` becomes one copy of `block` per layer, `edit(layer, copy, count)` changing each copy
// while it is fresh in the cache, then `block` itself, cut to `whole` elements.
template <class T, class Edit>
void AppendLayers(std::vector<T>& out, const std::vector<T>& block, size_t layers, size_t whole, Edit edit) {
  // `out` is emptied before `block` is read, so the two must be different vectors.
  out.clear();
  out.reserve(block.size() * (layers + 1));
  for (size_t k = 0; k < layers; ++k) {
    const size_t at = out.size();
    out.insert(out.end(), block.begin(), block.end());
    // The pointer is taken after the insert and is valid just for this call; `edit` must not
    // resize `out`.
    edit(k, out.data() + at, block.size());
  }
  out.insert(out.end(), block.begin(), block.end());
  out.resize(whole);
}

// Taking `const void*` lets one function serve the normal, tangent and uv arrays, whatever their
// element type.
void Unchanged(size_t, const void*, size_t) {}

}  // namespace

// Treats the vertex stream as a triangle list, three vertices per triangle, and rebuilds it as
// shadow layers followed by the original.
void DropShadow::ModifyMesh(engine::ui::MeshBuilder& builder) {
  if (!IsActiveAndEnabled()) return;
  std::vector<engine::ui::UIVertex>& originals = _list;
  builder.GetUIVertexStream(originals);
  // Leaves the builder's mesh as it was; this also keeps a zero `m_Divisions` away from the
  // divisions below.
  if (m_Distance <= 0 || m_Divisions < 1) return;
  // One layer per point of the disc around the text, each the original vertices moved and
  // coloured, in order; the originals follow the last. Only whole triangles are kept.
  std::vector<Layer>& layers = _layers;
  layers.clear();
  const int d = m_Divisions;
  for (int r = -d; r <= d; ++r) {
    for (int q = -d; q <= d; ++q) {
      // The centre is skipped because the original text is drawn there.
      if (r == 0 && q == 0) continue;
      const float dx = static_cast<float>(q) / static_cast<float>(d);
      const float dy = static_cast<float>(r) / static_cast<float>(d);
      const float f = dx * dx + dy * dy;
      // `f` is the squared distance, so points outside the unit disc drop out without a root. With
      // 2 divisions, (1, 1) gives 0.5 and stays, while (2, 1) gives 1.25 and goes; 12 layers
      // remain.
      if (f > 1) continue;
      engine::Color layer = m_EffectColor;
      // The curve is read at the true distance, 0 to 1, and gives the share of alpha lost; a
      // linear curve makes the rim fully transparent.
      layer.a = m_EffectColor.a * (1 - m_DecayRate.Evaluate(std::sqrt(f)));
      layers.push_back({engine::ui::ToColor32(layer), {dx * m_Distance + m_Offset.x, dy * m_Distance + m_Offset.y, 0}});
    }
  }
  const size_t n = originals.size();
  // Rounds down to a multiple of three: 6 vertices and 12 layers give 78, while 4 vertices and 4
  // layers give 20, cut to 18.
  const size_t whole = n * (layers.size() + 1) / 3 * 3;
  // The originals one attribute array each, then every array written layer by layer.
  engine::ui::Mesh& block = _block;
  builder.Clear();
  for (const engine::ui::UIVertex& v : originals) builder.AddVert(v);
  engine::ui::Mesh& out = builder.VertexArrays();
  // A separate copy is needed, since `out` refers to the builder's own arrays and each of them is
  // cleared before its layers are written.
  block = out;
  const size_t count = layers.size();
  AppendLayers(out.vertices, block.vertices, count, whole, [&](size_t k, engine::Vector3* p, size_t m) {
    const engine::Vector3 offset = layers[k].offset;
    for (size_t i = 0; i < m; ++i) p[i] = p[i] + offset;
  });
  AppendLayers(out.colors, block.colors, count, whole, [&](size_t k, engine::Color32* c, size_t m) {
    const engine::Color32 color = layers[k].color;
    for (size_t i = 0; i < m; ++i) c[i] = ShadowColor(color, c[i]);
  });
  AppendLayers(out.normals, block.normals, count, whole, Unchanged);
  AppendLayers(out.tangents, block.tangents, count, whole, Unchanged);
  for (int k = 0; k < 4; ++k) AppendLayers(out.uvs[k], block.uvs[k], count, whole, Unchanged);
  // Vertices are not shared between triangles, so the indices simply count up. Layer order is
  // therefore draw order, with the original on top.
  for (size_t t = 0; t < whole; t += 3) {
    const int a = static_cast<int>(t);
    builder.AddTriangle(a, a + 1, a + 2);
  }
}

}  // namespace kavro::coreui

namespace core::binder {

void DropShadowColorBinder::Apply(kavro::coreui::DropShadow& shadow, engine::Color color) {
  // Without `IsBindAlpha` the shadow keeps its present alpha: opaque green bound to a shadow of
  // alpha 0.5 gives green at 0.5.
  if (IsBindAlpha) {
    shadow.SetEffectColor(color);
  } else {
    shadow.SetEffectColor({color.r, color.g, color.b, shadow.EffectColor().a});
  }
}

}  // namespace core::binder

namespace kavro::materials::ui {

void ScanEffect::ModifyMesh(engine::ui::MeshBuilder& builder) {
  if (!_rectTransform) _rectTransform = GetNode()->GetRectTransform();
  // Read before any vertex is added, so the triangles index the new quad and not the vertices
  // already in the builder.
  const int k = builder.currentVertCount();
  const engine::Color32 white{255, 255, 255, 255};
  struct Corner {
    engine::Vector3 position;
    engine::Vector4 uv;
  };
  const Corner corners[4] = {{{-960, -540, 0}, {0, 0}},
                             {{-960, 540, 0}, {0, 1}},
                             {{960, 540, 0}, {1, 1}},
                             {{960, -540, 0}, {1, 0}}};
  for (const Corner& c : corners) {
    engine::ui::UIVertex v;
    v.position = c.position;
    v.color = white;
    v.normal = {0, 0, 0};
    v.tangent = {0, 0, 0, 0};
    v.uv0 = c.uv;
    v.uv1 = {1, 0};
    v.uv2 = {};
    v.uv3 = {};
    builder.AddVert(v);
  }
  builder.AddTriangle(k, k + 1, k + 2);
  builder.AddTriangle(k + 2, k + 3, k);
}

}  // namespace kavro::materials::ui

namespace kavro::materials::_3d {

// Replaces the flat quad by `Accuracy` segments between columns of two vertices, each column
// pushed along z by its distance from the canvas centre.
void CurveImage::OnPopulateMesh(engine::ui::MeshBuilder& builder) {
  if (!IsCurve || !sprite) {
    engine::ui::Image::OnPopulateMesh(builder);
    return;
  }
  const int segments = static_cast<int>(Accuracy);
  // The cast drops the fraction, so 2.5 becomes 2 and fails the comparison.
  if (Accuracy < 1 || static_cast<float>(segments) != Accuracy) {
    if (!_reportedAccuracy) {
      _reportedAccuracy = true;
      ::core::Debug::LogWarning("CurveImage: Accuracy must be a whole number of at least 1; drawn flat");
    }
    engine::ui::Image::OnPopulateMesh(builder);
    return;
  }
  if (!BaseCanvas) BaseCanvas = canvas();
  const engine::Rect r = GetPixelAdjustedRect();
  const engine::media::Sprite& s = *sprite;
  // The sprite's empty border, in proportion to its full size.
  const float pl = s.textureRectOffset.x, pb = s.textureRectOffset.y;
  const float pr = s.rect.width - (s.textureRectOffset.x + s.textureRect.width);
  const float pt = s.rect.height - (s.textureRectOffset.y + s.textureRect.height);
  // A sprite of zero size divides by 1 instead of 0.
  const float sw = s.rect.width != 0 ? s.rect.width : 1, sh = s.rect.height != 0 ? s.rect.height : 1;
  const float x0 = r.x + r.width * (pl / sw), y0 = r.y + r.height * (pb / sh);
  const float x1 = r.x + r.width * ((sw - pr) / sw), y1 = r.y + r.height * ((sh - pt) / sh);
  const engine::Vector4 uv = engine::ui::SpriteOuterUV(sprite.get());
  const engine::Color32 c = engine::ui::ToColor32(color);
  builder.Clear();
  engine::ui::Canvas* base = BaseCanvas.Get();
  const engine::RectTransform* canvasRect = base ? base->GetNode()->GetRectTransform() : nullptr;
  const double w = canvasRect ? canvasRect->RectSize().x : 0;
  const engine::Vector3 canvasPos = base ? base->GetNode()->Position() : engine::Vector3{};
  const engine::Vector3 pos = GetNode()->Position();
  const float scaleX = GetNode()->LossyScale().x;
  // The canvas position in the image's own horizontal units, which is where the ellipse has its
  // centre.
  const float cx = scaleX != 0 ? (canvasPos.x - pos.x) / scaleX : 0;
  for (int k = 0; k <= segments; ++k) {
    const float x = x0 + static_cast<float>(k) * (x1 - x0) / Accuracy;
    const double dd = static_cast<double>(x) - cx;
    const double half = w / 2;
    // With a canvas 1920 wide and `Depth` 100, a column 768 from the centre gets 100 * 576 / 960 =
    // 60.
    const double root = Depth * std::sqrt(half * half - dd * dd) / half;
    // Columns beyond the canvas edge, or a canvas of zero width, give NaN, which fails the
    // comparison and leaves z at 0.
    const float z = root > 0 && root < 1e9 ? static_cast<float>(root) : 0;
    const float u = uv.x + static_cast<float>(k) * (uv.z - uv.x) / Accuracy;
    builder.AddVert({x, y0, z}, c, engine::Vector4(u, uv.y));
    builder.AddVert({x, y1, z}, c, engine::Vector4(u, uv.w));
  }
  // Column j holds vertices 2j (bottom) and 2j + 1 (top), so each segment joins four neighbouring
  // indices.
  for (int j = 0; j < segments; ++j) {
    builder.AddTriangle(2 * j, 2 * j + 1, 2 * j + 2);
    builder.AddTriangle(2 * j + 2, 2 * j + 1, 2 * j + 3);
  }
}

}  // namespace kavro::materials::_3d

engine::ui::ShadowOutline* OutlineAnimator::UIEFfect() {
  // A failed lookup is not remembered, so an effect added later is still found.
  if (!_UIEFfect) _UIEFfect = GetComponent<engine::ui::ShadowOutline>();
  return _UIEFfect.Get();
}

void OutlineAnimator::Update() {
  using core::binding::DataBinding;
  engine::ui::ShadowOutline* effect = UIEFfect();
  if (!effect) return;
  // Must run before the blurs are written below, or the scaled values would be taken as the base.
  if (!_baseCaptured) {
    _baseCaptured = true;
    _baseBlur = effect->shadowBlur;
    for (const auto& s : effect->additionalShadows) _baseAdditionalBlurs.push_back(s.blur);
  }
  engine::Color colour{0, 0, 0, 0};
  // The text is tried as a literal colour first and looked up as a key second; if both fail, the
  // colour stays transparent black.
  const std::string key = DataBinding::Template(Color, this);
  if (auto parsed = core::binder::ParseHtmlColor(key)) {
    colour = *parsed;
  } else if (auto found = core::binder::ResolveColor(key, GetNode())) {
    colour = *found;
    DataBinding::Register(key, this);
  }
  // A parsed alpha replaces the colour's own; text that does not parse leaves it alone.
  if (auto alpha = base::TryParseFloat(DataBinding::Template(Alpha, this))) colour.a = *alpha;
  // Fades the outline out at small blurs and meets full alpha at 0.2: blur 0.1 halves the alpha.
  if (blur < 0.2f) colour.a *= blur * 5;
  effect->shadowBlur = _baseBlur * blur;
  // The main blur is already set by now; distances and colours stay as they were.
  if (outlineSize.empty()) return;
  effect->effectDistance = {outlineSize[0] * size, outlineSize[0] * size};
  effect->shadowColor = colour;
  const size_t extra = outlineSize.size() - 1;
  if ((extra > effect->additionalShadows.size() || extra > _baseAdditionalBlurs.size()) && !_reportedShadows) {
    _reportedShadows = true;
    core::Debug::LogWarning("OutlineAnimator: fewer additional shadows than outline sizes");
  }
  for (size_t i = 1; i < outlineSize.size(); ++i) {
    // Both lists are checked because the effect's shadows may have changed in number since the
    // blurs were captured.
    if (i - 1 >= effect->additionalShadows.size() || i - 1 >= _baseAdditionalBlurs.size()) break;
    auto& shadow = effect->additionalShadows[i - 1];
    shadow.effectDistance = {outlineSize[i] * size, outlineSize[i] * size};
    shadow.effectColor = colour;
    shadow.blur = _baseAdditionalBlurs[i - 1] * blur;
  }
}
