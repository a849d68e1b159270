/*
 * Drives scroll rectangles and their scrollbar handles from frame, layout and drag events.
 * ScrollRectEx adjusts its base class after the base has done its own step. ScrollView works in
 * two parts: ScrollTo stores a target and a flag, and Update moves towards the target until it
 * clears the flag. The two handle components set sizes in LateUpdate, one to a minimum and one to
 * an exact value.
 */
#include "ui/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/ui/screen.h"
#include "ui/effects/tap_effector.h"

namespace kavro::controls::scrollview {

using Movement = engine::ui::ScrollRect::MovementType;

void ScrollRectEx::Awake() {
  for (engine::ui::Scrollbar* bar : {verticalScrollbar.Get(), horizontalScrollbar.Get()}) {
    if (bar && !bar->GetComponent<scenes::game::DisableTapEffectOnDragging>()) {
      bar->GetNode()->AddComponent<scenes::game::DisableTapEffectOnDragging>();
    }
  }
}

void ScrollRectEx::Start() { _rect = GetNode() ? GetNode()->GetRectTransform() : nullptr; }

// Compares sizes every frame, so content that grows from 100 to 300 in a view of 200 turns from
// Clamped to Elastic.
void ScrollRectEx::Update() {
  engine::RectTransform* own = _rect.Get();
  engine::RectTransform* c = content.Get();
  if (!own || !c) return;
  const engine::Vector2 mine = own->SizeDelta();
  const engine::Vector2 theirs = c->SizeDelta();
  bool elastic;
  if (horizontal && vertical) {
    elastic = mine.y <= theirs.y && mine.x <= theirs.x;
  } else if (horizontal) {
    elastic = mine.x <= theirs.x;
  } else {
    elastic = mine.y <= theirs.y;
  }
  movementType = elastic ? Movement::Elastic : Movement::Clamped;
}

void ScrollRectEx::KeepHandleSize() {
  engine::ui::Scrollbar* bar = verticalScrollbar.Get();
  engine::RectTransform* view = ViewRect();
  if (!bar || !view) return;
  const float h = view->RectSize().y;
  // In a view 400 high the handle covers at least 100 / 400 = 0.25 of the bar.
  if (h > 0 && 100 / h > bar->size()) bar->SetSize(100 / h);
}

void ScrollRectEx::LateUpdate() {
  ScrollRect::LateUpdate();
  KeepHandleSize();
}

void ScrollRectEx::SetLayoutVertical() {
  ScrollRect::SetLayoutVertical();
  // Repeated here because a layout pass can set the handle size outside LateUpdate.
  KeepHandleSize();
}

void ScrollRectEx::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  if (auto* t = scenes::game::TapEffector::OfShell()) t->Disable();
}

void ScrollRectEx::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  if (auto* t = scenes::game::TapEffector::OfShell()) t->Enable();
}

void ScrollRectEx::OnDestroy() {
  ScrollRect::OnDestroy();
  // Pairs with the Disable in OnBeginDrag when the view goes away before the drag ends.
  if (auto* t = scenes::game::TapEffector::OfShell()) t->Enable();
}

engine::ui::ScrollRect* ScrollView::ScrollRect() {
  // Tried again on each call while nothing is found, so a ScrollRect added later is picked up.
  if (!_scrollRect) _scrollRect = GetComponent<engine::ui::ScrollRect>();
  return _scrollRect.Get();
}

void ScrollView::ScrollTo(engine::RectTransform* scrollTo) {
  if (!scrollTo) return;
  engine::ui::ScrollRect* sr = ScrollRect();
  engine::RectTransform* c = sr ? sr->content.Get() : nullptr;
  const float height = c ? c->SizeDelta().y : 0;
  const float ratio = height != 0 ? -scrollTo->GetNode()->LocalPosition().y / height : 0;
  // Flipped because the position counts from the bottom while the ratio counts from the top: a
  // child a quarter of the way down gives 0.75. The clamp keeps children outside the content at an
  // end.
  _scrollTo = 1 - std::clamp(ratio, 0.0f, 1.0f);
  _enable = true;
}

void ScrollView::Update() {
  if (!_enable) return;
  engine::ui::ScrollRect* sr = ScrollRect();
  if (!sr) return;
  float p = sr->VerticalNormalizedPosition();
  const float step = Speed * engine::Time::deltaTime();
  if (p < _scrollTo) {
    // Limited to the target, so a long frame cannot overshoot.
    p = std::min(p + step, _scrollTo);
    if (p >= _scrollTo) _enable = false;
  } else {
    p -= step;
    if (p < _scrollTo) {
      p = _scrollTo;
      _enable = false;
    }
  }
  // Also written in the last frame, which puts the view exactly on the target.
  sr->SetVerticalNormalizedPosition(p);
}

void ScrollButton::OnClick() {
  if (auto* view = ScrollView.Get()) view->ScrollTo(ScrollPosition.Get());
}

void FixedSizeScrollBar::FixedSizeBar() {
  // Sets the size in both directions, larger or smaller, unlike the minimum below.
  if (auto* bar = Scrollbar.Get()) bar->SetSize(FixedSize);
}

ScrollRectEx::ScrollRectEx() = default;
ScrollRectEx::ScrollRectEx(const ScrollRectEx&) = default;
ScrollRectEx::~ScrollRectEx() = default;

}  // namespace kavro::controls::scrollview

namespace core::ui::common {

void ScrollRectHandleSize::LateUpdate() {
  if (!_scrollRect) _scrollRect = GetComponent<engine::ui::ScrollRect>();
  engine::ui::ScrollRect* sr = _scrollRect.Get();
  if (!sr) return;
  // The horizontal axis goes first and ends the call; the vertical one gets its turn only without
  // a horizontal minimum or bar.
  if (MinHorizontalHandleSize >= 0 && sr->horizontalScrollbar) {
    engine::ui::Scrollbar* bar = sr->horizontalScrollbar.Get();
    if (bar->size() < MinHorizontalHandleSize) bar->SetSize(MinHorizontalHandleSize);
    return;
  }
  if (MinVerticalHandleSize >= 0 && sr->verticalScrollbar) {
    engine::ui::Scrollbar* bar = sr->verticalScrollbar.Get();
    if (bar->size() < MinVerticalHandleSize) bar->SetSize(MinVerticalHandleSize);
  }
}

}  // namespace core::ui::common
