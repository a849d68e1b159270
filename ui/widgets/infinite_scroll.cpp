/*
 * Scrolls an endless list with a fixed set of recycled items, snaps a horizontal pager to whole
 * pages, and keeps a banner in step with its thumbnails. InfiniteScroll clones its prototype in
 * Start; Update then moves items from one end of itemList to the other as the content shifts, and
 * tells listeners each item's new number. In InfiniteScrollRect the end of a drag and a swipe
 * button both pick a page, limit it with Clamp and hand it to MoveTo, which jumps or runs
 * Movement. A swipe turns the buttons off until the move ends or the pager is hidden.
 */
#include "ui/widgets/infinite_scroll.h"

#include <algorithm>
#include <cmath>

#include "base/round.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "engine/ui/graphic.h"
#include "framework/sound_manager.h"

namespace kavro::controls::infinitescroll {

namespace {
constexpr const char* kPageSe = "SE/main_SE011.wav";
}

// Takes over only the setup. The item list stays behind, since Start clones a set of items for the
// copy itself.
InfiniteScroll::InfiniteScroll(const InfiniteScroll& other)
    : CloneableComponent(other),
      _itemPrototype(other._itemPrototype),
      _instantateItemCount(other._instantateItemCount),
      _direction(other._direction) {}

engine::RectTransform* InfiniteScroll::Rect() {
  if (!_rectTransform && GetNode()) _rectTransform = GetNode()->GetRectTransform();
  return _rectTransform.Get();
}

float InfiniteScroll::ItemScale() {
  // A value of -1 means not measured yet. Without a prototype it stays -1, and Update then stops
  // at its size check.
  if (_itemScale == -1) {
    if (engine::RectTransform* p = _itemPrototype.Get()) {
      const engine::Vector2 size = p->RectSize();
      _itemScale = _direction == Direction::Horizontal ? size.x : size.y;
    }
  }
  return _itemScale;
}

void InfiniteScroll::Place(engine::RectTransform* item, int32_t position) {
  const float s = ItemScale() * static_cast<float>(position);
  // Vertical lists grow downwards, hence the minus: position 3 with 80-high items lies at y -240.
  item->SetAnchoredPosition(_direction == Direction::Horizontal ? engine::Vector2{s, 0} : engine::Vector2{0, -s});
}

void InfiniteScroll::OnUpdateItem(int32_t itemCount, engine::Node* obj) {
  if (!obj) return;
  // References are gathered before any call, because an UpdateItem may destroy another component
  // of the node; that one then reads as null and is skipped.
  std::vector<engine::Ref<engine::Component>> found;
  for (IInfiniteScrollItem* i : obj->GetComponents<IInfiniteScrollItem>()) {
    found.emplace_back(dynamic_cast<engine::Component*>(i));
  }
  for (const auto& ref : found) {
    if (engine::Component* c = ref.Get()) dynamic_cast<IInfiniteScrollItem*>(c)->UpdateItem(itemCount);
  }
}

void InfiniteScroll::OnPostSetupItems() {
  _onUpdateItem.AddListener(engine::WhileAlive(this, &InfiniteScroll::OnUpdateItem));
  if (auto* scroll = GetComponentInParent<engine::ui::ScrollRect>()) {
    // Recycled items are placed beyond the content's own bounds, so the scroll must not be held to
    // them.
    scroll->movementType = engine::ui::ScrollRect::MovementType::Unrestricted;
  }
}

void InfiniteScroll::UpdateAll() {
  int32_t i = 0;
  for (const auto& item : itemList) {
    if (engine::RectTransform* r = item.Get()) _onUpdateItem.Invoke(CurrentItemNo + i, r->GetNode());
    // Counts dead items too, so the numbers keep matching the slots: with CurrentItemNo 4, the
    // third entry is always 6.
    ++i;
  }
}

void InfiniteScroll::Start() {
  engine::RectTransform* self = Rect();
  if (auto* scroll = GetComponentInParent<engine::ui::ScrollRect>()) {
    scroll->horizontal = _direction == Direction::Horizontal;
    scroll->vertical = _direction == Direction::Vertical;
    scroll->content = self;
  }
  engine::RectTransform* prototype = _itemPrototype.Get();
  if (!prototype) return;
  // Cloning an inactive prototype gives inactive clones, so each one is named and placed before it
  // is shown.
  prototype->GetNode()->SetActive(false);
  ItemScale();
  for (int32_t i = 0; i < _instantateItemCount; ++i) {
    engine::Node* node = engine::Node::Instantiate(*prototype->GetNode(), GetNode());
    node->SetName(std::to_string(i));
    engine::RectTransform* item = node->GetRectTransform();
    Place(item, i);
    itemList.emplace_back(item);
    node->SetActive(true);
    OnUpdateItem(i, node);
  }
  // Runs after the loop, which calls OnUpdateItem directly; from here on items are updated through
  // the event.
  OnPostSetupItems();
}

void InfiniteScroll::Update() {
  engine::RectTransform* self = Rect();
  if (itemList.empty() || !self) return;
  const engine::Vector2 pos = self->AnchoredPosition();
  // The sign is flipped for vertical lists so that, in both directions, moving on to later items
  // makes the offset fall.
  const float offset = _direction == Direction::Horizontal ? pos.x : -pos.y;
  const float s = ItemScale();
  // With a size of zero the loops below would never change DiffPreFramePosition and could run
  // forever.
  if (!(s > 0)) return;
  while (offset - DiffPreFramePosition < -s) {
    DiffPreFramePosition -= s;
    auto item = itemList.front();
    itemList.pop_front();
    itemList.push_back(item);
    if (engine::RectTransform* r = item.Get()) {
      // With 5 items and CurrentItemNo 0, the front item moves to position 5, just after the last
      // one at 4, and CurrentItemNo then becomes 1.
      Place(r, _instantateItemCount + CurrentItemNo);
      _onUpdateItem.Invoke(CurrentItemNo + _instantateItemCount, r->GetNode());
    }
    ++CurrentItemNo;
  }
  while (offset - DiffPreFramePosition > -s) {
    DiffPreFramePosition += s;
    auto item = itemList.back();
    itemList.pop_back();
    itemList.push_front(item);
    // Lowered before placing, unlike in the loop above: the item goes in front of the current
    // first one, so from 0 it gets position and number -1.
    --CurrentItemNo;
    if (engine::RectTransform* r = item.Get()) {
      Place(r, CurrentItemNo);
      _onUpdateItem.Invoke(CurrentItemNo, r->GetNode());
    }
  }
}

InfiniteScrollRect::InfiniteScrollRect() { horizontal = true; vertical = false; }

// The list of buttons turned off by a running swipe is not copied, so a copy never turns on
// buttons that its source had disabled.
InfiniteScrollRect::InfiniteScrollRect(const InfiniteScrollRect& other)
    : CloneableComponent(other),
      PageWidth(other.PageWidth),
      InfinitPage(other.InfinitPage),
      MinPageIndex(other.MinPageIndex),
      MaxPageIndex(other.MaxPageIndex),
      AnimationWithEndDrag(other.AnimationWithEndDrag),
      OnAnimationMoveStart(other.OnAnimationMoveStart),
      OnAnimationMoveEnd(other.OnAnimationMoveEnd),
      OnBeginDragEvent(other.OnBeginDragEvent),
      OnEndDragEvent(other.OnEndDragEvent),
      Initialized(other.Initialized),
      CurentPageIndex(other.CurentPageIndex),
      _rightSwipe(other._rightSwipe),
      _leftSwipe(other._leftSwipe) {}

void InfiniteScrollRect::Awake() { Initialize(); }

void InfiniteScrollRect::Initialize() { engine::Forget(InitializeAsync()); }

engine::Task<void> InfiniteScrollRect::InitializeAsync() {
  co_await core::SoundManager::PreloadSE(kPageSe);
  if (engine::RectTransform* c = content.Get()) {
    // Initialized is the number of the starting page: page 2 at a width of 600 puts the content at
    // x 1200.
    c->SetAnchoredPosition({PageWidth * static_cast<float>(Initialized), c->AnchoredPosition().y});
  }
  CheckButtons(Initialized);
  CurentPageIndex = Initialized;
}

void InfiniteScrollRect::OnScroll(engine::ui::PointerEventData&) {}

void InfiniteScrollRect::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  OnBeginDragEvent.Invoke();
}

