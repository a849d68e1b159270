/*
 * Keeps slots and items apart: a container's Awake records where its children stand, and later
 * swaps only permute the item list, so an item's place is looked up from its current index. Strip
 * items call Move while the drag is still going on and glide into place in Update, whereas a
 * dragged card only remembers which card it covers and swaps on release. Both containers keep a
 * dragging index that turns away a second drag until the first ends. Items find their container on
 * the direct parent node in Awake, and without one they ignore drags. The sort button shares none
 * of this state.
 */
#include "ui/widgets/sortable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/task/when_all.h"
#include "engine/ui/screen.h"
#include "framework/sound_manager.h"

namespace kavro::controls::sortable {

// The larger ratio wins, so the relatively smaller side of the screen decides: 1280 x 720 gives
// 1.5 from both sides, while 1920 x 540 gives max(1, 2) = 2.
float LayoutScale() {
  const float w = static_cast<float>(engine::ui::Screen::width());
  const float h = static_cast<float>(engine::ui::Screen::height());
  return std::max(1920.0f / w, 1080.0f / h);
}

// Items must already stand in their slots when this runs, because their local positions at this
// moment become the slots for good.
void Sortable::Awake() {
  _initialItems = GetComponentsInChildren<SortableItem>();
  _sortableItems = _initialItems;
  _itemPositions.clear();
  for (SortableItem* item : _initialItems) _itemPositions.push_back(item->GetNode()->LocalPosition());
  Interval = {};
  // The gap is signed and comes from the first two slots alone, so even spacing is assumed. With
  // fewer than two items it stays zero, which turns off slot stepping during a drag.
  if (_itemPositions.size() >= 2) Interval = (_itemPositions[1] - _itemPositions[0]).XY();
  if (!_itemPositions.empty()) {
    Min = Max = _itemPositions[0].XY();
    for (const auto& p : _itemPositions) {
      Min = {std::min(Min.x, p.x), std::min(Min.y, p.y)};
      Max = {std::max(Max.x, p.x), std::max(Max.y, p.y)};
    }
  }
}

int Sortable::GetIndex(const SortableItem* item) const {
  auto it = std::find(_sortableItems.begin(), _sortableItems.end(), item);
  return it == _sortableItems.end() ? -1 : static_cast<int>(it - _sortableItems.begin());
}

// Gives the slot the item belongs in, not where its node is now; the two differ during a drag or a
// glide. An item the strip does not hold gets the zero vector.
engine::Vector3 Sortable::GetPosition(const SortableItem* item) const {
  const int i = GetIndex(item);
  return i >= 0 && i < static_cast<int>(_itemPositions.size()) ? _itemPositions[i] : engine::Vector3{};
}

// An unknown item has index -1, which would read as "no drag", so it is raised to 0 to keep
// IsDragging true.
void Sortable::OnBeginDrag(SortableItem* item) { _draggingIndex = std::max(0, GetIndex(item)); }
void Sortable::OnEndDrag(SortableItem*) { _draggingIndex = -1; }

// Swaps the item with its neighbour in the list only. No node is moved here: the dragged item
// follows the pointer and the displaced one catches up in its own Update.
void Sortable::Move(SortableItem* item, Direction direction) {
  const float axis = Mode == Axis::Horizontal ? Interval.x : Interval.y;
  const int old = GetIndex(item);
  if (old < 0) return;
  const int step = static_cast<int>(direction);
  // A negative interval means positions fall as indexes rise, so the step is turned round. In a
  // horizontal strip with slots at 400, 200 and 0, Forward from index 1 goes to index 0, the slot
  // with the larger x.
  const int now = axis < 0 ? old - step : old + step;
  // A step past either end is dropped without callbacks, so the drag code may call Move freely
  // while an item is held at the edge.
  if (now < 0 || now >= static_cast<int>(_sortableItems.size())) return;
  SortableItem* displaced = _sortableItems[now];
  std::swap(_sortableItems[old], _sortableItems[now]);
  // Both callbacks run after the swap, so GetIndex and GetPosition already give the new order
  // inside them. The moved item hears first.
  item->OnChangeIndex(old, now);
  displaced->OnChangeIndex(now, old);
}

// Puts the items straight back without a glide and without calling OnChangeIndex, so a listener
// that mirrors the order has to refresh itself.
void Sortable::Reset() {
  _sortableItems = _initialItems;
  for (std::size_t i = 0; i < _sortableItems.size() && i < _itemPositions.size(); ++i) {
    _sortableItems[i]->GetNode()->SetLocalPosition(_itemPositions[i]);
  }
}

void SortableItem::Awake() {
  _animator = GetComponent<engine::media::Animator>();
  engine::Node* parent = GetNode()->Parent();
  _parent = parent ? parent->GetComponent<Sortable>() : nullptr;
}

void SortableItem::OnBeginDrag(engine::ui::PointerEventData&) {
  Sortable* strip = _parent.Get();
  // Returning before _isDragging is set makes the later OnDrag and OnEndDrag calls for this
  // pointer do nothing.
  if (!strip || strip->IsDragging()) return;
  _isDragging = true;
  _move = 0;
  _direction = 0;
  strip->OnBeginDrag(this);
  if (auto* a = _animator.Get()) a->SetBool("Dragging", true);
  // This changes the node's sibling order only. Slot order lives in the strip's own list, so
  // indexes are unaffected.
  GetNode()->SetAsLastSibling();
}

void SortableItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!_isDragging || !_parent) return;
  if (_parent->Mode == Sortable::Axis::Horizontal) {
    DragHorizontal(eventData.delta);
  } else {
    DragVertical(eventData.delta);
  }
}

