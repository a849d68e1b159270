// Models of the UI toolkit's input controls and scroll view, driven by pointer events.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vector.h"
#include "engine/ui/control.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

// The colours a tinted control's target graphic shows in each state.
struct ColorBlock {
  Color normalColor = kWhite;
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
};

// Base of the interactive controls: the interactable flag (also refused by a non-interactable
// canvas group above), the target graphic and the press and hover state. With the colour-tint
// transition the target graphic's colour is the colour of the control's state: disabled when
// not interactable, pressed while pressed with the pointer over it, highlighted while the
// pointer is over it, else normal. The state is shown again on enabling, on each pointer event
// and on SetInteractable; a change of a group above shows at the next of these (or call
// DoStateTransition).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IControl {
 public:
  Selectable() = default;
  Selectable(const Selectable& other)
      : Component(other),
        interactable(other.interactable),
        targetGraphic(other.targetGraphic),
        transition(other.transition),
        colors(other.colors) {}
  ~Selectable() override;

  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Transition transition = Transition::None;
  ColorBlock colors;

  // Sets the flag and shows the state it leads to.
  void SetInteractable(bool value);
  SelectionState CurrentSelectionState() const;
  // Shows the current state on the target graphic (colour tint only).
  void DoStateTransition();
  void OnEnable() override { DoStateTransition(); }

  bool IsInteractable() const;
  bool IsPressed() const { return _pointerDown; }
  bool IsPointerInside() const { return _pointerInside; }
  bool IsSelected() const { return _selected; }
  bool AcceptsPress() const override { return IsInteractable(); }
  // A control without an event of its own does nothing by itself.
  bool HasAction() const override { return false; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

 private:
  bool _pointerDown = false;
  bool _pointerInside = false;
  bool _selected = false;
 public:
  using RefFields = engine::RefFields<&Selectable::targetGraphic>;
};

class Button : public CloneableComponent<Button, Selectable>, public IPointerClickHandler, public ISubmitHandler {
 public:
  Button();
  Button(const Button&);
  ~Button() override;
  UIEvent<> onClick;
  bool HasAction() const override { return onClick.HasActions(); }
  bool HasLayoutBuiltListener() const override { return onClick.HasLayoutBuiltListener(); }
  // Runs the click listeners when active and interactable.
  void Click() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
  }
  void OnPointerClick(PointerEventData&) override { Click(); }
  void OnSubmit(BaseEventData&) override { Click(); }
};

// A value between a minimum and a maximum; the change event fires only on a real change.
// Pressing or dragging on it sets the value from the point along its fill area. The fill
// rectangle spans its parent's height and, from the left, the value's fraction of its width.
class Slider : public CloneableComponent<Slider, Selectable>, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Slider();
  Slider(const Slider&);
  ~Slider() override;
  float MinValue() const { return _min; }
  float MaxValue() const { return _max; }
  float Value() const { return _value; }
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetValue(float v);
  // Sets the value without the change event.
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float v);

  bool wholeNumbers = false;
  // The area the value spans: the handle's or the fill's parent, else the slider itself.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UIEvent<float> onValueChanged;
  bool HasAction() const override { return onValueChanged.HasActions(); }
  bool HasLayoutBuiltListener() const override { return onValueChanged.HasLayoutBuiltListener(); }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }

 private:
  float Clamp(float v) const;
  void UpdateDrag(const PointerEventData& eventData);
  void UpdateVisuals();
  float _min = 0;
  float _max = 1;
  float _value = 0;
 public:
  using RefFields = engine::RefFields<&Slider::fillRect, &Slider::handleRect>;
};

// A text the player edits: a tap selects it and what is then typed is added to its text.
class InputField : public CloneableComponent<InputField, Selectable>, public ITextInputHandler {
 public:
  InputField();
  InputField(const InputField&);
  ~InputField() override;
  // A password field shows a mask in place of each character.
  enum class ContentType { Standard, Password };
  ContentType contentType = ContentType::Standard;

  const std::string& Text() const { return _text; }
  // What the field shows: the text, or one '*' per character of a password.
  std::string DisplayText() const;
  // The change event fires when the text differs.
  void SetText(std::string text);

