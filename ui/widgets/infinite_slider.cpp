/*
 * Shows a value larger than the slider's maximum as coloured laps: the slider holds the remainder,
 * the fill has the current lap's colour and the background the previous one's. The binder feeds
 * limits and value in, SetValue caps the value, and UpdateValue redraws everything from the stored
 * result.
 */
#include "ui/widgets/infinite_slider.h"

#include <cmath>

#include "binding/data_binding.h"
#include "framework/debug.h"

namespace kavro::controls::infiniteslider {

// Looked up on first use and cached; while no slider is found, each call searches again.
engine::ui::Slider* InfiniteSlider::Slider() {
  if (!_slider) _slider = GetComponent<engine::ui::Slider>();
  return _slider.Get();
}

void InfiniteSlider::SetValue(float v) {
  engine::ui::Slider* slider = Slider();
  const float max = slider ? slider->MaxValue() : 0;
  const float count = static_cast<float>(Colors.size());
  // Caps the value at one full lap per colour: with a maximum of 100 and 3 colours, 350 becomes
  // 300.
  if (max > 0 && std::trunc(v / max) >= count) v = max * count;
  _value = v;
  UpdateValue();
}

void InfiniteSlider::UpdateValue() {
  engine::ui::Slider* slider = Slider();
  if (!slider) return;
  const float max = slider->MaxValue();
  const int count = static_cast<int>(Colors.size());
  // Below one lap there is no previous colour to show, so the background is hidden and the
  // overflow image turns grey.
  if (_value < max) {
    slider->SetValue(_value);
    if (count >= 1) {
      if (engine::ui::Image* f = Fill.Get()) f->color = Colors[0];
    }
    if (engine::ui::Image* bg = BackgroundFill.Get()) bg->SetEnabled(false);
    if (engine::ui::Image* o = Overflow.Get()) o->color = {0.443f, 0.443f, 0.443f, 1};
    return;
  }
  if (count == 0 || !(max > 0)) {
    core::Debug::LogWarning("InfiniteSlider: needs colours and a positive maximum");
    return;
  }
  if (engine::ui::Image* bg = BackgroundFill.Get()) bg->SetEnabled(true);
  int lap = static_cast<int>(std::trunc(_value / max));
  // Exactly full stays on the last colour: 300 of 100 with 3 colours gives lap 3, lowered to 2,
  // and the slider shows 300 - 200 = 100. A value of 250 shows 50 on lap 2.
  lap = std::max(1, std::min(lap, count - 1));
  // A single colour has no second lap, so the bar simply stays full in that colour.
  if (count < 2) lap = 0;
  if (engine::ui::Image* bg = BackgroundFill.Get(); bg && lap >= 1) bg->color = Colors[lap - 1];
  if (engine::ui::Image* f = Fill.Get()) f->color = Colors[lap];
  slider->SetValue(_value - max * static_cast<float>(lap));
  if (engine::ui::Image* o = Overflow.Get()) o->color = Colors[lap];
}

engine::Task<void> InfiniteSliderBinder::RebuildAsync() {
  InfiniteSlider* target = Target();
  if (!target) return engine::CompletedTask();
  engine::ui::Slider* slider = target->Slider();
  // Limits go in before the value, because SetValue measures its laps against the current maximum.
  if (slider && !_minValue.empty()) slider->SetMinValue(Read(_minValue));
  if (slider && !_maxValue.empty()) slider->SetMaxValue(Read(_maxValue));
  if (!_value.empty()) target->SetValue(Read(_value));
  return engine::CompletedTask();
}

}  // namespace kavro::controls::infiniteslider
