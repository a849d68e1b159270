#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float Slider::Clamp(float v) const {
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, std::min(_min, _max), std::max(_min, _max));
}

void Slider::SetMinValue(float v) {
  _min = v;
  SetValue(_value);
}

void Slider::SetMaxValue(float v) {
  _max = v;
  SetValue(_value);
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  if (clamped == _value) return;
  _value = clamped;
  onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) { _value = Clamp(v); }

void InputField::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  onValueChanged.Invoke(_text);
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  onValueChanged.Invoke(_isOn);
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  position.x = std::clamp(position.x, 0.0f, 1.0f);
  position.y = std::clamp(position.y, 0.0f, 1.0f);
  if (position == _position) return;
  _position = position;
  onValueChanged.Invoke(_position);
}

void ScrollRect::OnCloned(const CloneMap& map) {
  content = map.Remap(content);
  viewport = map.Remap(viewport);
}

}  // namespace engine::ui
