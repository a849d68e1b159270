/*
 * Converts between scroll positions and entry indices, and decides each frame where the list
 * should stand. Update picks the position: the opening sweep, a reset, or a glide to the nearest
 * or requested entry. OnPositionChanged, the value-change listener, then wraps the list, turns the
 * gear and places the entries. Both work from the entry count n and the share h of the scroll
 * range one entry takes. SelectedItem is -1 while the list is on its way and holds an index once
 * it rests; _moveTo is 0 when no move is requested.
 */
#include "screens/gacha_shop/gear_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/task/when_all.h"
#include "base/round.h"
#include "engine/core/while_alive.h"
#include "engine/loop/time.h"
#include "engine/platform/device_services.h"
#include "framework/sound_manager.h"
#include "screens/gacha_shop/gear_scroll_item.h"
#include "ui/effects/tap_effector.h"

namespace kavro::scenes::shop::shop {

namespace {

// The entries below `node` in the order GetComponentsInChildren finds them, active subtrees
// only. The walk runs every frame: components are compared by type (the entry class is
// final) rather than cast.
void CollectItems(const engine::Node* node, std::vector<GearScrollItem*>& out) {
  if (!node->ActiveInHierarchy()) return;
  for (int i = 0, n = node->ComponentCount(); i < n; ++i) {
    engine::Component* c = node->GetComponentAt(i);
    if (typeid(*c) == typeid(GearScrollItem)) out.push_back(static_cast<GearScrollItem*>(c));
  }
  for (int i = 0, n = node->ChildCount(); i < n; ++i) CollectItems(node->GetChild(i), out);
}

}  // namespace

// Only the gear and the curve are passed on. Listener ids, the borrowed list pointer and the
// motion state start fresh, so a clone's OnDestroy cannot remove the focus handler of its source.
GearScrollView::GearScrollView(const GearScrollView& other)
    : CloneableComponent(other), Gear(other.Gear), gearShowCurve(other.gearShowCurve) {}

std::vector<GearScrollItem*> GearScrollView::Items() const {
  std::vector<GearScrollItem*> out;
  engine::RectTransform* c = content.Get();
  if (!c || !c->GetNode()) return out;
  std::vector<GearScrollItem*> found;
  CollectItems(c->GetNode(), found);
  // The walk has already dropped inactive nodes; this drops entries whose own component is
  // disabled on an active node, so they take no index.
  for (GearScrollItem* item : found)
    if (item->IsActiveAndEnabled()) out.push_back(item);
  return out;
}

float GearScrollView::GetItemHeight() const {
  engine::RectTransform* c = content.Get();
  engine::RectTransform* view = ViewRect();
  if (!c || !view) return 0;
  // Only the part of the content that exceeds the view can scroll, so one entry's share is taken
  // of that. Content 6630 high in a view of 1080 leaves 5550, and 221 / 5550 is about 0.04.
  // Content that fits the view gives 0, which IndexOf checks before dividing.
  const float range = c->RectSize().y - view->RectSize().y;
  return range > 0 ? kItemPitch / range : 0;
}

float GearScrollView::GetVerticalFromIndex(int32_t index) const {
  return VerticalOf(index, static_cast<int32_t>(Items().size()), GetItemHeight());
}

int32_t GearScrollView::GetIndexFromVertical(float v) const {
  return IndexOf(v, static_cast<int32_t>(Items().size()), GetItemHeight());
}

// Positions fall as indices rise, and the middle of the list lies at 0.5. With n = 30 and h =
// 0.04, entry 10 is at 0.5 + 4.5 * 0.04 = 0.68 and entry 20 at 0.28.
float GearScrollView::VerticalOf(int32_t index, int32_t n, float h) {
  return static_cast<float>(0.5 - h * (index - (n - 1) / 2.0));
}

// Inverse of VerticalOf, rounded to the nearest entry: with n = 30 and h = 0.04, 0.68 gives 10. A
// position exactly between two entries goes to the even one, so 0.5 gives 14. The result is not
// clamped to the list.
int32_t GearScrollView::IndexOf(float v, int32_t n, float h) {
  if (h <= 0) return 0;
  return static_cast<int32_t>(base::RoundHalfToEven((n - 1) / 2.0 - (v - 0.5) / h));
}

// Keeps the nearest entry in the middle third by jumping a whole cycle of c entries. With n = 30,
// entry 20 becomes 10 and entry 9 becomes 19. Fewer than three entries have no cycle and are left
// alone.
void GearScrollView::Wrap(int32_t n, float h) {
  const int32_t c = n / 3;
  if (c == 0) return;
  const float v = VerticalNormalizedPosition();
  const int32_t i = IndexOf(v, n, h);
  if (i >= 2 * c) {
    // The requested target moves by the same cycle as the position; otherwise the glide would turn
    // back across a whole copy. It is shifted before SetV because the position change may lead
    // back into this code.
    if (_moveTo != 0) _moveTo -= c;
    // Adding the difference of two entry positions, instead of setting the new entry's position,
    // keeps the offset from the entry's centre, so the jump does not show.
    SetV(v + VerticalOf(i - c, n, h) - VerticalOf(i, n, h));
  } else if (i < c) {
    if (_moveTo != 0) _moveTo += c;
    SetV(v + VerticalOf(i + c, n, h) - VerticalOf(i, n, h));
  }
}

void GearScrollView::OnPositionChanged() {
  // Inside Update the entries cannot change between its position sets: reuse its list.
  std::vector<GearScrollItem*> own;
  const auto& items = _updateItems ? *_updateItems : (own = Items());
  const int32_t n = static_cast<int32_t>(items.size());
  const int32_t c = n / 3;
  const float h = GetItemHeight();
  Wrap(n, h);
  const float v = VerticalNormalizedPosition();
  if (auto* gear = Gear.Get(); gear && c > 0) {
    const float from = VerticalOf(c, n, h);
    const float to = VerticalOf(2 * c, n, h);
    // The angle runs from 0 at entry c to 360 at entry 2c, so both ends of a wrap show the same
    // gear. The comparison avoids dividing by zero when h is 0.
    if (to != from) gear->SetAngle((v - from) / (to - from) * 360, true);
  }
  engine::RectTransform* content = this->content.Get();
  engine::RectTransform* view = ViewRect();
  if (!content || !view) return;
  const float contentY = content->GetNode()->LocalPosition().y;
  const float viewHeight = view->RectSize().y;
  for (GearScrollItem* item : items) {
    engine::Node* node = item->GetNode();
    engine::RectTransform* rect = node->GetRectTransform();
    const float height = rect ? rect->RectSize().y : 0;
    engine::Vector3 local = node->LocalPosition();
    // Place of the entry along the view: 0.5 is the middle, 0 and 1 are near the edges. With a
    // view of 1000 and an entry of 200, contentY + local.y = -500 gives 550 / 1100 = 0.5 and x =
    // 0, while 50 gives 0 and x = 400.
    const float a = -(contentY + local.y - height * 0.25f) / (viewHeight + height * 0.5f);
    if (a < -0.25f || a > 1.25f) continue;
    local.x = std::fabs((a - 0.5f) * 2) * 400;
    node->SetLocalPosition(local);
  }
}

void GearScrollView::Awake() {
  ScrollRect::Awake();
  if (auto* bar = verticalScrollbar.Get())
    if (!bar->GetComponent<game::DisableTapEffectOnDragging>()) bar->GetNode()->AddComponent<game::DisableTapEffectOnDragging>();
}

void GearScrollView::Start() {
  ScrollRect::Start();
  _positionListener = onValueChanged.AddListener(
      engine::WhileAlive(this, [](GearScrollView* self, engine::Vector2) { self->OnPositionChanged(); }));
  _focusHandler = engine::platform::Application::AddFocusHandler(
      engine::WhileAlive(this, [](GearScrollView* self, bool focus) {
        if (focus) self->OnPositionChanged();
      }));
  _isInitialize = true;
  _initializeTime = engine::Time::time();
  // The gear is initialized before the first OnPositionChanged, which already sets its angle.
  if (auto* gear = Gear.Get()) gear->Initialize();
  OnPositionChanged();
}

void GearScrollView::OnDestroy() {
  if (_focusHandler) engine::platform::Application::RemoveFocusHandler(_focusHandler);
  _focusHandler = 0;
  // The view can go away in the middle of a drag, before OnEndDrag has turned the tap effect on
  // again.
  SetTapEffect(true);
  ScrollRect::OnDestroy();
}

void GearScrollView::SetTapEffect(bool on) {
  auto* effector = game::TapEffector::OfShell();
  if (!effector) return;
  if (on) {
    effector->Enable();
  } else {
    effector->Disable();
  }
}

void GearScrollView::Update() {
  const auto items = Items();
  _updateItems = &items;
  // Clears the borrowed pointer on every return below. As done is declared after items, it is
  // destroyed first, and the pointer never outlives the list.
  struct Done {
    GearScrollView* view;
    ~Done() { view->_updateItems = nullptr; }
  } done{this};
  const int32_t n = static_cast<int32_t>(items.size());
  const int32_t c = n / 3;
  // With no entries the clamp to n - 1 further down would have an upper bound below its lower one.
  if (n == 0) return;
  const float h = GetItemHeight();
  float v = VerticalNormalizedPosition();
  const int32_t i0 = IndexOf(v, n, h);
  if (_isInitialize) {
    const float elapsed = engine::Time::time() - _initializeTime;
    if (elapsed < 1) {
      // For the first second the curve carries the list from entry c to 2c, one full cycle and so
      // one full turn of the gear. Nothing below runs meanwhile, so no tick sounds and no entry is
      // selected.
      const float from = VerticalOf(c, n, h);
      const float to = VerticalOf(2 * c, n, h);
      SetV(from + (to - from) * gearShowCurve.Evaluate(elapsed));
      return;
    }
    lastMovingItem = i0;
    SelectedItem = -1;
    _isInitialize = false;
  }
  Wrap(n, h);
  if (_isReset) {
    SetV(VerticalOf(c, n, h));
    lastMovingItem = i0;
    SelectedItem = -1;
    _isDragging = false;
    _isReset = false;
  } else if (i0 != lastMovingItem) {
    lastMovingItem = i0;
    engine::Forget(core::SoundManager::PlaySystemSE("SE/main_SE034.wav"));
  }
  if (SelectedItem >= 0 || _isDragging) return;
  v = VerticalNormalizedPosition();
  const int32_t target = std::clamp(_moveTo != 0 ? _moveTo : i0, 0, n - 1);
  const float dt = engine::Time::deltaTime();
  float step = 2 * h * dt;
  // Speeds are in entries per second: 2 when settling, 12 on a requested move, 4 once the target
  // is less than two entries away. At 60 frames a second, 12 is a fifth of an entry per frame.
  if (_moveTo != 0) step = (std::abs(_moveTo - i0) < 2 ? 4 : 12) * h * dt;
  const float goal = VerticalOf(target, n, h);
  bool arrived = goal == v;
  if (goal > v) {
    v += step;
    arrived = v >= goal;
  } else if (goal < v) {
    v -= step;
    arrived = v <= goal;
  }
  if (arrived) {
    // A step may pass the goal, so the position is set exactly on it; SelectedItem then stops
    // further movement until a drag, Move or Reset.
    v = goal;
    SelectedItem = target;
    _moveTo = 0;
  }
  SetV(v);
  _normalizedPosition = VerticalNormalizedPosition();
}

void GearScrollView::Move(int32_t direction) {
  const int32_t n = static_cast<int32_t>(Items().size());
  const int32_t i = GetIndexFromVertical(VerticalNormalizedPosition());
  // The inner max keeps the clamp valid for an empty list. The sum may leave the middle copy: from
  // 19 of 30, one step asks for 20, and Wrap later turns that into 10.
  _moveTo = std::clamp(i, 0, std::max(0, n - 1)) + direction;
  lastMovingItem = i;
  SelectedItem = -1;
  _isDragging = false;
}

void GearScrollView::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  _isDragging = true;
  lastMovingItem = GetIndexFromVertical(VerticalNormalizedPosition());
  SelectedItem = -1;
  SetTapEffect(false);
}

void GearScrollView::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  _isDragging = false;
  SetTapEffect(true);
}

}  // namespace kavro::scenes::shop::shop
