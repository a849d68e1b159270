// The screen's size in pixels and conversions between screen points and layout rectangles.
// Screen-space canvases are drawn without a camera: world x and y are screen pixels.
#pragma once

#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"

namespace engine::ui {

class Screen {
 public:
  static int width();
  static int height();
  // Tests and the app set it; 1920 x 1080 until then.
  static void SetSize(int width, int height);
  static void Reset();
};

class Camera;

class RectTransformUtility {
 public:
  // The screen point of a world point: through `camera`, or the point itself (x and y are
  // screen pixels) without one.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
  // The point of `rect`'s plane under the screen point, in its local space (pivot at the
  // origin). False when the plane is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, void* camera,
                                                 Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, void* camera = nullptr);
};

}  // namespace engine::ui