void InfiniteScrollRect::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  // Ends the drag's leftover motion, which would otherwise pull against the snap.
  StopMovement();
  engine::Forget(Snap(eventData.delta.x));
}

int32_t InfiniteScrollRect::PageOfContent() const {
  const engine::RectTransform* c = content.Get();
  if (!c || PageWidth == 0) return 0;
  // Exact halves go to the even page: with a width of 600, x 300 gives page 0 and x 900 gives page
  // 2.
  return static_cast<int32_t>(base::RoundHalfToEven(c->AnchoredPosition().x / PageWidth));
}

int32_t InfiniteScrollRect::Clamp(int32_t page) const {
  if (InfinitPage) return page;
  if (page < MinPageIndex) return MinPageIndex;
  if (page > MaxPageIndex) return MaxPageIndex;
  return page;
}

void InfiniteScrollRect::MoveTo(float targetX) {
  if (AnimationWithEndDrag) {
    engine::Forget(Movement(targetX));
    return;
  }
  if (engine::RectTransform* c = content.Get()) c->SetAnchoredPosition({targetX, c->AnchoredPosition().y});
  // A jump has no Movement to turn the buttons back on at its end, so it is done here.
  SetInteractableButtons(true);
}

void InfiniteScrollRect::OnDisable() {
  // A movement cut short by hiding the pager never reaches its end.
  SetInteractableButtons(true);
  ScrollRect::OnDisable();
}

