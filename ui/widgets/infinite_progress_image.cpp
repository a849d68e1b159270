/*
 * Shows a value as laps of a fill bar: each MaxValue fills the bar once in the next colour, over
 * the colour of the lap before. SetValue caps and stores the value, and UpdateValue draws it,
 * again on each Update. ProgressValueSetter and the binder both feed the image through SetValue.
 */
#include "ui/widgets/infinite_progress_image.h"

#include <cmath>

#include "binding/data_binding.h"
#include "framework/debug.h"

namespace kavro::controls::infiniteprogressimage {

void InfiniteProgressImage::SetValue(float v) {
  const float count = static_cast<float>(Colors.size());
  // With three colours and MaxValue 100, 350 becomes 300.
  if (MaxValue > 0 && std::trunc(v / MaxValue) >= count) v = MaxValue * count;
  _value = v;
  UpdateValue();
}

void InfiniteProgressImage::SetBackGroundColor(engine::Color c) {
  _backGroundColor = c;
  if (engine::ui::Image* bg = BackgroundFill.Get()) bg->color = c;
}

void InfiniteProgressImage::UpdateValue() {
  engine::ui::Image* fill = Fill.Get();
  engine::ui::Image* bg = BackgroundFill.Get();
  const int count = static_cast<int>(Colors.size());
  if (count == 0 || !(MaxValue > 0)) {
    core::Debug::LogWarning("InfiniteProgressImage: needs colours and a positive MaxValue");
    return;
  }
  if (_value <= MaxValue) {
    if (fill) {
      fill->SetFillAmount(_value / MaxValue);
      fill->color = Colors[0];
    }
    if (bg) {
      bg->SetEnabled(true);
      bg->color = _backGroundColor;
    }
  } else {
    if (bg) bg->SetEnabled(true);
    int lap = static_cast<int>(std::trunc(_value / MaxValue));
    // At the cap of 300 the lap would be 3, past the last colour; held at 2, it draws a full bar
    // in Colors[2].
    lap = std::min(lap, count - 1);
    if (bg && lap >= 1) bg->color = Colors[lap - 1];
    if (fill) {
      fill->color = Colors[lap];
      fill->SetFillAmount((_value - MaxValue * static_cast<float>(lap)) / MaxValue);
    }
  }
  int n = static_cast<int>(std::trunc(_value));
  if (n < 0) n = 0;
  if (MaxValue * static_cast<float>(count) < static_cast<float>(n)) n = count * static_cast<int>(std::trunc(MaxValue));
  if (engine::ui::Text* t = ValueText.Get()) t->text = std::to_string(n);
}

void ProgressValueSetter::UpdateValue() {
  if (!_infiniteProgressImage) _infiniteProgressImage = GetComponent<InfiniteProgressImage>();
  InfiniteProgressImage* image = _infiniteProgressImage.Get();
  if (!image) return;
  image->SetValue(std::trunc(_value * static_cast<float>(MaxValue)));
  image->UpdateValue();
}

engine::Task<void> InfiniteProgressImageBinder::RebuildAsync() {
  InfiniteProgressImage* image = Target();
  if (!image) return engine::CompletedTask();
  // MaxValue goes first because SetValue caps against it: with two colours, 800 would be cut to
  // 200 under an old maximum of 100, but fits under 500.
  if (!_maxValue.empty()) image->MaxValue = Read(_maxValue);
  if (!_value.empty()) image->SetValue(Read(_value));
  return engine::CompletedTask();
}

}  // namespace kavro::controls::infiniteprogressimage
