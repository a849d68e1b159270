// The formation screen's deck picker: a vertical, endlessly wrapping column of deck numbers
// (the decks repeated three times) that glides to rest with one number centred, enlarges the
// centred number and changes the edited deck when it comes to rest on another one. Positions
// are the scroll view's vertical normalised position, 1 at the top.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "ui/widgets/buttons.h"

namespace core::repeater {
class Repeater;
class RepeatItem;
}  // namespace core::repeater

namespace kavro::scenes::formation::formation {

class FormationScene;

namespace decknumber {

class DeckNumber;

// The picker's arithmetic over C items of N decks with item height h.
struct SliderGeometry {
  int itemCount = 0;
  float itemHeight = 0;
  int Decks() const { return itemCount / 3; }
  // V(i) = 0.5 - h (i - (C - 1) / 2).
  float VerticalFromIndex(int index) const;
  // I(v) = (C - 1) / 2 - (v - 0.5) / h, halves to even.
  int IndexFromVertical(float v) const;
};

// x mod n with the sign of x.
inline int Mod(int x, int n) { return n == 0 ? 0 : x % n; }

class DeckSlider : public engine::CloneableComponent<DeckSlider, engine::ui::ScrollRect> {
 public:
  std::function<void(int)> OnActiveDeckChanged;
  std::function<void(int)> OnDeckChanged;
  engine::Ref<core::repeater::Repeater> Repeater;
  int SelectedItem = -1;

  engine::Task<void> SetDeckNo(int deckNo, bool isMuteSe);
  void Set(int next);
  void Reset(int deckNo);
  int ItemCount();
  std::vector<DeckNumber*> Items();
  float GetItemHeight();
  int GetIndexFromVertical(float v);
  float GetVerticalFromIndex(int i);
  void OnSelectItem(int item);
  void OnValueChanged(engine::Vector2 position);
  int MoveTo() const { return _moveTo; }
  bool IsDraggingNow() const { return _isDragging; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;

 private:
  SliderGeometry Geometry();
  void Recentre();
  FormationScene* Scene();

  int _moveTo = 0;
  bool _isDragging = false;
  float _normalizedPosition = 0;
  int _reset = 0;
  int _listener = 0;
  engine::Ref<FormationScene> _formationScene;

 public:
  using RefFields = engine::RefFields<&DeckSlider::Repeater, &DeckSlider::_formationScene>;
};

class DeckNumber : public engine::CloneableComponent<DeckNumber, core::ui::button::BaseButton> {
 public:
  void OnClick() override;
  // Its tap is a behaviour of its own, not a listener.
  bool HasAction() const override { return true; }
  int ElementIndex();
  void OnDestroy() override;

 private:
  engine::Ref<DeckSlider> _parent;
  engine::Ref<core::repeater::RepeatItem> _repeatItem;

 public:
  using RefFields = engine::RefFields<&DeckNumber::_parent, &DeckNumber::_repeatItem>;
};

// Puts an input field's caret child at a set place when the field is selected.
class CaretPosition : public engine::CloneableComponent<CaretPosition>, public engine::ui::ISelectHandler {
 public:
  float PosX = 0;
  float PosY = 0;
  void OnSelect(engine::ui::BaseEventData& eventData) override;
};

}  // namespace decknumber
}  // namespace kavro::scenes::formation::formation
