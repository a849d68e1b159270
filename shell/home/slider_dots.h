// The page dots under the banner strip: one dot per banner, the current one not interactable.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kavro::scenes::home::controls::banner {

class SliderDots : public engine::CloneableComponent<SliderDots> {
 public:
  // The template of one dot, holding a button.
  engine::Ref<engine::Node> SliderDotPrefab;

  void Initialize(int count, int selectedIndex);
  void ChangeSelected(int selectedIndex);
  using RefFields = engine::RefFields<&SliderDots::SliderDotPrefab>;
};

}  // namespace kavro::scenes::home::controls::banner
