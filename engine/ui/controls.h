// Models of the UI toolkit's input controls and scroll view.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public CloneableComponent<Button> {
 public:
  bool interactable = true;
  UIEvent<> onClick;
  // Runs the click listeners when interactable.
  void Click() {
    if (interactable) onClick.Invoke();
  }
};

// A value between a minimum and a maximum; the change event fires only on a real change.
class Slider : public CloneableComponent<Slider> {
 public:
  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  float Value() const { return _value; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetValue(float v);
  // Sets the value without the change event.
  void SetValueWithoutNotify(float v);

  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

 private:
  float Clamp(float v) const;
  float _min = 0;
  float _max = 1;
  float _value = 0;
};

class InputField : public CloneableComponent<InputField> {
 public:
  const std::string& Text() const { return _text; }
  // The change event fires when the text differs.
  void SetText(std::string text);

  UIEvent<const std::string&> onValueChanged;

 private:
  std::string _text;
};

class Toggle : public CloneableComponent<Toggle> {
 public:
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);

  bool interactable = true;
  UIEvent<bool> onValueChanged;

 private:
  bool _isOn = false;
};

// A scrolling container: a viewport showing part of a content rectangle. The normalized
// positions run from 0 (left, bottom) to 1 (right, top).
class ScrollRect : public CloneableComponent<ScrollRect> {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;

  Vector2 NormalizedPosition() const { return _position; }
  float VerticalNormalizedPosition() const { return _position.y; }
  float HorizontalNormalizedPosition() const { return _position.x; }
  // Setting a position fires the value-changed event when it differs.
  void SetNormalizedPosition(Vector2 position);
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({_position.x, v}); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, _position.y}); }

  UIEvent<Vector2> onValueChanged;

  void OnCloned(const CloneMap& map) override;

 private:
  Vector2 _position{0, 1};
};

}  // namespace engine::ui
