// The letterbox bars: they fill the space left when the screen's aspect differs from the
// layout's reference resolution, at the sides or above and below; a bar's contents show only
// when it is thick enough.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"

namespace kavro::scenes::game {

class Spacer : public engine::CloneableComponent<Spacer> {
 public:
  // Bars above and below; bars left and right.
  std::vector<engine::Ref<engine::RectTransform>> HorizontalSpacer;
  std::vector<engine::Ref<engine::RectTransform>> VerticalSpacer;
  float MinimunContentSize = 100;

  // Recomputes the bars from the screen size and the reference resolution.
  void Resize();
  // Total sizes of the top/bottom bars and of the side bars; none above 0 hides that kind.
  void SetSize(engine::Vector2 horizontalSize, engine::Vector2 verticalSize);
  void Show();
  void Hide();
  engine::Vector2 ReferenceResolution() const { return _referenceResolution; }

  // Reads the reference resolution of the layout's scaler.
  void Awake() override;
  void Start() override { Resize(); }
  void OnRectSizeChanged() override { Resize(); }

 private:
  engine::Vector2 _referenceResolution;

 public:
  using RefFields = engine::RefFields<&Spacer::HorizontalSpacer, &Spacer::VerticalSpacer>;
};

}  // namespace kavro::scenes::game
