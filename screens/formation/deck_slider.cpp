/*
 * Drives the picker from Update: a drag or Set clears SelectedItem, the scroll coasts, then Update
 * glides to a number and lands on it, which changes the deck. _moveTo holds the requested index,
 * with 0 meaning no request, and is shared by Set, Reset, Recentre and Update. Recentre keeps the
 * position in the middle copy of the decks and moves _moveTo along with it. A tap on a number
 * calls Set or, on the selected deck, raises OnActiveDeckChanged.
 */
#include "screens/formation/deck_slider.h"

#include <cmath>
#include <cstdlib>

#include "base/round.h"
#include "binding/repeater.h"
#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/loop/time.h"
#include "engine/ui/event_system.h"
#include "framework/sound_manager.h"
#include "screens/formation/formation_scene.h"
#include "shell/game_scene.h"
#include "ui/effects/tap_effector.h"

namespace kavro::scenes::formation::formation::decknumber {

namespace {

void TapEffect(bool enable) {
  auto* shell = game::GameScene::Instance;
  if (!shell || !shell->TapEffector) return;
  if (enable) {
    shell->TapEffector->Enable();
  } else {
    shell->TapEffector->Disable();
  }
}

}  // namespace

float SliderGeometry::VerticalFromIndex(int index) const {
  return 0.5f - itemHeight * (static_cast<float>(index) - static_cast<float>(itemCount - 1) / 2.0f);
}

// Inverse of VerticalFromIndex: with 15 items of height 0.1, index 5 sits at 0.7, and 7 - 0.2 /
// 0.1 gives 5 again. The zero check avoids a division by zero when GetItemHeight finds no scroll
// range.
int SliderGeometry::IndexFromVertical(float v) const {
  if (itemHeight == 0) return 0;
  const float i = static_cast<float>(itemCount - 1) / 2.0f - (v - 0.5f) / itemHeight;
  return base::mathf::RoundToInt(i);
}

// ---- the picker ----------------------------------------------------------------------------

FormationScene* DeckSlider::Scene() {
  if (!_formationScene) _formationScene = GetComponentInParent<FormationScene>(true);
  return _formationScene.Get();
}

int DeckSlider::ItemCount() { return Repeater ? Repeater->Count() * Repeater->Repeat : 0; }

float DeckSlider::GetItemHeight() {
  const float contentHeight = content ? content->RectSize().y : 0;
  const float viewportHeight = ViewRect() ? ViewRect()->RectSize().y : 0;
  // Normalised positions cover only the content beyond the viewport: content 1810 and viewport 400
  // give 141 / 1410 = 0.1.
  const float range = contentHeight - viewportHeight;
  return range == 0 ? 0 : 141.0f / range;
}

SliderGeometry DeckSlider::Geometry() { return {ItemCount(), GetItemHeight()}; }
int DeckSlider::GetIndexFromVertical(float v) { return Geometry().IndexFromVertical(v); }
float DeckSlider::GetVerticalFromIndex(int i) { return Geometry().VerticalFromIndex(i); }

std::vector<DeckNumber*> DeckSlider::Items() {
  std::vector<DeckNumber*> items;
  if (!content) return items;
  for (DeckNumber* n : content->GetNode()->GetComponentsInChildren<DeckNumber>(false))
    if (n->IsActiveAndEnabled()) items.push_back(n);
  return items;
}

engine::Task<void> DeckSlider::SetDeckNo(int deckNo, bool isMuteSe) {
  if (!isMuteSe) co_await core::SoundManager::PlaySystemSE("SE/main_SE002.wav", -1, 1);
  Set(deckNo - 1);
}

void DeckSlider::Set(int next) {
  const SliderGeometry g = Geometry();
  const int count = g.itemCount, decks = g.Decks();
  next = base::mathf::Clamp(next, 0, count - 1);
  const int cur = g.IndexFromVertical(VerticalNormalizedPosition());
  // SelectedItem is left alone here, so a deck already at rest is not landed on a second time.
  if (next == Mod(cur, decks)) {
    _moveTo = next;
    return;
  }
  int target = next;
  if (count >= 6) {
    // Searches outwards from cur for the nearest copy, forwards first on a tie. With 10 decks, cur
    // 12 and next 9, d = 3 matches backwards and the target is 9. Adding 3 * decks keeps the
    // operand positive, as Mod keeps the sign.
    for (int d = 1; d <= decks - 1; ++d) {
      if (Mod(cur + d, decks) == next) {
        target = cur + d;
        break;
      }
      if (Mod(3 * decks + cur - d, decks) == next) {
        target = cur - d;
        break;
      }
    }
  }
  _moveTo = target;
  SelectedItem = -1;
  _isDragging = false;
}

// Jumps without a glide or ChangeDeck. Update applies the position on three frames and counts them
// only once there are three items, so a call before the list is filled still takes effect.
void DeckSlider::Reset(int deckNo) {
  _moveTo = deckNo - 1;
  _reset = 3;
}

void DeckSlider::OnSelectItem(int item) {
  const int decks = Geometry().Decks();
  if (item >= 0)
    if (FormationScene* scene = Scene()) scene->ChangeDeck(Mod(item, decks) + 1, false, false);
  SelectedItem = item;
}

void DeckSlider::Recentre() {
  const SliderGeometry g = Geometry();
  const int decks = g.Decks();
  const int i = g.IndexFromVertical(VerticalNormalizedPosition());
  // Shifting by the difference of two index positions keeps the offset within a number. With 10
  // decks, index 21 becomes 11 and a _moveTo of 23 becomes 13; 0 stays, as it means no request.
  if (i >= 2 * decks) {
    SetVerticalNormalizedPosition(VerticalNormalizedPosition() + g.VerticalFromIndex(i - decks) - g.VerticalFromIndex(i));
    if (_moveTo != 0) _moveTo -= decks;
  } else if (i < decks) {
    SetVerticalNormalizedPosition(VerticalNormalizedPosition() + g.VerticalFromIndex(i + decks) - g.VerticalFromIndex(i));
    if (_moveTo != 0) _moveTo += decks;
  }
}

void DeckSlider::OnValueChanged(engine::Vector2 position) {
  (void)position;
  Recentre();
  const float contentY = content ? content->AnchoredPosition().y : 0;
  const float viewportHeight = ViewRect() ? ViewRect()->RectSize().y : 0;
  for (DeckNumber* item : Items()) {
    auto* rect = item->GetNode()->GetRectTransform();
    const float height = rect ? rect->RectSize().y : 0;
    // Runs from 0 to 1 down the viewport: viewport 400, height 100 and a summed y of -200 give 225
    // / 450 = 0.5, the centre.
    const float t = -(contentY + item->GetNode()->LocalPosition().y - 0.25f * height) / (viewportHeight + 0.5f * height);
    if (t < 0 || t > 1) continue;
    const float s = std::abs(2 * (t - 0.5f)) < 0.05f ? 1.4f : 1.0f;
    item->GetNode()->SetLocalScale({s, s, 1});
  }
}

void DeckSlider::Awake() {
  ScrollRect::Awake();
  if (verticalScrollbar && !verticalScrollbar->GetComponent<game::DisableTapEffectOnDragging>())
    verticalScrollbar->GetNode()->AddComponent<game::DisableTapEffectOnDragging>();
}

void DeckSlider::Start() {
  ScrollRect::Start();
  OnValueChanged({0, 0});
  _listener = onValueChanged.AddListener([this](engine::Vector2 v) { OnValueChanged(v); });
}

void DeckSlider::Update() {
  const SliderGeometry g = Geometry();
  const int count = g.itemCount;
  if (count < 3) return;
  if (_reset > 0) {
    SetVerticalNormalizedPosition(g.VerticalFromIndex(_moveTo));
    _normalizedPosition = VerticalNormalizedPosition();
    _isDragging = false;
    SelectedItem = _moveTo;
    --_reset;
  }
  const int i = g.IndexFromVertical(VerticalNormalizedPosition());
  Recentre();
  // At rest or during a drag a pending goal is dropped; during a reset it is kept for the next
  // frame.
  if (SelectedItem >= 0 || _isDragging) {
    if (_reset <= 0) _moveTo = 0;
    return;
  }
  const float h = g.itemHeight, dt = engine::Time::deltaTime();
  float step = 2 * h * dt;
  float position = VerticalNormalizedPosition();
  // The scroll is still moving, so the glide waits. Its own steps do not count, as they are stored
  // at the end. With a height or frame time of 0, step is 0 and this always returns.
  if (std::abs(position - _normalizedPosition) >= step) {
    _normalizedPosition = position;
    return;
  }
  int target = g.IndexFromVertical(position);
  if (_moveTo != 0) {
    target = _moveTo;
    step = (std::abs(_moveTo - g.IndexFromVertical(position)) < 2 ? 4 : 12) * h * dt;
  }
  target = base::mathf::Clamp(target, 0, count - 1);
  // With 10 decks this brings a target back to the middle copy, 10 to 19: during a glide at index
  // 13, Set(3) stores 3, which becomes 13 here.
  if (std::abs(i - target) >= 10) {
    if (target <= 9) target += 10;
    if (target >= 20) target -= 10;
  }
  const float goal = g.VerticalFromIndex(target);
  bool land = position == goal;
  if (position < goal) {
    if (position + step >= goal) land = true;
    else SetVerticalNormalizedPosition(position + step);
  } else if (position > goal) {
    if (position - step <= goal) land = true;
    else SetVerticalNormalizedPosition(position - step);
  }
  // Landing sets the exact goal, so there is no overshoot, and OnSelectItem makes SelectedItem
  // non-negative, which ends the glide.
  if (land) {
    SetVerticalNormalizedPosition(goal);
    OnSelectItem(target);
    _moveTo = 0;
  }
  _normalizedPosition = VerticalNormalizedPosition();
}

void DeckSlider::OnBeginDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnBeginDrag(eventData);
  _isDragging = true;
  // Update glides only while SelectedItem is negative, so without this a released drag would not
  // settle.
  SelectedItem = -1;
  TapEffect(false);
}

