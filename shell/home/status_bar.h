// A gauge of the home map's status area: a value text ("current / max" or "n%"), a gauge, and
// a second fill that shows how far the value runs over the maximum.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace kavro::scenes::home::controls::statusbar {

// The gauge's slider with the overflow fill.
class SliderExtension : public engine::CloneableComponent<SliderExtension> {
 public:
  float _value = 0;
  bool _canOverFlg = false;
  engine::Ref<engine::RectTransform> _fillRect;

  engine::ui::Slider* Slider();
  bool CanOverFlg() const { return _canOverFlg; }
  void SetCanOverFlg(bool value) { _canOverFlg = value; }
  float Value() const { return _value; }
  // Applies the value at once.
  void SetValue(float value);
  engine::RectTransform* FillRect() const { return _fillRect.Get(); }

  void ValueChanged() { RefreshValue(); }
  void RefreshValue();

 private:
  engine::Ref<engine::ui::Slider> _slider;
 public:
  using RefFields = engine::RefFields<&SliderExtension::_fillRect, &SliderExtension::_slider>;
};

class StatusBar : public engine::CloneableComponent<StatusBar> {
 public:
  enum class StatusType { Percent = 0, CurrentMax = 1 };

  bool _canOverValue = false;
  StatusType _type = StatusType::CurrentMax;
  engine::Color _gaugeColor = engine::ui::kWhite;
  int _currentValue = 0;
  int _maxValue = 0;
  engine::Ref<engine::ui::Text> _textValue;
  engine::Ref<engine::ui::Slider> _gauge;
  engine::Ref<engine::ui::Image> _gaugeImage;
  engine::Ref<SliderExtension> _sliderEx;

  bool CanOverValue() const { return _canOverValue; }
  // Also sets the extension's flag; an extension must be attached.
  void SetCanOverValue(bool value);
  SliderExtension* SliderEx() const { return _sliderEx.Get(); }
  StatusType Type() const { return _type; }
  void SetType(StatusType type) { _type = type; }
  engine::Color GaugeColor() const { return _gaugeColor; }
  void SetGaugeColor(engine::Color color) { _gaugeColor = color; }
  int CurrentValue() const { return _currentValue; }
  // Refreshes the text and the gauge.
  void SetCurrentValue(int value);
  int MaxValue() const { return _maxValue; }
  void SetMaxValue(int value) { _maxValue = value; }

  void SetObject();
  std::string GetTextValue() const;
  void SetGauge();
  void SetColor();
  // Applies every setting, as after an edit of the layout.
  void RefreshSize();

  void Start() override { SetColor(); }
  using RefFields = engine::RefFields<&StatusBar::_textValue,
                                      &StatusBar::_gauge,
                                      &StatusBar::_gaugeImage,
                                      &StatusBar::_sliderEx>;
};

}  // namespace kavro::scenes::home::controls::statusbar