  UIEvent<const std::string&> onValueChanged;
  // Editing its text is its own action, whoever reads the text.
  bool HasAction() const override { return true; }
  bool HasLayoutBuiltListener() const override { return onValueChanged.HasLayoutBuiltListener(); }
  void OnTextInput(const std::string& text) override;

 private:
  std::string _text;
};

class Toggle : public CloneableComponent<Toggle, Selectable>, public IPointerClickHandler, public ISubmitHandler {
 public:
  Toggle();
  Toggle(const Toggle&);
  ~Toggle() override;
  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);

  UIEvent<bool> onValueChanged;
  bool HasAction() const override { return onValueChanged.HasActions(); }
  bool HasLayoutBuiltListener() const override { return onValueChanged.HasLayoutBuiltListener(); }

  // A tap or submit flips the state when active and interactable.
  void OnPointerClick(PointerEventData&) override { InternalToggle(); }
  void OnSubmit(BaseEventData&) override { InternalToggle(); }

 private:
  void InternalToggle();
  bool _isOn = false;
};

// A bar with a handle: `size` is the handle's share of the bar, `value` its position (both 0
// to 1). Dragging the handle moves the value.
class Scrollbar : public CloneableComponent<Scrollbar, Selectable>,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
 public:
  Scrollbar();
  Scrollbar(const Scrollbar&);
  ~Scrollbar() override;
  float size() const { return _size; }
  void SetSize(float size);
  float value() const { return _value; }
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  bool vertical = true;
  UIEvent<float> onValueChanged;
  bool HasAction() const override { return onValueChanged.HasActions(); }
  bool HasLayoutBuiltListener() const override { return onValueChanged.HasLayoutBuiltListener(); }

  void OnBeginDrag(PointerEventData&) override {}
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData&) override {}

 private:
  float _size = 0.2f;
  float _value = 0;
};

// A scrolling container: a viewport showing part of a content rectangle. The normalized
// positions run from 0 (left, bottom) to 1 (right, top). The content follows a pointer drag;
// after a drag it keeps moving with inertia, and an elastic view springs back past its edges.
// A content that is no larger than the view along an axis keeps the set position value there.
class ScrollRect : public CloneableComponent<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler,
                   public ILayoutController {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  ScrollRect();
  ScrollRect(const ScrollRect& other);
  ~ScrollRect() override;

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  Vector2 NormalizedPosition() const { return _position; }
  float VerticalNormalizedPosition() const { return _position.y; }
  float HorizontalNormalizedPosition() const { return _position.x; }
  // Setting a position fires the value-changed event when it differs.
  void SetNormalizedPosition(Vector2 position);
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({_position.x, v}); }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, _position.y}); }

  Vector2 velocity() const { return _velocity; }
  void SetVelocity(Vector2 v) { _velocity = v; }
  // Stops the inertia.
  void StopMovement() { _velocity = {}; }
  bool IsDragging() const { return _dragging; }
  RectTransform* ViewRect() const;

  UIEvent<Vector2> onValueChanged;

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;
  void LateUpdate() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  virtual void SetContentAnchoredPosition(Vector2 position);

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 Size() const { return max - min; }
  };
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void UpdateScrollbars(Vector2 offset);
  // Takes the position value from where the content is, along axes where it can scroll.
  void SyncPositionFromContent();
  void ApplyPosition(int axis, float value);

  Vector2 _position{0, 1};
  Vector2 _velocity;
  bool _dragging = false;
  bool _scrolling = false;
  Vector2 _pointerStartLocalCursor;
  Vector2 _contentStartPosition;
  Vector2 _prevPosition;
  Bounds _view;
  Bounds _content;
  int _hScrollbarListener = 0;
  int _vScrollbarListener = 0;
 public:
  using RefFields = engine::RefFields<&ScrollRect::content,
                                      &ScrollRect::viewport,
                                      &ScrollRect::horizontalScrollbar,
                                      &ScrollRect::verticalScrollbar>;
};

}  // namespace engine::ui