engine::Task<void> InfiniteScrollRect::Snap(float lastDeltaX) {
  int32_t page = PageOfContent();
  // A short flick still turns the page. At width 600 on page 2, x 1230 rounds back to 2, but a
  // last delta of 8 makes it 3, while a delta of 3 leaves it at 2. A drag that already reached
  // another page gets no extra step.
  if (page == CurentPageIndex && std::fabs(lastDeltaX) >= 5) page += lastDeltaX > 0 ? 1 : -1;
  page = Clamp(page);
  MoveTo(PageWidth * static_cast<float>(page));
  CheckButtons(page);
  co_await core::SoundManager::PlaySystemSE(kPageSe, -1, 1, {});
  CurentPageIndex = page;
}

void InfiniteScrollRect::SwipeButton(bool left) {
  if (!Enabled()) return;
  engine::Forget(Swipe(left));
}

engine::Task<void> InfiniteScrollRect::Swipe(bool left) {
  StopMovement();
  int32_t page = PageOfContent();
  // Steps only from a settled page. If the content already rounds to another page, that page
  // becomes the target. Left counts up because higher pages lie at a larger content x.
  if (page == CurentPageIndex) page += left ? 1 : -1;
  page = Clamp(page);
  // Must come before MoveTo: a jump turns the buttons on again at once, and in the reverse order
  // they would stay off.
  SetInteractableButtons(false);
  MoveTo(PageWidth * static_cast<float>(page));
  CheckButtons(page);
  CurentPageIndex = page;
  co_await core::SoundManager::PlaySystemSE(kPageSe, -1, 1, {});
  OnEndDragEvent.Invoke();
}

