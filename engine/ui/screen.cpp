/*
 * Holds the screen size in one process-wide state and maps screen points into layout rectangles.
 * The containment test rests on the plane conversion: a point is first brought into the
 * rectangle's local space, so moved, turned or scaled nodes need no special case, and is then
 * compared with the local bounds.
 */
#include "engine/ui/screen.h"

#include <cmath>

#include "engine/core/node.h"
#include "base/reset_registry.h"
#include "engine/ui/camera.h"

namespace engine::ui {
namespace {

struct ScreenState {
  int width = 1920;
  int height = 1080;
};

// A function-local static is built on first use, so a caller during static initialisation finds it
// ready.
ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
void Screen::SetSize(int width, int height) {
  State().width = width;
  State().height = height;
}
void Screen::Reset() { State() = ScreenState(); }

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
  return camera ? camera->WorldToScreenPoint(world) : Vector2{world.x, world.y};
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              void* camera, Vector2& localPoint) {
  (void)camera;
  const Node* node = rect.GetNode();
  if (!node) return false;
  // A ray along +z from the screen point meets the rectangle's plane.
  const Vector3 origin{screenPoint.x, screenPoint.y, 0};
  const Vector3 normal = node->Forward();
  const Vector3 planePoint = node->Position();
  const float denom = normal.z;
  // A plane whose normal has almost no z runs along the ray, and the division below would blow up.
  if (std::fabs(denom) < 1e-6f) return false;
  // The ray's direction is (0, 0, 1), so its dot product with the normal is just normal.z. A plane
  // at z 5 facing +z gives t = 5.
  const float t = Vector3::Dot(planePoint - origin, normal) / denom;
  const Vector3 hit{origin.x, origin.y, origin.z + t};
  localPoint = node->InverseTransformPoint(hit).XY();
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        void* camera) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  const Rect r = rect.GetRect();
  // Points on any of the four edges count as inside.
  return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

}  // namespace engine::ui

// Static state this file owns, reset by the test environment after each test.
namespace {
[[maybe_unused]] const bool kReset0 = base::RegisterReset(base::Layer::EngineMedia, "ui::Screen", [] { ::engine::ui::Screen::Reset(); });
}  // namespace
