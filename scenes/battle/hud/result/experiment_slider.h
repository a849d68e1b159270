// The bar of an experience gauge: a slider over one level segment, which also keeps that
// segment's top and end.
#pragma once

#include "engine/ui/controls.h"
#include "scenes/battle/hud/result/experiment_data.h"

namespace kavro::scenes::battle::ui::battleresult::script {

class ExperimentSlider : public engine::CloneableComponent<ExperimentSlider, engine::ui::Slider> {
 public:
  // The segment's MaxValue (the slider's own range top is MaxValue()) and EndValue.
  float SegmentMaxValue = 0;
  float EndValue = 0;

  // The segment's range, the value at its start, and its top and end kept.
  void SetSliderValues(const ExperimentMeterData& data);
  // The segment's range with the value at its minimum.
  void Initialized(const ExperimentMeterData& data, bool init = false);
  // Moves the value on by `percent` of the range, never past the segment's end; the new value.
  float AddSliderValue(const ExperimentMeterData& data, float percent);
  bool CheckOverValue() const { return Value() >= MaxValue(); }
  void SetSliderValue(float percent) { SetValue(MaxValue() / 100 * percent); }
  // The fill's width with the value at the top of the range (the value is put back).
  float FillMaxWidth();

 private:
  void SetRange(const ExperimentMeterData& data);
};

}  // namespace kavro::scenes::battle::ui::battleresult::script
