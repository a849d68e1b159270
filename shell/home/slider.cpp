/*
 * Moves a strip of cells by its container's x and keeps that x at or above 0 and below one cell
 * width, so the strip can run on without end. Buttons, the timer and drags change the x, and
 * AdjustPosition then folds it back, carries end cells round and updates the selected cell and the
 * dots. Setup builds the state that all of this relies on, and Update runs it again when the
 * number of cells changes.
 */
#include "shell/home/slider.h"

#include <cmath>

#include "engine/loop/time.h"
#include "shell/home/slider_dots.h"
#include "ui/effects/tap_effector.h"

namespace kavro::scenes::home::controls::banner {

engine::RectTransform* SliderItem::RectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  return _rectTransform.Get();
}

void Slider::Prev() {
  _slide = 1;
  _timeCounter = 0;
}

void Slider::Next() {
  _slide = -1;
  _timeCounter = 0;
}

// Worked out once here, so later changes to the mode don't reach Update; an interval of zero or
// less turns the timer off.
void Slider::Awake() { _autoScroll = _autoScrollMode && _autoScrollIntervalSec > 0; }

void Slider::Start() { Setup(); }

void Slider::PlaceCell(SliderItem* item, float x) {
  if (item && item->GetNode()) item->GetNode()->SetLocalPosition({x, 0, 0});
}

float Slider::ContentX() const { return _content ? _content->GetNode()->LocalPosition().x : 0; }

void Slider::SetContentX(float x) {
  if (!_content) return;
  engine::Node* node = _content->GetNode();
  engine::Vector3 p = node->LocalPosition();
  p.x = x;
  node->SetLocalPosition(p);
}

bool Slider::CanMove() const { return _content && !_sliderItems.empty() && _itemWidth > 0; }

void Slider::Setup() {
  _sliderItems.clear();
  for (SliderItem* item : GetComponentsInChildren<SliderItem>()) _sliderItems.emplace_back(item);
  if (_sliderItems.empty()) return;
  SliderItem* first = _sliderItems.front().Get();
  _selectedItem = first;
  engine::RectTransform* rect = first->RectTransform();
  _itemWidth = (rect ? rect->RectSize().x : 0) + static_cast<float>(_spacing);
  _left = _right = 0;
  int index = 0;
  for (const auto& ref : _sliderItems) {
    // Index stays with the cell, while its place in _sliderItems changes with each wrap. The list
    // runs from the rightmost cell to the leftmost.
    ref->Index = index++;
    PlaceCell(ref.Get(), _left);
    _left -= _itemWidth;
  }
  // The two ends are the strip's edges: the left edge of the leftmost cell and the right edge
  // of the rightmost one, so that a wrap puts a cell into the free place next to an end.
  _left += _itemWidth;
  _right += _itemWidth;
  // The dots are built before AdjustPosition below, which may already change the selected one.
  if (auto* dots = _sliderDots.Get()) dots->Initialize(static_cast<int>(_sliderItems.size()), 0);
  if (!CanMove()) return;
  MoveContent(-2 * _itemWidth);
  AdjustPosition();
}

// Shifts the container by -x and the cells by x, so nothing moves on screen; _left and _right are
// in the container's space and must follow the cells.
void Slider::MoveContent(float x) {
  SetContentX(ContentX() - x);
  for (const auto& ref : _sliderItems) {
    if (!ref) continue;
    engine::Node* node = ref->GetNode();
    engine::Vector3 p = node->LocalPosition();
    p.x += x;
    node->SetLocalPosition(p);
  }
  _left += x;
  _right += x;
}

void Slider::AdjustPosition() {
  // Folds the container's x by whole cells: with a width of 300, 650 goes to 350, 50 and -250,
  // then back to 50.
  if (!CanMove()) return;
  while (ContentX() >= 0) MoveContent(_itemWidth);
  while (ContentX() < 0) MoveContent(-_itemWidth);
  // Carries the rightmost cell to the left end until a cell lies at a negative x. _left is the x
  // of the leftmost cell, so it steps first and the cell is placed after.
  while (_left >= 0 && !_sliderItems.empty()) {
    auto item = _sliderItems.front();
    _sliderItems.erase(_sliderItems.begin());
    _sliderItems.push_back(item);
    _left -= _itemWidth;
    _right -= _itemWidth;
    PlaceCell(item.Get(), _left);
  }
  // The mirror case: _right is the free place after the rightmost cell, so the cell is placed
  // first and _right steps after.
  if (_right <= _itemWidth) {
    while (!_sliderItems.empty()) {
      auto item = _sliderItems.back();
      _sliderItems.pop_back();
      _sliderItems.insert(_sliderItems.begin(), item);
      PlaceCell(item.Get(), _right);
      _left += _itemWidth;
      _right += _itemWidth;
      if (_right > _itemWidth) break;
    }
  }
  const float contentX = ContentX();
  for (const auto& ref : _sliderItems) {
    if (!ref) continue;
    // The selected cell is the one within half a width of the container's parent origin. At
    // exactly half, the right one wins, which matches the way Update settles.
    if (std::fabs(ref->GetNode()->LocalPosition().x + contentX) > _itemWidth / 2) continue;
    if (ref.Get() != _selectedItem.Get())
      if (auto* dots = _sliderDots.Get()) dots->ChangeSelected(ref->Index);
    _selectedItem = ref.Get();
    break;
  }
}

void Slider::Update() {
  const float dt = engine::Time::deltaTime();
  int cells = 0;
  for (SliderItem* item : GetComponentsInChildren<SliderItem>()) {
    (void)item;
    ++cells;
  }
  if (cells != static_cast<int>(_sliderItems.size())) Setup();
  if (CanMove()) {
    const float current = ContentX();
    float a = current;
    if (_slide >= 1) {
      a -= _speed * dt;
      // Past halfway the step ends and the settling branch finishes the move. The test for 0 < a
      // matters at the start: from rest at 0 the first step goes negative, and is folded to just
      // under a full width before it counts down to the half.
      if (0 < a && a < _itemWidth / 2) _slide -= 1;
    } else if (_slide <= -1) {
      a += _speed * dt;
      if (a > _itemWidth / 2) _slide += 1;
    } else if (!_isDragging) {
      if (current > _itemWidth / 2)
        a = std::min(a + _speed * dt, _itemWidth);
      else if (current > 0)
        a = std::max(a - _speed * dt, 0.0f);
    }
    // Changes of 0.1 or less are dropped, so a strip at rest isn't rewritten each frame.
    if (std::fabs(a - current) > 0.1f) {
      SetContentX(a);
      AdjustPosition();
    }
  }
  if (_autoScroll && !_isDragging) {
    _timeCounter += dt;
    if (_timeCounter >= _autoScrollIntervalSec) {
      _slide = -1;
      _timeCounter = 0;
    }
  }
}

void Slider::OnBeginDrag(engine::ui::PointerEventData&) {
  _isDragging = true;
  if (auto* effector = game::TapEffector::OfShell()) effector->Disable();
}

void Slider::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!CanMove()) return;
  SetContentX(ContentX() + eventData.delta.x);
  AdjustPosition();
}

void Slider::OnEndDrag(engine::ui::PointerEventData&) {
  _isDragging = false;
  _timeCounter = 0;
  if (auto* effector = game::TapEffector::OfShell()) effector->Enable();
}

void Slider::OnDestroy() {
  // A strip destroyed during a drag may get no OnEndDrag, so the effector is enabled here too.
  if (auto* effector = game::TapEffector::OfShell()) effector->Enable();
}

}  // namespace kavro::scenes::home::controls::banner
