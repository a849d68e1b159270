/*
 * Turns pointer, scroll and text input into control state and tells listeners when a value
 * changes. Selectable keeps the pointer flags and tints its target graphic from them; the slider
 * builds on it and converts a press or drag into a value. Value setters store the new value before
 * they notify, and do neither when it is unchanged. ScrollRect works in two stages: input handlers
 * move the content at once, then LateUpdate applies spring and glide and reports the move. Its
 * bounds are kept in the view's local space and must be refreshed with UpdateBounds before offsets
 * are computed from them.
 */
#include "engine/ui/controls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "engine/ui/screen.h"

namespace engine::ui {
namespace {

// Critically damped spring towards `target`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps the division below finite when the caller passes a smoothing time of 0.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float originalTo = target;
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True when the step has carried the value past the target. It then lands exactly on the target
  // and the speed becomes 0, so the spring does not swing back and forth.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0;
  }
  return output;
}

// Gives how far the content may visibly pass its edge for a given pull. The result keeps the sign
// of the pull and approaches viewSize without reaching it: a pull of 100 in a view of 100 gives (1
// - 1 / 1.55) * 100, about 35.5.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * sign;
}

// Two overloads: this one returns a reference, so the per-axis loops can write through it; the
// next reads from const vectors.
float& Axis(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

// --- Selectable ---

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // The walk starts at the control's own node and goes up to the root, so one enabled group with
  // interactable off disables all the controls below it.
  for (Node* n = GetNode(); n; n = n->Parent()) {
    for (CanvasGroup* g : n->GetComponents<CanvasGroup>()) {
      if (g->Enabled() && !g->interactable) return false;
    }
  }
  return true;
}

void Selectable::SetInteractable(bool value) {
  // Setting the field directly leaves the tint as it was until the next transition; going through
  // here repaints at once.
  interactable = value;
  DoStateTransition();
}

