// An endless paged carousel: a fixed set of elements recycled from one end to the other as the
// content moves, and a scroll view that snaps to whole pages after a drag or a swipe button.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/ui_event.h"

namespace kavro::controls::infinitescroll {

class IInfiniteScrollItem {
 public:
  virtual ~IInfiniteScrollItem() = default;
  virtual void UpdateItem(int32_t count) = 0;
};

class InfiniteScroll : public engine::CloneableComponent<InfiniteScroll> {
 public:
  enum class Direction { Vertical = 0, Horizontal = 1 };

  InfiniteScroll();
  InfiniteScroll(const InfiniteScroll& other);
  ~InfiniteScroll() override;

  engine::Ref<engine::RectTransform> _itemPrototype;
  int32_t _instantateItemCount = 9;
  Direction _direction = Direction::Horizontal;
  // (item number, element object) whenever an element gets a new item number.
  engine::ui::UIEvent<int32_t, engine::Node*> _onUpdateItem;
  std::list<engine::Ref<engine::RectTransform>> itemList;
  float DiffPreFramePosition = 0;
  int32_t CurrentItemNo = 0;

  void OnUpdateItem(int32_t itemCount, engine::Node* obj);
  void OnPostSetupItems();
  // Every element gets its own number: its place in the list after CurrentItemNo.
  void UpdateAll();
  float ItemScale();

  void Start() override;
  void Update() override;

 private:
  engine::RectTransform* Rect();
  void Place(engine::RectTransform* item, int32_t position);
  engine::Ref<engine::RectTransform> _rectTransform;
  float _itemScale = -1;
 public:
  using RefFields = engine::RefFields<&InfiniteScroll::_itemPrototype, &InfiniteScroll::_rectTransform>;
};

class InfiniteScrollRect : public engine::CloneableComponent<InfiniteScrollRect, engine::ui::ScrollRect> {
 public:
  InfiniteScrollRect();
  InfiniteScrollRect(const InfiniteScrollRect& other);
  ~InfiniteScrollRect() override;

  float PageWidth = 1920;
  bool InfinitPage = true;
  int32_t MinPageIndex = 0;
  int32_t MaxPageIndex = 0;
  bool AnimationWithEndDrag = true;
  engine::ui::UIEvent<> OnAnimationMoveStart;
  engine::ui::UIEvent<> OnAnimationMoveEnd;
  engine::ui::UIEvent<> OnBeginDragEvent;
  engine::ui::UIEvent<> OnEndDragEvent;
  int32_t Initialized = 0;
  int32_t CurentPageIndex = 0;

  engine::ui::Button* RightSwipe() const { return _rightSwipe.Get(); }
  void SetRightSwipe(engine::ui::Button* b) { _rightSwipe = b; }
  engine::ui::Button* LeftSwipe() const { return _leftSwipe.Get(); }
  void SetLeftSwipe(engine::ui::Button* b) { _leftSwipe = b; }

  // Starts the initialization and returns at once; also run when the component is created.
  void Initialize();
  void SwipeButton(bool left);
  // True re-enables exactly the swipe buttons this widget disabled.
  void SetInteractableButtons(bool b);
  void CheckButtons(int32_t pageIndex);

  void Awake() override;
  void OnDisable() override;
  void OnScroll(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

 private:
  engine::Task<void> InitializeAsync();
  engine::Task<void> Snap(float lastDeltaX);
  engine::Task<void> Swipe(bool left);
  engine::Task<void> Movement(float targetX);
  int32_t PageOfContent() const;
  int32_t Clamp(int32_t page) const;
  void MoveTo(float targetX);

  engine::Ref<engine::ui::Button> _rightSwipe;
  engine::Ref<engine::ui::Button> _leftSwipe;
  std::vector<engine::Ref<engine::ui::Button>> _disabledByMe;
 public:
  using RefFields = engine::RefFields<&InfiniteScrollRect::_rightSwipe,
                                      &InfiniteScrollRect::_leftSwipe,
                                      &InfiniteScrollRect::_disabledByMe>;
};

}  // namespace kavro::controls::infinitescroll

// The large banner pages follow the thumbnail strip page for page.
class GachaBannerScrollView : public engine::CloneableComponent<GachaBannerScrollView> {
 public:
  engine::Ref<kavro::controls::infinitescroll::InfiniteScrollRect> ThumbnailScrollRect;
  void Update() override;
  void OnDestroy() override { _infiniteScrollRect.Reset(); }

 private:
  engine::Ref<kavro::controls::infinitescroll::InfiniteScrollRect> _infiniteScrollRect;
 public:
  using RefFields = engine::RefFields<&GachaBannerScrollView::ThumbnailScrollRect,
                                      &GachaBannerScrollView::_infiniteScrollRect>;
};
