/*
 * Shows a number and its maximum as text and gauge, with a second fill for the excess.
 * SetCurrentValue redraws, while a new maximum or type is only stored, so set those first or call
 * RefreshSize afterwards.
 */
#include "shell/home/status_bar.h"

#include <algorithm>

namespace kavro::scenes::home::controls::statusbar {

engine::ui::Slider* SliderExtension::Slider() {
  if (!_slider) _slider = GetComponent<engine::ui::Slider>();
  return _slider.Get();
}

void SliderExtension::SetValue(float value) {
  _value = value;
  RefreshValue();
}

void SliderExtension::RefreshValue() {
  engine::ui::Slider* slider = Slider();
  if (!slider) return;
  slider->SetValue(_value);
  if (!_fillRect) return;
  const float max = slider->MaxValue();
  float x = 0;
  // Measured from _value, since the slider's own value stops at its maximum. 120 of 100 gives 0.2;
  // 250 of 100 gives 1.5, cut to 1.
  if (_canOverFlg && _value >= max) {
    // A maximum of 0 leaves nothing to measure the overflow against.
    x = max > 0 ? std::min((_value - max) / max, 1.0f) : 0;
  }
  _fillRect->GetNode()->SetLocalScale({x, 1, 1});
}

void StatusBar::SetCanOverValue(bool value) {
  _canOverValue = value;
  if (_sliderEx) _sliderEx->SetCanOverFlg(value);
}

void StatusBar::SetCurrentValue(int value) {
  _currentValue = value;
  SetObject();
}

void StatusBar::SetObject() {
  if (_textValue) _textValue->SetText(GetTextValue());
  SetGauge();
}

std::string StatusBar::GetTextValue() const {
  const std::string current = std::to_string(_currentValue);
  switch (_type) {
    case StatusType::CurrentMax: {
      // Reaching the maximum already counts: 100 of 100 is red although the overflow fill is still
      // 0.
      const bool over = _canOverValue && _currentValue >= _maxValue;
      return (over ? "<color=\"red\">" + current + "</color>" : current) + " / " + std::to_string(_maxValue);
    }
    case StatusType::Percent:
      return current + "%";
  }
  return current;
}

void StatusBar::SetGauge() {
  if (!_gauge) return;
  // The maximum goes first, because the extension measures the value against it.
  _gauge->SetMaxValue(static_cast<float>(_maxValue));
  if (_sliderEx) _sliderEx->SetValue(static_cast<float>(_currentValue));
}

void StatusBar::SetColor() {
  if (!_gaugeImage) return;
  engine::Color color = _gaugeColor;
  // The gauge is drawn opaque whatever alpha the setting has.
  color.a = 1;
  _gaugeImage->color = color;
}

void StatusBar::RefreshSize() {
  if (_sliderEx) _sliderEx->SetCanOverFlg(_canOverValue);
  SetColor();
  SetObject();
}

}  // namespace kavro::scenes::home::controls::statusbar
