/*
 * Sets a fill image to value over maximum, both when a value arrives and on each Update; the
 * binder feeds it from its paths, maximum first.
 */
#include "ui/widgets/progress_image.h"

#include "binding/data_binding.h"
#include "framework/debug.h"

namespace kavro::controls::progressimage {

void ProgressImage::SetValue(float v) {
  _value = v;
  UpdateValue();
}

void ProgressImage::UpdateValue() {
  engine::ui::Image* fill = Fill.Get();
  if (!fill) return;
  if (!(MaxValue > 0)) {
    core::Debug::LogWarning("ProgressImage: MaxValue must be positive");
    return;
  }
  // Passed on without a limit here: 150 of 100 hands over 1.5, and a negative value a negative
  // amount.
  fill->SetFillAmount(_value / MaxValue);
  if (IsMaxValueFillColorChange) fill->color = MaxValue <= _value ? MaxValueFillColor : engine::Color{1, 1, 1, 1};
}

engine::Task<void> ProgressImageBinder::RebuildAsync() {
  ProgressImage* image = Target();
  if (!image) return engine::CompletedTask();
  if (!_maxValue.empty()) image->MaxValue = Read(_maxValue);
  if (!_value.empty()) image->SetValue(Read(_value));
  return engine::CompletedTask();
}

}  // namespace kavro::controls::progressimage
