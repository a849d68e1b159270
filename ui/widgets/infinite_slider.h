/*
 * Declares a slider that counts in coloured laps, and the binder that supplies its limits and
 * value. SetValue stores and redraws; UpdateValue alone redraws, for instance after the colours
 * have changed.
 */
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/value_binder.h"

namespace kavro::controls::infiniteslider {

// Laps drawn on a toolkit slider: its maximum is one lap.
class InfiniteSlider : public engine::CloneableComponent<InfiniteSlider> {
 public:
  engine::Ref<engine::ui::Image> Fill;
  // Shows the colour of the lap before the current one behind Fill; switched off during the first
  // lap.
  engine::Ref<engine::ui::Image> BackgroundFill;
  // One colour per lap in order; their number also caps the value.
  std::vector<engine::Color> Colors;
  engine::Ref<engine::ui::Image> Overflow;

  float Value() const { return _value; }
  void SetValue(float v);
  void UpdateValue();
  engine::ui::Slider* Slider();
  void OnDestroy() override { _slider.Reset(); }

 private:
  engine::Ref<engine::ui::Slider> _slider;
  // Holds the total over all laps, whereas the slider itself holds only the part within the
  // current lap.
  float _value = 0;
 public:
  using RefFields = engine::RefFields<&InfiniteSlider::Fill,
                                      &InfiniteSlider::BackgroundFill,
                                      &InfiniteSlider::Overflow,
                                      &InfiniteSlider::_slider>;
};

class InfiniteSliderBinder : public engine::CloneableComponent<InfiniteSliderBinder, ValueBinderOf<InfiniteSlider>> {
 public:
  engine::Task<void> RebuildAsync() override;
};

}  // namespace kavro::controls::infiniteslider
