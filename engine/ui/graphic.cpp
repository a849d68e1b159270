/*
 * Builds the quad meshes of UI graphics and decides whether a screen point hits one. Enabling a
 * graphic puts it in a static registry and queues it as dirty; RebuildDirtyGraphics later calls
 * Rebuild, which runs OnPopulateMesh and then the node's enabled mesh modifiers over one builder.
 * A flag on each graphic keeps repeated changes from queueing it again before its rebuild.
 * Canvases share the registry and find their sorting order and root by climbing the hierarchy.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/screen.h"
#include "base/reset_registry.h"

namespace engine::ui {

bool ColorsEqual(Color a, Color b) {
  constexpr float kTolerance = 1e-5f;
  return std::fabs(a.r - b.r) < kTolerance && std::fabs(a.g - b.g) < kTolerance &&
         std::fabs(a.b - b.b) < kTolerance && std::fabs(a.a - b.a) < kTolerance;
}

}  // namespace engine::ui

namespace engine::ui {
namespace {

// Ref entries let a destroyed object be noticed before use. A disabled graphic leaves `active` but
// stays in `dirty`, so its pending rebuild is kept.
struct GraphicRegistry {
  std::vector<Ref<Graphic>> active;
  std::vector<Ref<Graphic>> dirty;
  std::vector<Ref<Canvas>> canvases;
};

GraphicRegistry& Registry() {
  static GraphicRegistry registry;
  return registry;
}

void Remove(std::vector<Ref<Graphic>>& list, const Graphic* g) {
  std::erase_if(list, [g](const Ref<Graphic>& r) { return !r.IsAlive() || r.Get() == g; });
}

// Appends to what the builder holds: indices count from `start`, so a second quad gets triangles
// 4-5-6 and 6-7-4.
void AddQuad(MeshBuilder& b, Vector2 min, Vector2 max, Color32 c, Vector2 uvMin, Vector2 uvMax) {
  const int start = b.currentVertCount();
  b.AddVert({min.x, min.y, 0}, c, Vector4(uvMin.x, uvMin.y));
  b.AddVert({min.x, max.y, 0}, c, Vector4(uvMin.x, uvMax.y));
  b.AddVert({max.x, max.y, 0}, c, Vector4(uvMax.x, uvMax.y));
  b.AddVert({max.x, min.y, 0}, c, Vector4(uvMax.x, uvMin.y));
  b.AddTriangle(start, start + 1, start + 2);
  b.AddTriangle(start + 2, start + 3, start);
}

}  // namespace

// Lower corner in x and y, upper corner in z and w, as fractions of the texture: a textureRect at
// (50, 20) sized 100 by 40 in a 200 by 100 texture gives (0.25, 0.2, 0.75, 0.6). The early return
// also avoids a division by zero.
Vector4 SpriteOuterUV(const engine::media::Sprite* sprite) {
  if (!sprite || !sprite->texture || sprite->texture->width() <= 0 || sprite->texture->height() <= 0) {
    return {0, 0, 1, 1};
  }
  const float w = static_cast<float>(sprite->texture->width());
  const float h = static_cast<float>(sprite->texture->height());
  const Rect t = sprite->textureRect;
  return {t.x / w, t.y / h, (t.x + t.width) / w, (t.y + t.height) / h};
}

// The nearest canvas with overrideSorting, this one included, decides; without one the topmost
// does. Order 5 without override inside an overriding canvas of order 10 yields 10, whatever the
// root has.
int Canvas::EffectiveSortingOrder() const {
  const Canvas* c = this;
  while (!c->overrideSorting) {
    // Looking from the parent node keeps the search from finding `c` again and looping forever.
    Node* parent = c->GetNode() ? c->GetNode()->Parent() : nullptr;
    Canvas* up = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    if (!up) break;
    c = up;
  }
  return c->sortingOrder;
}

void Canvas::OnEnable() { Registry().canvases.emplace_back(this); }

void Canvas::OnDisable() {
  std::erase_if(Registry().canvases, [this](const Ref<Canvas>& r) { return !r.IsAlive() || r.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  for (const auto& ref : Registry().canvases) {
    if (Canvas* c = ref.Get(); c && c->IsActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

// Unlike EffectiveSortingOrder, the climb goes past canvases that override sorting.
Canvas* Canvas::RootCanvas() {
  Canvas* c = this;
  while (true) {
    Node* parent = c->GetNode() ? c->GetNode()->Parent() : nullptr;
    Canvas* up = parent ? parent->GetComponentInParent<Canvas>(true) : nullptr;
    if (!up) return c;
    c = up;
  }
}

Graphic* BaseMeshEffect::graphic() const { return GetComponent<Graphic>(); }

void BaseMeshEffect::OnEnable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void BaseMeshEffect::OnDisable() {
  if (Graphic* g = graphic()) g->SetVerticesDirty();
}

Graphic::Graphic() = default;
Graphic::~Graphic() = default;
// The dirty flag is left out: a copy that took over a set flag would not be queued, since
// SetVerticesDirty returns early on it. The material is shared with the source.
Graphic::Graphic(const Graphic& other)
    : Component(other), color(other.color), material(other.material), raycastTarget(other.raycastTarget) {}

RectTransform* Graphic::rectTransform() const { return GetNode() ? GetNode()->GetRectTransform() : nullptr; }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

Rect Graphic::GetPixelAdjustedRect() const {
  RectTransform* r = rectTransform();
  return r ? r->GetRect() : Rect{};
}

void Graphic::SetVerticesDirty() {
  // A set flag means a rebuild is already pending, so many changes in a frame cost one rebuild.
  if (_verticesDirty) return;
  _verticesDirty = true;
  Registry().dirty.emplace_back(this);
}

void Graphic::SetMaterialDirty() {}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::Rebuild() {
  // Cleared before the mesh is built, so a change made by OnPopulateMesh or a modifier queues the
  // graphic again instead of being lost.
  _verticesDirty = false;
  // Kept between rebuilds for its capacity.
  MeshBuilder& builder = _builder;
  builder.Clear();
  OnPopulateMesh(builder);
  // Copies: a modifier may add or remove components.
  std::vector<Ref<Component>> modifiers;
  if (GetNode()) {
    for (IMeshModifier* m : GetNode()->GetComponents<IMeshModifier>()) {
      modifiers.emplace_back(dynamic_cast<Component*>(m));
    }
  }
  for (const auto& ref : modifiers) {
    Component* c = ref.Get();
    if (c && c->Enabled()) dynamic_cast<IMeshModifier*>(c)->ModifyMesh(builder);
  }
  builder.MoveToMesh(mesh);
  ++_rebuilds;
}

void Graphic::OnPopulateMesh(MeshBuilder& builder) {
  builder.Clear();
  const Rect r = GetPixelAdjustedRect();
  AddQuad(builder, r.Min(), r.Max(), ToColor32(color), {0, 0}, {1, 1});
}

// The first refusal ends the tests. raycastTarget is not looked at here.
bool Graphic::Raycast(Vector2 screenPoint, void* eventCamera) {
  RectTransform* r = rectTransform();
  if (!r || !RectTransformUtility::RectangleContainsScreenPoint(*r, screenPoint, eventCamera)) return false;
  // A mask around the graphic hides it outside the mask's rectangle.
  if (MaskHiding(*GetNode(), screenPoint)) return false;
  // Groups above may block, then the node's filters must all accept.
  for (Node* n = GetNode(); n; n = n->Parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (g->Enabled() && !g->blocksRaycasts) return false;
    }
  }
  // Held as Refs and checked again before use, since one filter may destroy another while it runs.
  std::vector<Ref<Component>> filters;
  for (IRaycastFilter* f : GetNode()->GetComponents<IRaycastFilter>()) filters.emplace_back(dynamic_cast<Component*>(f));
  for (const auto& ref : filters) {
    Component* c = ref.Get();
    if (!c || !c->Enabled() || c->IsDestroyPending()) continue;
    if (!dynamic_cast<IRaycastFilter*>(c)->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
  }
  return true;
}

void Graphic::OnEnable() {
  Registry().active.emplace_back(this);
  SetAllDirty();
}

// The dirty entry stays: RebuildDirtyGraphics carries it over until the graphic is active again.
void Graphic::OnDisable() { Remove(Registry().active, this); }

void Graphic::OnRectSizeChanged() { SetVerticesDirty(); }

void Graphic::RebuildDirtyGraphics() {
  // Taking the list first lets a rebuild queue graphics while the loop runs; those wait for the
  // next call.
  auto dirty = std::move(Registry().dirty);
  Registry().dirty.clear();
  for (const auto& ref : dirty) {
    Graphic* g = ref.Get();
    // A clear flag marks a stale entry. A graphic dirtied, rebuilt directly through Rebuild and
    // dirtied again is listed twice; the first entry rebuilds it and the second is skipped here.
    if (!g || !g->_verticesDirty) continue;
    if (!g->IsActiveAndEnabled()) {
      // Rebuilt once it shows again.
      Registry().dirty.push_back(ref);
      continue;
    }
    g->Rebuild();
  }
}

std::vector<Graphic*> Graphic::ActiveGraphics() {
  std::vector<Graphic*> out;
  for (const auto& ref : Registry().active) {
    if (Graphic* g = ref.Get(); g && g->IsActiveAndEnabled()) out.push_back(g);
  }
  return out;
}

void Graphic::ResetRegistry() { Registry() = GraphicRegistry(); }

Vector4 Image::border() const { return sprite ? sprite->border : Vector4{}; }

bool Image::hasBorder() const {
  const Vector4 b = border();
  return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

void Image::SetFillAmount(float amount) {
  const float clamped = std::clamp(amount, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.7 on a full image queues nothing.
  if (clamped == fillAmount) return;
  fillAmount = clamped;
  SetVerticesDirty();
}

void Image::OnPopulateMesh(MeshBuilder& builder) {
  builder.Clear();
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = ToColor32(color);
  const Vector4 uv = SpriteOuterUV(sprite.get());
  if (type == Type::Sliced && hasBorder() && sprite) {
    // Nine slices: the borders keep their pixel size, the middle stretches.
    const Vector4 b = border();
    const float tw = sprite->texture ? static_cast<float>(sprite->texture->width()) : 1;
    const float th = sprite->texture ? static_cast<float>(sprite->texture->height()) : 1;
    // Grid lines of the slices. A rectangle 100 wide from x 0 with borders 10 left and 20 right
    // gives 0, 10, 80, 100; with a texture 200 pixels wide used in full, `us` is 0, 0.05, 0.9, 1.
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    const float us[4] = {uv.x, uv.x + b.x / tw, uv.z - b.z / tw, uv.z};
    const float vs[4] = {uv.y, uv.y + b.y / th, uv.w - b.w / th, uv.w};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        if (!fillCenter && i == 1 && j == 1) continue;
        // Drops the slices of a zero border, and the middle when the borders meet or overlap,
        // which would otherwise be drawn inside out.
        if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
        AddQuad(builder, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, c, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
      }
    }
    return;
  }
  if (type == Type::Filled && (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical)) {
    if (fillAmount <= 0) return;
    Vector2 min = r.Min(), max = r.Max();
    Vector2 uvMin{uv.x, uv.y}, uvMax{uv.z, uv.w};
    if (fillMethod == FillMethod::Horizontal) {
      // Rectangle and texture range are cut by the same share, so the picture is uncovered, not
      // squeezed. At 0.25 a width of 200 with full UVs shows 50: u 0 to 0.25 from the left, or
      // 0.75 to 1 when fillOrigin is 1.
      const float w = r.width * fillAmount, u = (uv.z - uv.x) * fillAmount;
      if (fillOrigin == 1) {
        min.x = max.x - w;
        uvMin.x = uvMax.x - u;
      } else {
        max.x = min.x + w;
        uvMax.x = uvMin.x + u;
      }
    } else {
      const float h = r.height * fillAmount, v = (uv.w - uv.y) * fillAmount;
      // Origin 1 keeps the top edge and fills downwards; other values fill up from the bottom.
      if (fillOrigin == 1) {
        min.y = max.y - h;
        uvMin.y = uvMax.y - v;
      } else {
        max.y = min.y + h;
        uvMax.y = uvMin.y + v;
      }
    }
    AddQuad(builder, min, max, c, uvMin, uvMax);
    return;
  }
  AddQuad(builder, r.Min(), r.Max(), c, {uv.x, uv.y}, {uv.z, uv.w});
}

Canvas::Canvas() = default;
Canvas::Canvas(const Canvas&) = default;
Canvas::~Canvas() = default;
Image::Image() = default;
Image::Image(const Image&) = default;
Image::~Image() = default;
SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::SpriteRenderer(const SpriteRenderer&) = default;
SpriteRenderer::~SpriteRenderer() = default;
RawImage::RawImage() = default;
RawImage::RawImage(const RawImage&) = default;
RawImage::~RawImage() = default;
CanvasGroup::CanvasGroup() = default;
CanvasGroup::CanvasGroup(const CanvasGroup&) = default;
CanvasGroup::~CanvasGroup() = default;

}  // namespace engine::ui

// Static state this file owns, reset by the test environment after each test.
namespace {
// The constant exists only for its initialiser, which registers the reset at program start.
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "Graphic", [] { ::engine::ui::Graphic::ResetRegistry(); });
}  // namespace