void DeckSlider::OnEndDrag(engine::ui::PointerEventData& eventData) {
  ScrollRect::OnEndDrag(eventData);
  _isDragging = false;
  TapEffect(true);
}

void DeckSlider::OnDestroy() {
  if (_listener) onValueChanged.RemoveListener(_listener);
  _listener = 0;
  // Covers destruction during a drag, which would otherwise leave the effect off.
  TapEffect(true);
  _formationScene.Reset();
  ScrollRect::OnDestroy();
}

// ---- a number -----------------------------------------------------------------------------

int DeckNumber::ElementIndex() {
  if (!_repeatItem) _repeatItem = GetComponentInParent<core::repeater::RepeatItem>(true);
  return _repeatItem ? _repeatItem->Index : 0;
}

void DeckNumber::OnClick() {
  if (!_parent) _parent = GetComponentInParent<DeckSlider>(true);
  DeckSlider* slider = _parent.Get();
  if (!slider) return;
  const int i = ElementIndex();
  const int decks = slider->ItemCount() / 3;
  // During a glide SelectedItem is -1 and, with 10 decks, so is its Mod, so a tap then picks a new
  // goal.
  if (i != Mod(slider->SelectedItem, decks)) {
    slider->Set(i);
  } else if (slider->OnActiveDeckChanged) {
    slider->OnActiveDeckChanged(i + 1);
  }
}

void DeckNumber::OnDestroy() {
  _parent.Reset();
  _repeatItem.Reset();
  BaseButton::OnDestroy();
}

// ---- the caret ----------------------------------------------------------------------------

void CaretPosition::OnSelect(engine::ui::BaseEventData& eventData) {
  (void)eventData;
  if (!GetComponent<engine::ui::InputField>()) return;
  // The caret is found by name alone; if no such node exists, nothing moves.
  engine::Node* caret = GetNode()->Find(GetNode()->Name() + " Input Caret");
  if (!caret || !caret->GetRectTransform()) return;
  caret->GetRectTransform()->SetAnchoredPosition({PosX, PosY});
}

}  // namespace kavro::scenes::formation::formation::decknumber
