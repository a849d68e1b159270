/*
 * Holds a gauge's bar to one level segment: it loads the segment's range, moves the value on in
 * percent steps and measures the fill at full width.
 */
#include "scenes/battle/hud/result/experiment_slider.h"

#include <algorithm>

#include "engine/core/rect_transform.h"

namespace kavro::scenes::battle::ui::battleresult::script {

void ExperimentSlider::SetRange(const ExperimentMeterData& data) {
  SetMaxValue(data.MaxValue());
  SetMinValue(data.MinValue());
}

void ExperimentSlider::SetSliderValues(const ExperimentMeterData& data) {
  SetRange(data);
  SetValue(data.InitValue());
  EndValue = data.EndValue();
  SegmentMaxValue = data.MaxValue();
}

void ExperimentSlider::Initialized(const ExperimentMeterData& data, bool) {
  SetRange(data);
  SetValue(data.MinValue());
}

float ExperimentSlider::AddSliderValue(const ExperimentMeterData& data, float percent) {
  // A step is a share of the range, so 1 % of 100 to 250 is 1.5; the minimum cuts the last step at
  // the segment's end.
  SetValue(std::min(Value() + (MaxValue() - MinValue()) / 100 * percent, data.EndValue()));
  return Value();
}

float ExperimentSlider::FillMaxWidth() {
  engine::RectTransform* fill = fillRect.Get();
  if (!fill) return 0;
  const float value = Value();
  // Set without notifying, so listeners do not see the value used for measuring.
  SetValueWithoutNotify(MaxValue());
  const float width = fill->RectSize().x;
  SetValueWithoutNotify(value);
  return width;
}

}  // namespace kavro::scenes::battle::ui::battleresult::script