// Moves the item by the scaled delta and turns the distance travelled into Move calls. Several
// steps can come out of one event, so a fast pointer skips no slot.
void SortableItem::DragHorizontal(engine::Vector2 delta) {
  Sortable* strip = _parent.Get();
  using D = Sortable::Direction;
  const float h = std::fabs(strip->Interval.x);
  float d = LayoutScale() * delta.x;
  const engine::Vector3 local = GetNode()->LocalPosition();
  float x = local.x + d;
  // The item may overshoot the end slots by one unit. What lies beyond is taken off d as well as
  // x, so _move keeps matching the distance really covered: at x = 800 with Max.x = 800, a delta
  // of 10 becomes 1 and x stops at 801.
  if (x < strip->Min.x - 1) {
    d += (strip->Min.x - 1) - x;
    x = strip->Min.x - 1;
    strip->Move(this, D::Backward);
  } else if (x > strip->Max.x + 1) {
    d -= x - (strip->Max.x + 1);
    x = strip->Max.x + 1;
    strip->Move(this, D::Forward);
  }
  _move += d;
  // With a zero interval the loops below would never end, since taking off h would change nothing.
  if (h != 0) {
    // Before the first swap _move counts from the item's own slot, so half a slot is enough.
    // Taking off h / 2 makes it count from the midpoint just crossed. With h = 200, a move of 350
    // steps once here and leaves 250, then the last loop steps again and leaves 50.
    if (_direction == 0) {
      if (_move <= -h / 2) {
        _move += h / 2;
        strip->Move(this, D::Backward);
        _direction = 1;
      }
      if (_move >= h / 2) {
        _move -= h / 2;
        strip->Move(this, D::Forward);
        _direction = -1;
      }
    }
    // Zero now stands for the last midpoint crossed, so a change of sign means the item went back
    // over it and the step is undone at once. After a forward step with _move at 0, a move of -1
    // already swaps back.
    if (_direction == 1 && _move > 0) {
      strip->Move(this, D::Forward);
      _direction = -1;
    } else if (_direction == -1 && _move < 0) {
      strip->Move(this, D::Backward);
      _direction = 1;
    }
    while (_move <= -h) {
      _move += h;
      strip->Move(this, D::Backward);
    }
    while (_move >= h) {
      _move -= h;
      strip->Move(this, D::Forward);
    }
  }
  GetNode()->SetLocalPosition({x, local.y, local.z});
}

void SortableItem::DragVertical(engine::Vector2 delta) {
  Sortable* strip = _parent.Get();
  using D = Sortable::Direction;
  const float h = std::fabs(strip->Interval.y);
  float d = LayoutScale() * delta.y;
  const engine::Vector3 local = GetNode()->LocalPosition();
  float y = local.y + d;
  if (y < strip->Min.y - 1) {
    d += (strip->Min.y - 1) - y;
    y = strip->Min.y - 1;
    strip->Move(this, D::Forward);
  } else if (y > strip->Max.y + 1) {
    d -= y - (strip->Max.y + 1);
    y = strip->Max.y + 1;
    strip->Move(this, D::Backward);
  }
  _move += d;
  // As in the horizontal case, the loops need a non-zero h to end.
  if (h != 0) {
    while (_move <= -h) {
      _move += h;
      strip->Move(this, D::Forward);
    }
    while (_move >= h) {
      _move -= h;
      strip->Move(this, D::Backward);
    }
  }
  GetNode()->SetLocalPosition({local.x, y, local.z});
}

