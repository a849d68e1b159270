// The vertical list of quest banners of the home map: it glides to one banner in the middle
// and selects it, scrolls to a tapped neighbour, styles the banners by their place in the view
// and slides the banners out and in when the level changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "binding/repeat_item.h"
#include "binding/repeater.h"
#include "engine/core/object.h"
#include "engine/media/animation_curve.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "kavro/types/master.msg_fwd.h"

namespace kavro::scenes::home {
class HomeScene;
}

namespace kavro::scenes::home::home::questbanner {

class QuestBannerView;

class QuestBannerItem : public engine::CloneableComponent<QuestBannerItem, core::repeater::RepeatItem>,
                        public engine::ui::IPointerClickHandler {
 public:
  void OnPointerClick(engine::ui::PointerEventData&) override;
  engine::RectTransform* RectTransform();
  engine::ui::CanvasGroup* CanvasGroup();
  home::questbanner::QuestBannerView* QuestBannerView();
  kavro::scenes::home::HomeScene* HomeScene();
  // The bound master stage, or null.
  std::shared_ptr<api::types::master::Stage> Stage();
  bool IsNodata();
  bool IsStageValid();

  // The tap on the banner.
  engine::Task<void> Select();

  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Ref<home::questbanner::QuestBannerView> _view;
  engine::Ref<kavro::scenes::home::HomeScene> _homeScene;
 public:
  using RefFields = engine::RefFields<&QuestBannerItem::_rectTransform,
                                      &QuestBannerItem::_canvasGroup,
                                      &QuestBannerItem::_view,
                                      &QuestBannerItem::_homeScene>;
};

class QuestBannerView : public engine::CloneableComponent<QuestBannerView, engine::ui::ScrollRect> {
 public:
  static constexpr float kItemPitch = 170;
  static constexpr float kSpacing = 40;
  static constexpr float kViewport = 620;
  static constexpr float kRestX = 784;
  static constexpr float kSlideX = 917;

  QuestBannerView();
  QuestBannerView(const QuestBannerView& other);

  std::vector<engine::Ref<engine::Node>> SelectedObjects;
  engine::media::AnimationCurve TransitionAnimationCurve = engine::media::AnimationCurve::Linear(0, 0, 1, 1);

  // The active, enabled banners under the content, in order; every banner.
  std::vector<QuestBannerItem*> Items() const;
  std::vector<QuestBannerItem*> AllItems() const;
  kavro::scenes::home::HomeScene* HomeScene();
  core::repeater::Repeater* ContentRepeater();
  int SelectedItem() const { return _selectedItem; }
  void SetSelectedItem(int value);
  bool IsDragging() const { return _isDragging; }
  int MoveTo() const { return _moveTo; }
  bool IsSliding() const { return _transitionIn > 0 || _transitionOut > 0; }

  void Move(int direction);
  engine::Task<void> Reset(int position, bool force);
  void TransitionIn(std::function<void()> action);
  void TransitionOut(std::function<void()> action);
  void SetAnimator(bool enable);
  // Places the banners horizontally after a layout pass.
  void Layout();
  float GetItemHeight();
  int GetIndexFromVertical(float v);
  float GetVerticalFromIndex(int index);
  void OnValueChanged(engine::Vector2 position);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

 private:
  int ItemCount();
  int ClampIndex(int index);
  void Slide(bool pinAndAct);
  // The x of a banner `offset` rows from the centre at `elapsed` seconds; t < 1 while it moves.
  float SlideX(int offset, float elapsed, bool in, float* t) const;
  void Step();

  engine::Ref<kavro::scenes::home::HomeScene> _homeScene;
  engine::Ref<core::repeater::Repeater> _contentRepeater;
  bool _isDragging = false;
  float _normalizedPosition = 0;
  int _index = -1;
  int _moveTo = 0;
  std::function<void()> _onTransitionIn;
  std::function<void()> _onTransitionOut;
  bool _isInitialized = false;
  int _selectedItem = -1;
  float _resetVerticalNormalizedPosition = -1;
  float _transitionIn = 0;
  float _transitionOut = 0;
  engine::Ref<engine::ui::Scrollbar> _verticalScrollbar;
  int _valueListener = 0;
  uint64_t _focusHandler = 0;
 public:
  using RefFields = engine::RefFields<&QuestBannerView::SelectedObjects,
                                      &QuestBannerView::_homeScene,
                                      &QuestBannerView::_contentRepeater,
                                      &QuestBannerView::_verticalScrollbar>;
};

// The banners' vertical layout; the list places them horizontally after each pass.
class QuestBannerLayout : public engine::CloneableComponent<QuestBannerLayout, engine::ui::VerticalLayoutGroup> {
 public:
  home::questbanner::QuestBannerView* View();
  void SetLayoutVertical() override;
  void OnDestroy() override { _view.Reset(); }

 private:
  engine::Ref<home::questbanner::QuestBannerView> _view;
 public:
  using RefFields = engine::RefFields<&QuestBannerLayout::_view>;
};

}  // namespace kavro::scenes::home::home::questbanner
