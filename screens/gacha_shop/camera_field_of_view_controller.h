// Keeps the draw presentation's camera at a fixed aspect: a letterboxed viewport and a set
// vertical field of view, every frame.
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/ui/camera.h"

namespace kavro::scenes::gacha::gachaeffect {

class CameraFieldOfViewController : public engine::CloneableComponent<CameraFieldOfViewController> {
 public:
  CameraFieldOfViewController() = default;
  CameraFieldOfViewController(const CameraFieldOfViewController& other)
      : CloneableComponent(other), Fov(other.Fov), XAspect(other.XAspect), YAspect(other.YAspect) {}

  engine::Ref<engine::ui::Camera> Camera;
  float Fov = 83.97f;
  float XAspect = 16;
  float YAspect = 9;

  // The viewport that shows a w:h picture whole on the current screen, bars filling the rest.
  static engine::Rect Letterbox(float w, float h);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  using RefFields = engine::RefFields<&CameraFieldOfViewController::Camera>;
};

// Turns its object to the main camera's rotation after every other per-frame step.
class Billboard : public engine::CloneableComponent<Billboard> {
 public:
  void LateUpdate() override;
};

}  // namespace kavro::scenes::gacha::gachaeffect
