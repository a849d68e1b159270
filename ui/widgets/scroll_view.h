// Scroll view parts the layouts attach: a scroll rectangle that is elastic only when full, a view
// that scrolls to a marked child, its button, and handles of a fixed or least size.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "ui/widgets/buttons.h"

namespace kavro::controls::scrollview {

// Elastic only when its content fills the view, a handle at least 100 units long, and the
// shell's tap effect off while dragged.
class ScrollRectEx : public engine::CloneableComponent<ScrollRectEx, engine::ui::ScrollRect> {
 public:
  ScrollRectEx();
  ScrollRectEx(const ScrollRectEx&);
  ~ScrollRectEx() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void SetLayoutVertical() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;

 private:
  void KeepHandleSize();
  engine::Ref<engine::RectTransform> _rect;
 public:
  using RefFields = engine::RefFields<&ScrollRectEx::_rect>;
};

// Scrolls its view vertically until a marked child is in view.
class ScrollView : public engine::CloneableComponent<ScrollView> {
 public:
  float Speed = 4;
  void ScrollTo(engine::RectTransform* scrollTo);
  void Update() override;
  void OnDestroy() override { _scrollRect.Reset(); }
  bool IsScrolling() const { return _enable; }
  float Target() const { return _scrollTo; }

 private:
  engine::ui::ScrollRect* ScrollRect();
  float _scrollTo = 0;
  bool _enable = false;
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
 public:
  using RefFields = engine::RefFields<&ScrollView::_scrollRect>;
};

// Its click replaces the base one: it scrolls, whatever Disable says, and invokes nothing.
class ScrollButton : public engine::CloneableComponent<ScrollButton, core::ui::button::BaseButton> {
 public:
  engine::Ref<kavro::controls::scrollview::ScrollView> ScrollView;
  engine::Ref<engine::RectTransform> ScrollPosition;
  void OnClick() override;
  using RefFields = engine::RefFields<&ScrollButton::ScrollView, &ScrollButton::ScrollPosition>;
};

class FixedSizeScrollBar : public engine::CloneableComponent<FixedSizeScrollBar> {
 public:
  engine::Ref<engine::ui::Scrollbar> Scrollbar;
  float FixedSize = 0;
  void FixedSizeBar();
  void LateUpdate() override { FixedSizeBar(); }
  using RefFields = engine::RefFields<&FixedSizeScrollBar::Scrollbar>;
};

}  // namespace kavro::controls::scrollview

namespace core::ui::common {

class ScrollRectHandleSize : public engine::CloneableComponent<ScrollRectHandleSize> {
 public:
  float MinHorizontalHandleSize = -1;
  float MinVerticalHandleSize = -1;
  void LateUpdate() override;
  void OnDestroy() override { _scrollRect.Reset(); }

 private:
  engine::Ref<engine::ui::ScrollRect> _scrollRect;
 public:
  using RefFields = engine::RefFields<&ScrollRectHandleSize::_scrollRect>;
};

}  // namespace core::ui::common