engine::Task<void> InfiniteScrollRect::Movement(float targetX) {
  // Ties the waits below to the pager being active, so the steps do not go on for a hidden or
  // destroyed one. OnDisable restores the buttons in that case.
  engine::LivenessGuard guard(std::function<bool()>(
      engine::WhileAlive(this, [](InfiniteScrollRect* r) { return r->IsActiveAndEnabled(); })));
  OnAnimationMoveStart.Invoke();
  // A listener of the start event may have destroyed the pager.
  if (IsDestroyed()) co_return;
  for (int i = 0; i < 16; ++i) {
    engine::RectTransform* c = content.Get();
    if (!c) {
      SetInteractableButtons(true);
      co_return;
    }
    // Each step covers a share of the distance left, capped at 1 so that a frame longer than 0.1 s
    // cannot overshoot. At 60 frames per second the share is 1/6, and 16 steps leave about 5
    // percent.
    const float t = std::min(1.0f, 10 * engine::Time::deltaTime());
    const engine::Vector2 p = c->AnchoredPosition();
    c->SetAnchoredPosition({p.x + (targetX - p.x) * t, p.y});
    co_await engine::Delay(std::int64_t{1}, {}, guard);
  }
  co_await engine::NextFrame({}, guard);
  // Closes the distance the steps left over, so the content rests exactly on the page.
  if (engine::RectTransform* c = content.Get()) c->SetAnchoredPosition({targetX, c->AnchoredPosition().y});
  SetInteractableButtons(true);
  OnAnimationMoveEnd.Invoke();
  co_await engine::NextFrame({}, guard);
}

void InfiniteScrollRect::SetInteractableButtons(bool b) {
  if (b) {
    // Exactly the buttons this widget turned off come back.
    for (const auto& ref : _disabledByMe) {
      if (engine::ui::Button* button = ref.Get()) button->interactable = true;
    }
    _disabledByMe.clear();
    return;
  }
  for (engine::ui::Button* button : {_rightSwipe.Get(), _leftSwipe.Get()}) {
    // A button that is already off is not recorded, so one disabled elsewhere stays off when the
    // move ends, and a second call adds no duplicates.
    if (!button || !button->interactable) continue;
    button->interactable = false;
    _disabledByMe.emplace_back(button);
  }
}

void InfiniteScrollRect::CheckButtons(int32_t pageIndex) {
  auto dim = [](engine::ui::Button* button, bool half) {
    for (engine::Node* child : button->GetNode()->Children()) {
      if (auto* image = child->GetComponent<engine::ui::Image>()) image->color = {1, 1, 1, half ? 0.5f : 1.0f};
    }
  };
  if (engine::ui::Button* l = _leftSwipe.Get()) dim(l, pageIndex >= MinPageIndex || InfinitPage);
  if (engine::ui::Button* r = _rightSwipe.Get()) dim(r, MaxPageIndex >= pageIndex || InfinitPage);
}

InfiniteScroll::InfiniteScroll() = default;
InfiniteScroll::~InfiniteScroll() = default;

InfiniteScrollRect::~InfiniteScrollRect() = default;

}  // namespace kavro::controls::infinitescroll

void GachaBannerScrollView::Update() {
  using kavro::controls::infinitescroll::InfiniteScrollRect;
  if (!_infiniteScrollRect) _infiniteScrollRect = GetComponent<InfiniteScrollRect>();
  InfiniteScrollRect* own = _infiniteScrollRect.Get();
  InfiniteScrollRect* thumb = ThumbnailScrollRect.Get();
  // The thumbnail width is the divisor below, so zero has to stop here.
  if (!own || !thumb || !own->content || !thumb->content || thumb->PageWidth == 0) return;
  // Scales by the ratio of page widths so that both show the same page, even between two: with
  // widths 900 and 300, a thumbnail x of 450 puts the banner at 1350, page 1.5 in both.
  own->content->SetAnchoredPosition(thumb->content->AnchoredPosition() * (own->PageWidth / thumb->PageWidth));
}
