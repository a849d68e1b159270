/*
 * Scales and fades list entries by their distance from the middle of the view, and pulls the list
 * onto a slot centre once it stops. Scroll events run Styling, which sets IsMove on a large enough
 * step. A drag arms IsEnable; Update then waits for the release and a frame without IsMove before
 * it moves the list.
 */
#include "shell/home/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "base/round.h"
#include "engine/loop/time.h"
#include "framework/debug.h"

namespace kavro::scenes::home::controls::scrollview {

float ScrollView::SlotPitch() const {
  const int n = static_cast<int>(Items.size());
  return n > 4 ? 1.0f / static_cast<float>(n - 4) : 0.0f;
}

void ScrollView::Awake() {
  Items.clear();
  if (content) {
    auto* own = content->GetComponent<engine::ui::Image>();
    for (auto* image : content->GetNode()->GetComponentsInChildren<engine::ui::Image>(true))
      if (image != own) Items.emplace_back(image);
  }
  PrevPosition = {0, 0};
}

void ScrollView::Start() {
  Styling({0, 0});
  _listener = onValueChanged.AddListener([this](engine::Vector2 v) { Styling(v); });
  const float s = SlotPitch();
  if (s <= 0) {
    core::Debug::LogWarning("the picker needs more than 4 entries");
    return;
  }
  SetVerticalNormalizedPosition(s / 2);
  IsEnable = false;
}

void ScrollView::Styling(engine::Vector2 v) {
  if (content) {
    engine::RectTransform* view = ViewRect();
    const float viewHeight = view ? view->RectSize().y : 0;
    const float contentY = content->AnchoredPosition().y;
    for (const auto& ref : Items) {
      engine::ui::Image* item = ref.Get();
      if (!item) continue;
      engine::Node* node = item->GetNode();
      auto* rect = node->GetRectTransform();
      const float h = rect ? rect->RectSize().y : 0;
      const float p = -(contentY + node->LocalPosition().y - 0.25f * h) / (viewHeight + 0.5f * h);
      // Entries outside the view keep their last scale and alpha. The negated form also rejects a
      // NaN from 0 / 0.
      if (!(p >= 0 && p <= 1)) continue;
      // t is 1 in the middle and 0 at either edge: p = 0.25 gives t = 0.5, scale 0.8 and alpha
      // 0.65.
      const float t = 1 - std::fabs((p - 0.5f) * 2);
      const float scale = 0.6f + 0.4f * t;
      node->SetLocalScale({scale, scale, 1});
      item->color.a = 0.3f + 0.7f * t;
    }
  }
  const float s = SlotPitch();
  if (s > 0 && std::fabs(v.y - PrevPosition.y) >= s / 40) IsMove = true;
  PrevPosition = v;
}

void ScrollView::Update() {
  const float s = SlotPitch();
  if (s > 0 && IsEnable && !IsDragging && !IsMove) {
    const int n = static_cast<int>(Items.size());
    float v = VerticalNormalizedPosition();
    // Slot k has its centre at s * k - s / 2. With 9 entries s = 0.2, so v = 0.37 gives 2.35, k =
    // 2 and a target of 0.3. The clamp keeps both ends on a real slot: v = 1 gives k = 5 and 0.9.
    int k = static_cast<int>(base::RoundHalfToEven((v + s / 2) / s));
    k = std::min(std::max(k, 1), n - 4);
    const float e = s * static_cast<float>(k) - s / 2;
    const float d = s / 12 * engine::Time::deltaTime() * 60;
    if (v < e) {
      v += d;
      if (v >= e) v = e, IsEnable = false;
    } else if (v > e) {
      v -= d;
      if (v <= e) v = e, IsEnable = false;
    } else {
      IsEnable = false;
    }
    SetVerticalNormalizedPosition(v);
  }
  // Cleared last, so a settling step made above can't hold up the next frame.
  IsMove = false;
}

void ScrollView::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  IsDragging = true;
  IsEnable = true;
}

void ScrollView::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  IsDragging = false;
}

}  // namespace kavro::scenes::home::controls::scrollview
