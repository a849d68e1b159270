// How a canvas scales its layout to the screen: the layout is made for the reference
// resolution and scaled to fit it into the screen, matching width or height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/vector.h"

namespace engine::ui {

class CanvasScaler : public CloneableComponent<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  // 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0;
};

}  // namespace engine::ui