Selectable::SelectionState Selectable::CurrentSelectionState() const {
  // The order sets the precedence. Disabled wins over the pointer flags, and Pressed needs the
  // pointer to be inside as well: a held press that slides off the control shows Normal, and
  // Pressed again when it comes back.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (_pointerDown && _pointerInside) return SelectionState::Pressed;
  if (_pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::DoStateTransition() {
  if (transition != Transition::ColorTint) return;
  Graphic* graphic = targetGraphic.Get();
  if (!graphic) return;
  Color c = colors.normalColor;
  switch (CurrentSelectionState()) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  // The multiplier can brighten a tint, but channels are capped at 1: with a multiplier of 2, 0.3
  // becomes 0.6 and 0.8 becomes 1. The result replaces the graphic's colour, so a colour set
  // elsewhere is lost at the next transition.
  const float m = colors.colorMultiplier;
  graphic->color = Color{std::min(c.r * m, 1.0f), std::min(c.g * m, 1.0f), std::min(c.b * m, 1.0f),
                         std::min(c.a * m, 1.0f)};
  graphic->SetVerticesDirty();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  if (GetNode()) EventSystem::SetSelectedGameObject(GetNode());
  _pointerDown = true;
  DoStateTransition();
}
void Selectable::OnPointerUp(PointerEventData&) {
  // Cleared without asking IsInteractable, unlike the press: a control disabled while held would
  // otherwise stay pressed after it is enabled again.
  _pointerDown = false;
  DoStateTransition();
}
void Selectable::OnPointerEnter(PointerEventData&) {
  _pointerInside = true;
  DoStateTransition();
}
void Selectable::OnPointerExit(PointerEventData&) {
  _pointerInside = false;
  DoStateTransition();
}
void Selectable::OnSelect(BaseEventData&) { _selected = true; }
void Selectable::OnDeselect(BaseEventData&) { _selected = false; }

// --- Slider ---

float Slider::Clamp(float v) const {
  // Rounding comes before the limits, so a fractional limit still holds: with a maximum of 2.5,
  // 2.6 rounds to 3 and ends as 2.5. Sorting the limits keeps std::clamp valid while the minimum
  // is above the maximum, as can happen between two setter calls.
  if (wholeNumbers) v = std::round(v);
  return std::clamp(v, std::min(_min, _max), std::max(_min, _max));
}

void Slider::SetMinValue(float v) {
  _min = v;
  // Brings the value into the new range and notifies if that changes it. The redraw after it is
  // needed as well: an unchanged value returns early from SetValue, yet its share of the range has
  // moved.
  SetValue(_value);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  _max = v;
  SetValue(_value);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  const float clamped = Clamp(v);
  // Besides sparing work, this ends the loop when a listener sets the same value again.
  if (clamped == _value) return;
  _value = clamped;
  UpdateVisuals();
  onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Clamp(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  RectTransform* fill = fillRect.Get();
  if (!fill) return;
  // The fill is stretched by its anchors over the left part of its parent: a value of 0.8 in the
  // range 0 to 1 covers 80 percent of the width.
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({NormalizedValue(), 1});
}

float Slider::NormalizedValue() const {
  // An empty range has no meaningful share, and the division below would be by zero.
  if (_max == _min) return 0;
  return std::clamp((_value - _min) / (_max - _min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(_min + (_max - _min) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* area = nullptr;
  // The track is the rectangle the handle moves in, so the handle's parent is preferred, then the
  // fill's parent, then the slider's own rectangle.
  if (RectTransform* h = handleRect.Get(); h && h->GetNode()->Parent()) area = h->GetNode()->Parent()->GetRectTransform();
  if (!area) {
    if (RectTransform* f = fillRect.Get(); f && f->GetNode()->Parent()) area = f->GetNode()->Parent()->GetRectTransform();
  }
  if (!area && GetNode()) area = GetNode()->GetRectTransform();
  if (!area) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, nullptr, local)) return;
  const Rect r = area->GetRect();
  if (r.width <= 0) return;
  // Measured from the left edge, whatever the pivot: with r.x = -50, a width of 100 and local.x =
  // 30 the share is 0.8. A pointer beyond either end is clamped by SetNormalizedValue.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  // The base call comes first, so selection and the pressed tint are in place before a value
  // listener runs.
  Selectable::OnPointerDown(eventData);
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (IsActiveAndEnabled() && IsInteractable()) UpdateDrag(eventData);
}

// --- InputField, Toggle, Scrollbar ---

std::string InputField::DisplayText() const {
  // The content dump writes this text too, so a password appears there as asterisks.
  if (contentType != ContentType::Password) return _text;
  std::string out;
  // One mask per code point: UTF-8 continuation bytes add none.
  for (unsigned char c : _text)
    if ((c & 0xC0) != 0x80) out += '*';
  return out;
}

void InputField::SetText(std::string text) {
  if (text == _text) return;
  _text = std::move(text);
  onValueChanged.Invoke(_text);
}

void InputField::OnTextInput(const std::string& text) {
  // Input is added at the end of the text. SetText notifies once per call, and an empty input
  // changes nothing.
  if (IsActiveAndEnabled() && IsInteractable()) SetText(_text + text);
}

void Toggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  onValueChanged.Invoke(_isOn);
}

void Toggle::InternalToggle() {
  // The checks belong to the press alone: code can still change a disabled toggle through SetIsOn.
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Scrollbar::SetSize(float size) { _size = std::clamp(size, 0.0f, 1.0f); }

void Scrollbar::SetValue(float value) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (v == _value) return;
  _value = v;
  onValueChanged.Invoke(_value);
}

void Scrollbar::SetValueWithoutNotify(float value) { _value = std::clamp(value, 0.0f, 1.0f); }

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!IsInteractable() || !GetNode() || !GetNode()->GetRectTransform()) return;
  const Vector2 size = GetNode()->GetRectTransform()->RectSize();
  // The handle takes _size of the length, and the rest is the way it can travel. A bar 200 long
  // with size 0.25 has 150 to travel, so a drag of 15 changes the value by 0.1. At size 1 nothing
  // is left, and the return below avoids a division by zero.
  const float track = (vertical ? size.y : size.x) * (1 - _size);
  if (track <= 0) return;
  SetValue(_value + (vertical ? eventData.delta.y : eventData.delta.x) / track);
}

// --- ScrollRect ---

ScrollRect::ScrollRect(const ScrollRect& other)
    : CloneableComponent(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      scrollSensitivity(other.scrollSensitivity),
      horizontalScrollbar(other.horizontalScrollbar),
      verticalScrollbar(other.verticalScrollbar),
      onValueChanged(other.onValueChanged),
      _position(other._position) {}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetNode() ? GetNode()->GetRectTransform() : nullptr;
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!view) return;
  const Rect vr = view->GetRect();
  _view = {vr.Min(), vr.Max()};
  // Without content the bounds equal the view's, so nothing is hidden and no offset arises.
  if (!c) {
    _content = _view;
    return;
  }
  Vector2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 mx{-mn.x, -mn.y};
  // Corners are taken through world space into the view's, and their smallest and largest
  // coordinates form the box. This also holds for a content that is scaled or turned relative to
  // the view.
  for (const Vector3& corner : c->GetWorldCorners()) {
    const Vector2 p = view->GetNode()->InverseTransformPoint(corner).XY();
    mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
    mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
  }
  // A content smaller than the view counts as the view's size, placed by its pivot.
  const Vector2 pivot = c->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // A content 60 high in a view 100 high leaves diff at 40. With pivot y = 1 all 40 go below it,
    // so it rests at the top; with 0.5, 20 go to each side.
    const float diff = Axis(_view.Size(), axis) - (Axis(mx, axis) - Axis(mn, axis));
    if (diff > 0) {
      Axis(mn, axis) -= diff * Axis(pivot, axis);
      Axis(mx, axis) += diff * (1 - Axis(pivot, axis));
    }
  }
  _content = {mn, mx};
}

