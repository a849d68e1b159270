// Lists the player reorders: a strip whose items swap slots as one is dragged along it, the
// sort button that cycles through choices, and cards that exchange slots when dropped on
// another card.
#pragma once

#include <cstdint>
#include <vector>

#include "binding/text_binders.h"
#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/media/animator.h"
#include "engine/ui/event_system.h"

namespace kavro::controls::sortable {

class SortableItem;

// Owns the order of the strip and its fixed slots, and lets one item at a time be dragged. The
// items do the pointer work and report back through OnBeginDrag, Move and OnEndDrag.
class Sortable : public engine::CloneableComponent<Sortable> {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  // The values are index steps for a positive Interval; Move reverses them when it is negative.
  enum class Direction { Forward = 1, Backward = -1 };

  Axis Mode = Axis::Horizontal;
  // Filled in by Awake in local units: the smallest and largest slot coordinates, and the signed
  // gap from the first slot to the second. Five slots from 0 to 800 give an Interval of 200.
  engine::Vector2 Min, Max, Interval;

  int GetIndex(const SortableItem* item) const;
  engine::Vector3 GetPosition(const SortableItem* item) const;
  void OnBeginDrag(SortableItem* item);
  void OnEndDrag(SortableItem* item);
  bool IsDragging() const { return _draggingIndex >= 0; }
  void Move(SortableItem* item, Direction direction);
  void Reset();
  const std::vector<SortableItem*>& Items() const { return _sortableItems; }

  void Awake() override;

 private:
  // Index at which the current drag began, or -1 when idle. Move does not update it, so it serves
  // as a flag and not as the item's present place.
  int _draggingIndex = -1;
  // Indexed by slot and left alone by swaps; _sortableItems[i] belongs at _itemPositions[i].
  std::vector<engine::Vector3> _itemPositions;
  // The order found by Awake, kept so that Reset can restore it. The pointers are not owned.
  std::vector<SortableItem*> _initialItems;
  std::vector<SortableItem*> _sortableItems;
};

// Follows the pointer while dragged and otherwise eases towards the slot the strip gives it.
class SortableItem : public engine::CloneableComponent<SortableItem>,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
 public:
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void Awake() override;
  void Update() override;
  // Called on both items of every swap.
  virtual void OnChangeIndex(int oldIndex, int newIndex) {
    (void)oldIndex;
    (void)newIndex;
  }
  float PendingMove() const { return _move; }
  bool IsDragging() const { return _isDragging; }

 private:
  void DragHorizontal(engine::Vector2 delta);
  void DragVertical(engine::Vector2 delta);
  engine::Ref<engine::media::Animator> _animator;
  bool _isDragging = false;
  // Travel in layout units not yet turned into steps. It counts from the start slot at first and,
  // in a horizontal drag, from the last midpoint crossed after the first swap.
  float _move = 0;
  engine::Ref<Sortable> _parent;
  // Used by horizontal drags: 0 before the first swap, -1 after a forward step and 1 after a
  // backward one, so the sign is opposite to the step taken.
  int32_t _direction = 0;
 public:
  using RefFields = engine::RefFields<&SortableItem::_animator, &SortableItem::_parent>;
};

// Turns screen pixels into units of the 1920 x 1080 layout.
float LayoutScale();

}  // namespace kavro::controls::sortable

namespace kavro::controls::sortbutton {

class SortButton : public engine::CloneableComponent<SortButton, core::binder::SelectBinder> {
 public:
  void Start() override;
  void OnPointerClick() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::media::Animator> _animator;
 public:
  using RefFields = engine::RefFields<&SortButton::_animator>;
};

}  // namespace kavro::controls::sortbutton

namespace kavro::controls::dragdrop {

class DragDropItem;

// Like the strip, maps cards to fixed slots through their index, but the order changes only when
// Swap is called at the end of a drag.
class DragDrop : public engine::CloneableComponent<DragDrop> {
 public:
  int GetIndex(const DragDropItem* item) const;
  engine::Vector2 GetPosition(const DragDropItem* item) const;
  void OnBeginDrag(DragDropItem* item);
  void OnEndDrag(DragDropItem* item);
  bool IsDragging() const { return _draggingIndex >= 0; }
  DragDropItem* GetIntersectItem(DragDropItem* currentItem) const;
  void Swap(DragDropItem* itemA, DragDropItem* itemB);
  void Reset();
  const std::vector<DragDropItem*>& Items() const { return _sortableItems; }
  void Awake() override;

 private:
  int _draggingIndex = -1;
  std::vector<engine::Vector2> _itemPositions;
  std::vector<DragDropItem*> _initialItems;
  std::vector<DragDropItem*> _sortableItems;
};

// A card that can be both the one dragged and the one dropped on. The DragEnter and DragLeave
// hooks are called on the covered card, with the dragged card as the argument.
class DragDropItem : public engine::CloneableComponent<DragDropItem>,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
 public:
  DragDropItem();
  DragDropItem(const DragDropItem&);
  ~DragDropItem() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override { _rectTransform.Reset(); }
  void Awake() override;
  virtual void DragEnter(DragDropItem* other) { (void)other; }
  virtual void DragLeave(DragDropItem* other) { (void)other; }
  // Moves the card to the slot of its new index.
  virtual void OnChangeIndex(int oldIndex, int newIndex);

  int GetIndex() const;
  // Returns the overlap area, or 0 when it does not exceed the threshold share, so a caller can
  // compare results without testing the threshold again.
  float IntersectArea(const DragDropItem* other, float threshold) const;
  engine::RectTransform* RectTransform() const;
  DragDropItem* Hovered() const { return _prevItem.Get(); }

 private:
  engine::Ref<DragDrop> _parent;
  bool _isDragging = false;
  // The card now covered by this one; it is set only while this card is being dragged and cleared
  // on release.
  engine::Ref<DragDropItem> _prevItem;
  // Mutable because the const getter fills it on first use.
  mutable engine::Ref<engine::RectTransform> _rectTransform;
 public:
  using RefFields = engine::RefFields<&DragDropItem::_parent,
                                      &DragDropItem::_prevItem,
                                      &DragDropItem::_rectTransform>;
};

}  // namespace kavro::controls::dragdrop
