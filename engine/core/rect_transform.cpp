/*
 * Derives a node's rectangle from its parent's rectangle, the anchors, the size delta and the
 * pivot, walking up the parents on each call instead of caching. The setters store their value and
 * finish with Changed, which marks the node and passes size changes down the tree. Only _lastSize
 * is remembered, to tell whether the size really changed.
 */
#include "engine/core/rect_transform.h"

#include <vector>

#include "engine/core/node.h"
#include "engine/core/world_state.h"

namespace engine {

Rect RectTransform::ParentRect() const {
  Node* node = GetNode();
  Node* parent = node ? node->Parent() : nullptr;
  RectTransform* rect = parent ? parent->GetRectTransform() : nullptr;
  return rect ? rect->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
  Rect parent = ParentRect();
  // The size delta is added to the span between the anchors: a parent 200 wide with anchors 0.25
  // and 0.75 and a delta of -20 gives 80. With equal anchors the delta is the size itself.
  Vector2 size = Vector2::Scale(parent.Size(), _anchorMax - _anchorMin) + _sizeDelta;
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  Rect parent = ParentRect();
  // The pivot picks a point between the anchors: anchors 0 and 0.5 with pivot 0.5 give 0.25 of the
  // parent's size.
  Vector2 anchor = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
  return parent.Min() + Vector2::Scale(parent.Size(), anchor);
}

void RectTransform::Changed() {
  Node* node = GetNode();
  if (!node) return;
  node->MarkChanged();
  NotifySizeChanges();
}

void RectTransform::NotifySizeChanges() {
  Vector2 size = RectSize();
  if (size == _lastSize) return;  // the children's sizes depend only on this one
  // Stored before the hooks run, so a hook that sets this rectangle again is compared with the new
  // size.
  _lastSize = size;
  Node* node = GetNode();
  // Components and children are collected before any hook is called, because a hook may change
  // either list; the references are tested again before use.
  std::vector<Ref<Component>> listeners;
  for (int i = 0; i < node->ComponentCount(); ++i) listeners.emplace_back(node->GetComponentAt(i));
  std::vector<Ref<RectTransform>> children;
  for (Node* child : node->Children()) {
    if (RectTransform* rect = child->GetRectTransform()) children.emplace_back(rect);
  }
  for (const Ref<Component>& c : listeners) {
    if (c && c->IsActiveAndEnabled()) InvokeHook(c.Get(), &Component::OnRectSizeChanged, "OnRectSizeChanged");
  }
  for (const Ref<RectTransform>& rect : children) {
    if (rect) rect->NotifySizeChanges();
  }
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  _anchoredPosition = position;
  Changed();
}
void RectTransform::SetSizeDelta(Vector2 size) {
  _sizeDelta = size;
  Changed();
}
void RectTransform::SetAnchorMin(Vector2 anchor) {
  _anchorMin = anchor;
  Changed();
}
void RectTransform::SetAnchorMax(Vector2 anchor) {
  _anchorMax = anchor;
  Changed();
}
void RectTransform::SetPivot(Vector2 pivot) {
  _pivot = pivot;
  Changed();
}

Vector2 RectTransform::OffsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }
Vector2 RectTransform::OffsetMax() const {
  return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  Vector2 delta = offset - OffsetMin();
  _sizeDelta -= delta;
  // Moves the minimum corner and keeps the maximum one. With size 100, position 0 and pivot 0.5,
  // changing the offset from -50 to -30 gives size 80 and position 10, so the maximum stays at 50.
  _anchoredPosition += Vector2::Scale(delta, Vector2{1, 1} - _pivot);
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 delta = offset - OffsetMax();
  _sizeDelta += delta;
  // The mirror case: weighting by the pivot keeps the minimum corner in place.
  _anchoredPosition += Vector2::Scale(delta, _pivot);
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 parent = ParentRect().Size();
  if (axis == Axis::Horizontal) {
    // Solves the size formula of GetRect for the delta: size 150 in a parent 200 wide with anchors
    // 0 and 1 stores -50.
    _sizeDelta.x = size - parent.x * (_anchorMax.x - _anchorMin.x);
  } else {
    _sizeDelta.y = size - parent.y * (_anchorMax.y - _anchorMin.y);
  }
  Changed();
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = GetRect();
  return {Vector3{r.x, r.y, 0}, Vector3{r.x, r.y + r.height, 0},
          Vector3{r.x + r.width, r.y + r.height, 0}, Vector3{r.x + r.width, r.y, 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  // Without a node the corners stay in local space.
  if (Node* node = GetNode()) {
    for (auto& c : corners) c = node->TransformPoint(c);
  }
  return corners;
}

RectTransform::RectTransform() = default;
RectTransform::RectTransform(const RectTransform&) = default;
RectTransform::~RectTransform() = default;

}  // namespace engine
