// The home map's endless banner strip: cells laid side by side in a moving container, wrapped
// from one end to the other as the strip moves, stepped by buttons or by itself, dragged, and
// snapped to the nearest cell.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/event_system.h"

namespace kavro::scenes::home::controls::banner {

class SliderDots;

// One banner cell; Index is its page number in the order of the set-up.
class SliderItem : public engine::CloneableComponent<SliderItem> {
 public:
  int Index = 0;
  engine::RectTransform* RectTransform();
  void OnDestroy() override { _rectTransform.Reset(); }

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
 public:
  using RefFields = engine::RefFields<&SliderItem::_rectTransform>;
};

class Slider : public engine::CloneableComponent<Slider>,
               public engine::ui::IBeginDragHandler,
               public engine::ui::IDragHandler,
               public engine::ui::IEndDragHandler {
 public:
  int _spacing = 0;
  float _speed = 1000;
  engine::Ref<engine::RectTransform> _content;
  engine::Ref<SliderDots> _sliderDots;
  bool _autoScrollMode = false;
  float _autoScrollIntervalSec = 0;

  int Spacing() const { return _spacing; }
  float Speed() const { return _speed; }
  engine::RectTransform* Content() const { return _content.Get(); }
  SliderDots* Dots() const { return _sliderDots.Get(); }
  const std::vector<engine::Ref<SliderItem>>& SliderItems() const { return _sliderItems; }
  SliderItem* SelectedItem() const { return _selectedItem.Get(); }
  float ItemWidth() const { return _itemWidth; }
  float Left() const { return _left; }
  float Right() const { return _right; }
  bool IsDragging() const { return _isDragging; }
  int Slide() const { return _slide; }

  // One step: Prev moves the strip towards negative x, Next the other way.
  void Prev();
  void Next();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

 private:
  void Setup();
  void MoveContent(float x);
  void AdjustPosition();
  bool CanMove() const;
  float ContentX() const;
  void SetContentX(float x);
  static void PlaceCell(SliderItem* item, float x);

  std::vector<engine::Ref<SliderItem>> _sliderItems;
  engine::Ref<SliderItem> _selectedItem;
  float _itemWidth = 0;
  float _left = 0;
  float _right = 0;
  bool _isDragging = false;
  int _slide = 0;
  float _timeCounter = 0;
  bool _autoScroll = false;
 public:
  using RefFields = engine::RefFields<&Slider::_content,
                                      &Slider::_sliderDots,
                                      &Slider::_sliderItems,
                                      &Slider::_selectedItem>;
};

}  // namespace kavro::scenes::home::controls::banner