void SortableItem::OnEndDrag(engine::ui::PointerEventData&) {
  if (!_isDragging) return;
  _isDragging = false;
  if (Sortable* strip = _parent.Get()) {
    strip->OnEndDrag(this);
    // The item jumps to its slot instead of gliding, which also drops any travel short of the next
    // swap.
    GetNode()->SetLocalPosition(strip->GetPosition(this));
  }
  if (auto* a = _animator.Get()) a->SetBool("Dragging", false);
}

// Closes the gap to the slot by at most 40 units a call, and the last step is cut to what remains.
// From 600 to 400 takes five calls, after which the step is zero and the node is no longer written
// to.
void SortableItem::Update() {
  Sortable* strip = _parent.Get();
  if (_isDragging || !strip) return;
  const engine::Vector3 local = GetNode()->LocalPosition();
  const float target = strip->GetPosition(this).x;
  const float step = std::clamp(target - local.x, -40.0f, 40.0f);
  if (step != 0) GetNode()->SetLocalPosition({local.x + step, local.y, local.z});
}

}  // namespace kavro::controls::sortable

namespace kavro::controls::sortbutton {

namespace {
constexpr const char* kTapSe = "SE/main_SE002.wav";
engine::Task<void> Preload() { co_await core::SoundManager::PreloadSE(kTapSe); }
}  // namespace

// The preload is started and not waited for, so a click can arrive before it has finished.
void SortButton::Start() { engine::Forget(Preload()); }

void SortButton::OnPointerClick() {
  // The animator is looked up on the first click, and a button without one still runs the binder
  // and the sound.
  if (!_animator) _animator = GetComponent<engine::media::Animator>();
  if (auto* a = _animator.Get()) a->SetTrigger("ClickButton");
  SelectBinder::OnPointerClick();
  engine::Forget(core::SoundManager::PlaySystemSE(kTapSe, -1, 1, {}));
}

void SortButton::OnDestroy() {
  _animator.Reset();
  SelectBinder::OnDestroy();
}

}  // namespace kavro::controls::sortbutton

