/*
 * Fits the camera's viewport to a fixed aspect and copies the field of view each frame, so a
 * changed screen size or setting takes effect at once; a second component copies the main camera's
 * rotation.
 */
#include "screens/gacha_shop/camera_field_of_view_controller.h"

#include "engine/core/node.h"
#include "engine/ui/screen.h"

namespace kavro::scenes::gacha::gachaeffect {

engine::Rect CameraFieldOfViewController::Letterbox(float w, float h) {
  const float screen = static_cast<float>(engine::ui::Screen::width()) / static_cast<float>(engine::ui::Screen::height());
  // Screen aspect over picture aspect. For 16:9 on a 4:3 screen it is 0.75, giving full width,
  // height 0.75 and y 0.125.
  const float a = screen / (w / h);
  if (a < 1) return {0, (1 - a) / 2, 1, a};
  return {(1 - 1 / a) / 2, 0, 1 / a, 1};
}

void CameraFieldOfViewController::Awake() {
  Camera = GetComponent<engine::ui::Camera>();
  if (auto* camera = Camera.Get()) camera->rect = Letterbox(XAspect, YAspect);
}

void CameraFieldOfViewController::Update() {
  auto* camera = Camera.Get();
  if (!camera) return;
  camera->fieldOfView = Fov;
  camera->rect = Letterbox(XAspect, YAspect);
}

void CameraFieldOfViewController::OnDestroy() { Camera.Reset(); }

void Billboard::LateUpdate() {
  auto* camera = engine::ui::Camera::main();
  if (camera && camera->GetNode() && GetNode()) GetNode()->SetRotation(camera->GetNode()->Rotation());
}

}  // namespace kavro::scenes::gacha::gachaeffect
