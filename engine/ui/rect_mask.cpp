/*
 * Walks from a node up to its root and stops at the first enabled mask whose rectangle excludes
 * the screen point, passing over nodes without a layout rectangle.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/rect_transform.h"
#include "engine/ui/screen.h"

namespace engine::ui {

const Node* MaskHiding(const Node& node, Vector2 screenPoint) {
  for (const Node* n = &node; n; n = n->Parent()) {
    const RectTransform* rect = n->GetRectTransform();
    if (!rect) continue;
    for (const RectMask2D* mask : n->GetComponents<RectMask2D>()) {
      if (mask->Enabled() && !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint)) return n;
    }
  }
  return nullptr;
}

}  // namespace engine::ui