// Returns the correction that would bring the content, once moved by delta, back to the view's
// edge. With a view from 0 to 100, a content from 0 to 300 and a delta of 20, a gap of 20 opens on
// the left and offset.x is -20. UpdateBounds pads small contents to the view's size, so a gap can
// open at one end of an axis, not at both.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  const Vector2 mn = _content.min + delta;
  const Vector2 mx = _content.max + delta;
  if (horizontal) {
    if (mn.x > _view.min.x) {
      offset.x = _view.min.x - mn.x;
    } else if (mx.x < _view.max.x) {
      offset.x = _view.max.x - mx.x;
    }
  }
  if (vertical) {
    if (mx.y < _view.max.y) {
      offset.y = _view.max.y - mx.y;
    } else if (mn.y > _view.min.y) {
      offset.y = _view.min.y - mn.y;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const Vector2 now = c->AnchoredPosition();
  // A locked axis keeps its present position, so the callers may pass a full vector.
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

// Places one axis at a share of the hidden length: 0 aligns the lower edges of content and view, 1
// the upper ones. With a view from 0 to 100 and a content of 300, 200 is hidden, so 0.5 puts the
// content's minimum at -100. The anchored position is shifted by the difference from the present
// minimum.
void ScrollRect::ApplyPosition(int axis, float value) {
  RectTransform* c = content.Get();
  if (!c || !ViewRect()) return;
  UpdateBounds();
  const float hidden = Axis(_content.Size(), axis) - Axis(_view.Size(), axis);
  if (hidden <= 0) return;
  const float newMin = Axis(_view.min, axis) - value * hidden;
  Vector2 pos = c->AnchoredPosition();
  Axis(pos, axis) += newMin - Axis(_content.min, axis);
  c->SetAnchoredPosition(pos);
  UpdateBounds();
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  position.x = std::clamp(position.x, 0.0f, 1.0f);
  position.y = std::clamp(position.y, 0.0f, 1.0f);
  if (position == _position) return;
  // Axes are applied separately, so moving one does not disturb the other, which may be stretched
  // past its edge.
  if (position.x != _position.x) ApplyPosition(0, position.x);
  if (position.y != _position.y) ApplyPosition(1, position.y);
  _position = position;
  // Marks the move as already reported; otherwise LateUpdate would see a changed position and
  // notify a second time.
  if (RectTransform* c = content.Get()) _prevPosition = c->AnchoredPosition();
  onValueChanged.Invoke(_position);
}

// The inverse of ApplyPosition: a content minimum of -100 with 200 hidden gives 0.5. The result is
// not clamped, so it leaves 0 to 1 while the content is pulled past an edge. An axis with nothing
// hidden keeps its last value.
void ScrollRect::SyncPositionFromContent() {
  for (int axis = 0; axis < 2; ++axis) {
    const float hidden = Axis(_content.Size(), axis) - Axis(_view.Size(), axis);
    if (hidden <= 0) continue;
    Axis(_position, axis) = (Axis(_view.min, axis) - Axis(_content.min, axis)) / hidden;
  }
}

void ScrollRect::UpdateScrollbars(Vector2 offset) {
  const Vector2 contentSize = _content.Size();
  const Vector2 viewSize = _view.Size();
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    // The handle shows the visible share and shrinks under a pull: a view of 100 over a content of
    // 400 gives 0.25, and 0.2 when pulled 20 past the edge.
    h->SetSize(contentSize.x > 0 ? (viewSize.x - std::fabs(offset.x)) / contentSize.x : 1);
    // Set without notifying, as OnEnable makes the bar's event drive
    // SetHorizontalNormalizedPosition, which would move the content again.
    h->SetValueWithoutNotify(_position.x);
  }
  if (Scrollbar* v = verticalScrollbar.Get()) {
    v->SetSize(contentSize.y > 0 ? (viewSize.y - std::fabs(offset.y)) / contentSize.y : 1);
    v->SetValueWithoutNotify(_position.y);
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content.Get()) return;
  RectTransform* view = ViewRect();
  if (!view) return;
  UpdateBounds();
  _pointerStartLocalCursor = {};
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, nullptr,
                                                           _pointerStartLocalCursor);
  // Both start points are kept, and OnDrag works from them rather than adding up steps, so the
  // damping past an edge does not build up from event to event.
  _contentStartPosition = content->AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  if (!_dragging || !IsActiveAndEnabled() || !content.Get()) return;
  RectTransform* view = ViewRect();
  Vector2 local;
  if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position, nullptr, local)) {
    return;
  }
  UpdateBounds();
  Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
  const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
  // Adding the offset puts the content exactly at the edge, which is the result for Clamped.
  // Elastic then gives back a damped part: pulled 100 too far in a view of 100, it rests about
  // 35.5 past the edge.
  position += offset;
  if (movementType == MovementType::Elastic) {
    if (offset.x != 0) position.x -= RubberDelta(offset.x, _view.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, _view.Size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) {
  if (!IsActiveAndEnabled() || !content.Get()) return;
  UpdateBounds();
  Vector2 delta = eventData.scrollDelta;
  delta.y *= -1;
  if (vertical && !horizontal) {
    // With one free axis, the stronger wheel direction drives it, so a sideways wheel also scrolls
    // a vertical list: a scrollDelta of (3, 1) moves y by 3 times the sensitivity.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->AnchoredPosition() + delta * scrollSensitivity;
  // Clamped is corrected at once. Elastic may pass the edge here, and LateUpdate springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
  // LateUpdate reads this to spring back three times more slowly, then clears it, so it lasts for
  // one update after a wheel event.
  _scrolling = true;
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c || !ViewRect()) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  const Vector2 offset = CalculateOffset({});
  if (!_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
    Vector2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = Axis(_velocity, axis);
      // An axis past its edge springs back; the other one may still glide, as the choice is made
      // per axis.
      if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
        const float smoothTime = _scrolling ? elasticity * 3 : elasticity;
        Axis(position, axis) = SmoothDamp(Axis(position, axis), Axis(position, axis) + Axis(offset, axis), v,
                                          smoothTime, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to the elapsed time makes the slowdown independent of the frame rate:
        // with a rate of 0.1, a tenth of the speed is left after one second. Speeds below 1 are
        // cut to 0 so that the glide ends.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        Axis(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (_dragging && inertia && dt > 0) {
    // Must run before _prevPosition is updated below, as the speed is the distance moved since the
    // last report. The blend smooths uneven pointer steps: a frame of 0.02 seconds takes over a
    // fifth of the new speed, one of 0.1 seconds or more all of it.
    const Vector2 newVelocity = (c->AnchoredPosition() - _prevPosition) / dt;
    const float t = std::min(1.0f, dt * 10);
    _velocity = _velocity + (newVelocity - _velocity) * t;
  }
  _scrolling = false;
  // Moves by drag, wheel, spring or glide are reported here, at most once per update.
  // _prevPosition is read afresh after the event, so a position set by a listener is not reported
  // again.
  if (c->AnchoredPosition() != _prevPosition) {
    SyncPositionFromContent();
    UpdateScrollbars(offset);
    onValueChanged.Invoke(_position);
    _prevPosition = c->AnchoredPosition();
  }
}

void ScrollRect::SetLayoutHorizontal() { UpdateBounds(); }

void ScrollRect::SetLayoutVertical() {
  UpdateBounds();
  // A layout pass can change sizes without moving the content, which LateUpdate would not notice,
  // so the bars are refreshed here.
  UpdateScrollbars(CalculateOffset({}));
}

void ScrollRect::OnEnable() {
  // Takes the present position as the starting point, so that enabling is not reported as a move.
  if (RectTransform* c = content.Get()) _prevPosition = c->AnchoredPosition();
  if (Scrollbar* h = horizontalScrollbar.Get()) {
    // The id is kept so that OnDisable can remove this listener. The copy constructor does not
    // take the ids over, so a copy registers its own here.
    _hScrollbarListener = h->onValueChanged.AddListener(WhileAlive(this, &ScrollRect::SetHorizontalNormalizedPosition));
  }
  if (Scrollbar* v = verticalScrollbar.Get()) {
    _vScrollbarListener = v->onValueChanged.AddListener(WhileAlive(this, &ScrollRect::SetVerticalNormalizedPosition));
  }
}

void ScrollRect::OnDisable() {
  if (Scrollbar* h = horizontalScrollbar.Get(); h && _hScrollbarListener) h->onValueChanged.RemoveListener(_hScrollbarListener);
  if (Scrollbar* v = verticalScrollbar.Get(); v && _vScrollbarListener) v->onValueChanged.RemoveListener(_vScrollbarListener);
  // Zero stands for no listener, which the checks above rely on.
  _hScrollbarListener = _vScrollbarListener = 0;
  // A drag cut short by disabling gets no further effect: OnDrag does nothing until OnBeginDrag
  // has run again.
  _dragging = false;
  _velocity = {};
}

Selectable::~Selectable() = default;
// The copy constructor of ScrollRect is written out by hand above, unlike the defaulted ones here.
// A new setting of ScrollRect must be added to its list, or copies will not carry the value.
ScrollRect::ScrollRect() = default;
ScrollRect::~ScrollRect() = default;
Button::Button() = default;
Button::Button(const Button&) = default;
Button::~Button() = default;
Slider::Slider() = default;
Slider::Slider(const Slider&) = default;
Slider::~Slider() = default;
InputField::InputField() = default;
InputField::InputField(const InputField&) = default;
InputField::~InputField() = default;
Toggle::Toggle() = default;
Toggle::Toggle(const Toggle&) = default;
Toggle::~Toggle() = default;
Scrollbar::Scrollbar() = default;
Scrollbar::Scrollbar(const Scrollbar&) = default;
Scrollbar::~Scrollbar() = default;

}  // namespace engine::ui