namespace kavro::controls::dragdrop {

void DragDrop::Awake() {
  _draggingIndex = -1;
  _initialItems = GetComponentsInChildren<DragDropItem>();
  _sortableItems = _initialItems;
  _itemPositions.clear();
  for (DragDropItem* item : _initialItems) {
    engine::RectTransform* r = item->RectTransform();
    // A card without a rect still gets an entry, since positions and cards are matched by index
    // and a gap would shift the later slots.
    _itemPositions.push_back(r ? r->AnchoredPosition() : engine::Vector2{});
  }
}

int DragDrop::GetIndex(const DragDropItem* item) const {
  auto it = std::find(_sortableItems.begin(), _sortableItems.end(), item);
  return it == _sortableItems.end() ? -1 : static_cast<int>(it - _sortableItems.begin());
}

engine::Vector2 DragDrop::GetPosition(const DragDropItem* item) const {
  const int i = GetIndex(item);
  return i >= 0 && i < static_cast<int>(_itemPositions.size()) ? _itemPositions[i] : engine::Vector2{};
}

void DragDrop::OnBeginDrag(DragDropItem* item) { _draggingIndex = std::max(0, GetIndex(item)); }
void DragDrop::OnEndDrag(DragDropItem*) { _draggingIndex = -1; }

// Picks the card with the largest overlap that passes the 0.3 threshold, or null. The comparison
// is strict, so a tie goes to the card in the earlier slot.
DragDropItem* DragDrop::GetIntersectItem(DragDropItem* currentItem) const {
  DragDropItem* best = nullptr;
  float bestArea = 0;
  for (DragDropItem* card : _sortableItems) {
    if (card == currentItem) continue;
    const float area = currentItem->IntersectArea(card, 0.3f);
    if (area > bestArea) {
      bestArea = area;
      best = card;
    }
  }
  return best;
}

void DragDrop::Swap(DragDropItem* itemA, DragDropItem* itemB) {
  const int a = GetIndex(itemA), b = GetIndex(itemB);
  if (a < 0 || b < 0) return;
  std::swap(_sortableItems[a], _sortableItems[b]);
  // The list is swapped first because OnChangeIndex reads the new slot back through GetPosition.
  // The card dropped on is told before the dragged one.
  itemB->OnChangeIndex(b, a);
  itemA->OnChangeIndex(a, b);
}

void DragDrop::Reset() {
  _sortableItems = _initialItems;
  for (std::size_t i = 0; i < _sortableItems.size() && i < _itemPositions.size(); ++i) {
    if (engine::RectTransform* r = _sortableItems[i]->RectTransform()) r->SetAnchoredPosition(_itemPositions[i]);
  }
}

engine::RectTransform* DragDropItem::RectTransform() const {
  // Looked up on first use rather than in Awake, so the container can ask for it whether or not
  // the card's own Awake has run.
  if (!_rectTransform && GetNode()) _rectTransform = GetNode()->GetRectTransform();
  return _rectTransform.Get();
}

void DragDropItem::Awake() {
  engine::Node* parent = GetNode()->Parent();
  _parent = parent ? parent->GetComponent<DragDrop>() : nullptr;
}

int DragDropItem::GetIndex() const { return _parent ? _parent->GetIndex(this) : -1; }

// Treats the anchored position as the lower corner of the rect, so both cards need a zero pivot
// and the same anchors for a true result.
float DragDropItem::IntersectArea(const DragDropItem* other, float threshold) const {
  const engine::RectTransform* a = RectTransform();
  const engine::RectTransform* b = other ? other->RectTransform() : nullptr;
  if (!a || !b) return 0;
  const engine::Vector2 pa = a->AnchoredPosition(), pb = b->AnchoredPosition();
  const engine::Vector2 sa = a->RectSize(), sb = b->RectSize();
  const float x0 = std::max(pa.x, pb.x), x1 = std::min(pa.x + sa.x, pb.x + sb.x);
  const float y0 = std::max(pa.y, pb.y), y1 = std::min(pa.y + sa.y, pb.y + sb.y);
  if (x1 - x0 <= 0 || y1 - y0 <= 0) return 0;
  const float area = (x1 - x0) * (y1 - y0);
  // The limit is a share of a box with the larger width and the larger height of the two. For two
  // 200 x 300 cards at 0.3 it is 18000, so an overlap of 100 x 100 gives 0 and one of 100 x 200
  // gives 20000.
  return area > std::max(sa.x, sb.x) * std::max(sa.y, sb.y) * threshold ? area : 0;
}

void DragDropItem::OnChangeIndex(int, int newIndex) {
  (void)newIndex;
  if (engine::RectTransform* r = RectTransform(); r && _parent) r->SetAnchoredPosition(_parent->GetPosition(this));
}

void DragDropItem::OnBeginDrag(engine::ui::PointerEventData&) {
  DragDrop* container = _parent.Get();
  if (!container || container->IsDragging()) return;
  _isDragging = true;
  container->OnBeginDrag(this);
  GetNode()->SetAsLastSibling();
}

void DragDropItem::OnDrag(engine::ui::PointerEventData& eventData) {
  if (!_isDragging || !_parent) return;
  engine::RectTransform* r = RectTransform();
  if (!r) return;
  const float scale = sortable::LayoutScale();
  const engine::Vector2 p = r->AnchoredPosition();
  // The delta is added to the clamped position, so movement beyond the limits is lost and the card
  // turns back as soon as the pointer does.
  const float x = std::clamp(p.x + scale * eventData.delta.x, 70.0f, 480.0f);
  const float y = std::clamp(p.y + scale * eventData.delta.y, -670.0f, -65.0f);
  r->SetAnchoredPosition({x, y});
  DragDropItem* hovered = _parent->GetIntersectItem(this);
  // Callbacks fire only when the covered card changes, and the old one is left before the new one
  // is entered.
  if (hovered != _prevItem.Get()) {
    if (DragDropItem* prev = _prevItem.Get()) prev->DragLeave(this);
    if (hovered) hovered->DragEnter(this);
    _prevItem = hovered;
  }
}

void DragDropItem::OnEndDrag(engine::ui::PointerEventData&) {
  if (!_isDragging) return;
  if (DragDropItem* hovered = _prevItem.Get()) {
    // The covered card gets its DragLeave before the swap, so hover effects end before it changes
    // slot.
    hovered->DragLeave(this);
    if (_parent) _parent->Swap(this, hovered);
    _prevItem = nullptr;
  }
  _isDragging = false;
  if (DragDrop* container = _parent.Get()) {
    container->OnEndDrag(this);
    // Brings the card home when it was dropped on nothing. After a swap it sets the new slot
    // again, which covers an OnChangeIndex override that skips the base.
    if (engine::RectTransform* r = RectTransform()) r->SetAnchoredPosition(container->GetPosition(this));
  }
}

DragDropItem::DragDropItem() = default;
DragDropItem::DragDropItem(const DragDropItem&) = default;
DragDropItem::~DragDropItem() = default;

}  // namespace kavro::controls::dragdrop
