#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/vector.h"

namespace engine {

// Layout rectangle of a node, placed in its parent's rectangle (a parent without one counts as
// an empty rectangle at its origin). The node's local x, y follow the anchored position.
class RectTransform : public CloneableComponent<RectTransform> {
 public:
  RectTransform();
  RectTransform(const RectTransform&);
  ~RectTransform() override;
  enum class Axis { Horizontal, Vertical };

  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 position);
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 size);
  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 anchor);
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 anchor);
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 pivot);

  // Corner offsets from the anchors.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // The rectangle in local space, the pivot at the origin.
  Rect GetRect() const;
  Vector2 RectSize() const { return GetRect().Size(); }
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // Corners in local or world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;

  // Pivot position in the parent's space implied by the anchors, pivot and parent rectangle.
  Vector2 AnchorReference() const;

 private:
  friend class Node;

  Rect ParentRect() const;
  void Changed();
  // Tells the components of this node and of the rect nodes below whose size changed.
  void NotifySizeChanges();

  Vector2 _lastSize;

  Vector2 _anchoredPosition;
  Vector2 _sizeDelta{100.0f, 100.0f};
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
};

}  // namespace engine
