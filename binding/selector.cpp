/*
 * Keeps a bounded set of selected ids and mirrors it in the state objects of the items below the
 * selector's node. A click runs from the item to Selector::Select, which edits SelectedIds and
 * calls SetActive back on the item, so ids and visuals change together. Items initialize from the
 * ids already stored. A touch held long enough raises OnLongTap and swallows the next click.
 */
#include "binding/selector.h"

#include <algorithm>
#include <cmath>

#include "base/parse.h"
#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "engine/task/when_all.h"
#include "framework/framework_services.h"

namespace core::selector {

namespace {

constexpr float kLongPressSeconds = 0.7f;
// Greatest vertical drift of a held touch: from y 100, 130 still counts as held and 131 cancels.
constexpr float kLongPressSlop = 30;

bool Contains(const std::vector<int64_t>& ids, int64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace


// --- Selector ---

bool Selector::IsSelected(int64_t id) const { return Contains(SelectedIds, id); }

// Restoring with isSelectInit skips the Count limit. A click toggles and respects it: with Count 3
// and ids 1, 2, 3 selected, clicking 4 changes nothing, while clicking 2 leaves 1 and 3.
void Selector::Select(SelectItem* item, bool isSelectInit) {
  const int64_t id = item->GetId();
  if (isSelectInit) {
    if (Count == 1) Initialize();
    item->SetActive(true);
    if (!IsSelected(id)) SelectedIds.push_back(id);
    return;
  }
  if (IsSelected(id)) {
    if (Count <= 1 && !IsDeselect) return;
    item->SetActive(false);
    std::erase(SelectedIds, id);
    return;
  }
  // Clearing first lets a single choice move, since the size is then 0 and 0 >= 1 fails below.
  // With Count 0 the check refuses each new id.
  if (Count == 1) Initialize();
  if (static_cast<int64_t>(SelectedIds.size()) >= Count) return;
  item->SetActive(true);
  SelectedIds.push_back(id);
}

void Selector::NonSelect(SelectItem* item) {
  item->SetActive(false);
  std::erase(SelectedIds, item->GetId());
}

// Deactivates before clearing, because the ids are what leads to the items. An item that is not
// found, such as one on an inactive node, loses its id but keeps its visuals.
void Selector::Initialize() {
  for (int64_t id : SelectedIds) {
    if (SelectItem* item = FindSelectItem(id)) item->SetActive(false);
  }
  SelectedIds.clear();
}

SelectItem* Selector::FindSelectItem(int64_t id) const {
  engine::Node* node = GetNode();
  if (!node) return nullptr;
  for (engine::Node* child : node->Children()) {
    SelectItem* item = child->GetComponentInChildren<SelectItem>(false);
    if (item && item->GetId() == id) return item;
  }
  return nullptr;
}

// Compares the raw Id text, so an item whose Id is a binding path is not matched here, though
// FindSelectItem resolves it.
void Selector::SelectId(int32_t id, bool isPlaySe) {
  engine::Node* node = GetNode();
  if (!node) return;
  const std::string text = std::to_string(id);
  for (engine::Node* child : node->Children()) {
    auto* item = child->GetComponent<SelectItem>();
    if (item && item->Id == text) {
      engine::Forget(item->Select(isPlaySe));
      return;
    }
  }
}

void Selector::DisableObjects() {
  engine::Node* node = GetNode();
  if (!node) return;
  for (engine::Node* child : node->Children()) {
    if (auto* item = child->GetComponent<SelectItem>()) item->DisableObject();
  }
}

// --- SelectItem ---

SelectItem::SelectItem(const SelectItem& other)
    : CloneableComponent(other),
      SelectedObject(other.SelectedObject),
      ActiveObject(other.ActiveObject),
      InactiveObject(other.InactiveObject),
      DisabledObject(other.DisabledObject),
      Id(other.Id),
      IsSelectable(other.IsSelectable) {}

Selector* SelectItem::GetSelector() {
  if (!_selector) _selector = GetComponentInParent<Selector>(true);
  return _selector.Get();
}

bool SelectItem::HasAction() const { return _selector.Get() || GetComponentInParent<Selector>(true); }

// Text that is not a number is read as a binding path on each call, so the result follows the
// store.
int64_t SelectItem::GetId() {
  if (Id.empty()) Id = "0";
  if (auto n = base::TryParseInt64(Id)) return *n;
  return binding::DataBinding::GetValue<int64_t>(Id, GetNode());
}

engine::Task<void> SelectItem::Initialize() {
  co_await core::Services().PreloadSe(kSelectSe);
  co_await core::Services().PreloadSe(kRefuseSe);
  Selector* selector = GetSelector();  // none once destroyed
  if (!selector) co_return;
  const int64_t id = GetId();
  SetShown(DisabledObject, false);
  if (Contains(selector->DisableIds, id)) {
    SetShown(DisabledObject, true);
    IsSelectable = false;
  } else {
    IsSelectable = true;
  }
  // An object left active by the layout makes its item the default while nothing is selected. This
  // has to precede the check below, whose NonSelect would hide that object.
  if (SelectedObject && SelectedObject->ActiveSelf() && selector->SelectedIds.empty()) selector->Select(this, true);
  if (selector->IsSelected(id)) {
    selector->Select(this, true);
  } else {
    selector->NonSelect(this);
  }
}

void SelectItem::Start() { engine::Forget(Initialize()); }

engine::Task<void> SelectItem::Select(bool isPlaySE) {
  if (IsSelectable) {
    if (Selector* selector = GetSelector()) selector->Select(this, false);
    if (isPlaySE) core::Services().PlaySystemSe(kSelectSe);
  } else if (isPlaySE) {
    core::Services().PlaySystemSe(kRefuseSe);
  }
  return engine::CompletedTask();
}

void SelectItem::SetActive(bool active) {
  SetShown(InactiveObject, !active);
  SetShown(ActiveObject, active);
  SetShown(SelectedObject, active);
  if (!active) return;
  for (const auto* object : {&ActiveObject, &SelectedObject, &InactiveObject}) {
    if (!*object) continue;
    for (auto* binder : (*object)->GetComponentsInChildren<binding::DataBinder>(true)) binder->SetDirty(true);
  }
}

// Leaves SelectedIds alone: an id disabled while selected stays selected.
void SelectItem::DisableObject() {
  Selector* selector = GetSelector();
  if (selector && Contains(selector->DisableIds, GetId())) {
    SetShown(DisabledObject, true);
    IsSelectable = false;
  } else {
    SetShown(DisabledObject, false);
    IsSelectable = true;
  }
}

void SelectItem::OnPointerDown() {
  std::optional<engine::Vector2> first = core::Services().FirstTouch();
  if (!first) return;
  _pos = first->y;
  _pressing = true;
  // A new generation makes a watch still waiting from an earlier press end at its next frame.
  engine::Forget(PressingRoutine(++_pressGeneration));
}

void SelectItem::OnPointerUp() {
  if (_pressing && !core::Services().FirstTouch()) {
    _pressing = false;
    ++_pressGeneration;
  }
}

void SelectItem::OnPointerClick() {
  // Set by a completed long press; consumed here so that only one click is dropped.
  if (IsLongTap) {
    IsLongTap = false;
    return;
  }
  engine::Forget(Select(true));
  OnTap();
}

engine::Task<void> SelectItem::PressingRoutine(std::int64_t generation) {
  // The watch stops with its host: destroyed, deactivated or disabled.
  engine::LivenessGuard guard([this] { return IsActiveAndEnabled(); });
  auto touch = [] { return core::Services().FirstTouch(); };
  const float start = engine::Time::time();
  try {
    while (engine::Time::time() <= start + kLongPressSeconds) {
      std::optional<engine::Vector2> first = touch();
      if (!first || std::fabs(first->y - _pos) > kLongPressSlop) {
        _pressing = false;
        co_return;
      }
      co_await engine::NextFrame({}, guard);
      if (_pressGeneration != generation) co_return;
    }
    _pressing = false;
    if (touch()) {
      IsLongTap = true;
      OnLongTap();
    }
  } catch (const engine::OperationCanceledException&) {
    // A newer press owns the flag once the generation has moved on, so an outdated watch must not
    // clear it.
    if (_pressGeneration == generation) _pressing = false;
  }
}

SelectItem::SelectItem() = default;
SelectItem::~SelectItem() = default;

Selector::Selector() = default;
Selector::Selector(const Selector&) = default;
Selector::~Selector() = default;

}  // namespace core::selector
