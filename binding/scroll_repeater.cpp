/*
 * Shows a long bound list in a scroll view with elements only for the rows near the visible
 * window. A rebuild or a large enough scroll runs LayoutPass, which sizes the content, works out
 * the window, releases elements outside it and fills the indexes that lack one. An element moves
 * between two lists, the shown and the reserved, and stays under the content while in reserve.
 * Both lists hold Refs, which may have gone null, so their readers skip dead entries.
 */
#include "binding/scroll_repeater.h"

#include <algorithm>
#include <cmath>

#include "binding/data_binding.h"
#include "binding/image_binder.h"
#include "binding/repeater.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"

namespace core::repeater {

using binding::DataBinding;

// Copies the settings only. The element lists, the listener and the stored scroll rect belong to
// the source's own nodes, so the copy begins without them.
ScrollRepeater::ScrollRepeater(const ScrollRepeater& other)
    : CloneableComponent(other),
      ElementTemplate(other.ElementTemplate),
      Target(other.Target),
      PreloadSize(other.PreloadSize),
      CellSize(other.CellSize),
      Spacing(other.Spacing) {}

engine::ui::ScrollRect* ScrollRepeater::ScrollRect() {
  if (!_scrollRect) _scrollRect = GetComponent<engine::ui::ScrollRect>();
  return _scrollRect.Get();
}

engine::RectTransform* ScrollRepeater::Viewport() {
  auto* sr = ScrollRect();
  return sr ? sr->viewport.Get() : nullptr;
}

engine::RectTransform* ScrollRepeater::Content() {
  auto* sr = ScrollRect();
  return sr ? sr->content.Get() : nullptr;
}

// A row of n cells has n - 1 gaps, so one spacing is added to the width before dividing. With
// cells of 100 and a spacing of 10, a width of 440 gives 450 / 110, or 4 columns. A width of 50
// gives 0, so callers must test for 0 before dividing by the result.
int ScrollRepeater::Cols() {
  engine::RectTransform* content = Content();
  const float width = content ? content->RectSize().x : 0;
  return static_cast<int>(std::floor((width + Spacing.x) / (Spacing.x + CellSize.x)));
}

int ScrollRepeater::Count() {
  if (!_count) _count = ReadCount(Target, GetNode());
  return *_count;
}

std::vector<RepeatItem*> ScrollRepeater::ShownItems() const {
  std::vector<RepeatItem*> out;
  for (const auto& r : _repeatItems) {
    if (r) out.push_back(r.Get());
  }
  return out;
}

std::vector<RepeatItem*> ScrollRepeater::SpareItems() const {
  std::vector<RepeatItem*> out;
  for (const auto& r : _reservedRepeatItems) {
    if (r) out.push_back(r.Get());
  }
  return out;
}

engine::Task<void> ScrollRepeater::InitializeAsync() {
  co_await DataBinder::InitializeAsync();
  // Rebuilt from the content's children, so elements placed in the layout and those left by an
  // earlier release both become spares.
  _reservedRepeatItems.clear();
  if (engine::RectTransform* content = Content()) {
    for (engine::Node* child : content->GetNode()->Children()) {
      if (auto* item = child->GetComponent<RepeatItem>()) _reservedRepeatItems.emplace_back(item);
    }
  }
  if (auto* sr = ScrollRect()) {
    // Drops the listener of an earlier initialization, so one scroll event is not handled twice.
    if (_subscription) sr->onValueChanged.RemoveListener(_subscription);
    _subscription = sr->onValueChanged.AddListener(engine::WhileAlive(this, &ScrollRepeater::OnValueChanged));
  }
}

engine::Task<void> ScrollRepeater::ReleaseAsync() {
  // Uses the stored reference, since that is the scroll rect the listener was added to;
  // ScrollRect() could look up another one.
  if (auto* sr = _scrollRect.Get(); sr && _subscription) sr->onValueChanged.RemoveListener(_subscription);
  _subscription = 0;
  _scrollRect.Reset();
  co_await Clear();
  co_await DataBinder::ReleaseAsync();
}

engine::Task<void> ScrollRepeater::RebuildAsync() {
  engine::Node* node = GetNode();
  node->SetActive(false);
  DataBinding::Register(Target, this);
  co_await RebuildItemsAsync();
  node->SetActive(true);
}

engine::Task<void> ScrollRepeater::ReleaseShownAsync() {
  // ReleaseItem erases from _repeatItems, so the loop runs over a copy.
  const std::vector<engine::Ref<RepeatItem>> copy = _repeatItems;
  for (const auto& item : copy) {
    if (item) co_await ReleaseItem(item.Get());
  }
}

engine::Task<void> ScrollRepeater::Clear() { return ReleaseShownAsync(); }

void ScrollRepeater::CalcItemRect(RepeatItem* repeatItem, int index) {
  engine::Node* node = repeatItem->GetNode();
  engine::RectTransform* rect = node->GetRectTransform();
  if (!rect) rect = node->AddComponent<engine::RectTransform>();
  const int cols = Cols();
  const int column = cols == 0 ? index : index % cols;
  const int row = cols == 0 ? 0 : index / cols;
  // Anchors and pivot sit at the top left corner, so rows further down have a negative y. With
  // four columns and steps of 110, index 5 lands at (110, -110).
  rect->SetAnchorMin({0, 1});
  rect->SetAnchorMax({0, 1});
  rect->SetPivot({0, 1});
  rect->SetSizeDelta(CellSize);
  rect->SetAnchoredPosition({(CellSize.x + Spacing.x) * static_cast<float>(column),
                             -(CellSize.y + Spacing.y) * static_cast<float>(row)});
}

float ScrollRepeater::RowTop(int index) {
  // A grid without a whole column keeps every cell in the first row, as CalcItemRect does.
  const int cols = Cols();
  const int row = cols == 0 ? 0 : index / cols;
  return (CellSize.y + Spacing.y) * static_cast<float>(row);
}

RepeatItem* ScrollRepeater::FindShown(int index) const {
  for (const auto& r : _repeatItems) {
    if (r && r->Index == index) return r.Get();
  }
  return nullptr;
}

// Also run by scrolling, which is why registering and hiding the node are left to RebuildAsync.
engine::Task<void> ScrollRepeater::RebuildItemsAsync() {
  _count = ReadCount(Target, GetNode());
  co_await LayoutPass(*_count);
}

engine::Task<void> ScrollRepeater::LayoutPass(int count) {
  engine::RectTransform* content = Content();
  engine::RectTransform* viewport = Viewport();
  auto* sr = ScrollRect();
  const float h = content ? content->RectSize().y : 0;
  const float v = viewport ? viewport->RectSize().y : 0;
  const int cols = Cols();
  if (cols >= 1 && content) {
    // (count - 1) / cols + 1 rounds the rows up: 25 items in 4 columns make 7 rows, and the last
    // one has no spacing after it. For a count of 0 the division truncates -1 / 4 to 0, which
    // leaves the height of one row.
    const float height = (CellSize.y + Spacing.y) * static_cast<float>((count - 1) / cols + 1) - Spacing.y;
    content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
  }
  const float p = sr ? sr->VerticalNormalizedPosition() : 1;
  // The scroll position is 1 at the top and 0 at the bottom, so f is the share scrolled down.
  // Content shorter than the viewport can report 0; f is then 0 as well, because h - v is negative
  // and would put the window above the content.
  const float f = (p == 0 && h < v) ? 0 : 1 - p;
  const float minY = (h - v) * f;
  const float maxY = minY + v;
  _prevRebuildY = minY;
  if (count < 1) {
    co_await Clear();
    co_return;
  }
  // Releasing comes before filling, so the elements freed here can be reused for the rows that
  // enter.
  co_await ReleaseOutOfRange(minY, maxY, count);
  for (int i = 0; i < count; ++i) {
    const float top = RowTop(i);
    // Both bounds are inclusive, and ReleaseOutOfRange tests the exact opposite, so an element on
    // the edge is not released and taken again in turn.
    if (minY <= top + CellSize.y + CellSize.y * PreloadSize && maxY >= top - CellSize.y * PreloadSize) {
      if (RepeatItem* shown = FindShown(i)) {
        OnShownInRange(shown);
      } else {
        co_await InitializeItem(i);
      }
    }
  }
}

engine::Task<void> ScrollRepeater::ReleaseOutOfRange(float minY, float maxY, int count) {
  // Collected first, because ReleaseItem changes _repeatItems while it runs.
  std::vector<engine::Ref<RepeatItem>> out;
  for (const auto& r : _repeatItems) {
    if (!r) continue;
    const float top = RowTop(r->Index);
    const float lo = top - CellSize.y * PreloadSize;
    const float hi = top + CellSize.y + CellSize.y * PreloadSize;
    if (r->Index >= count || lo > maxY || hi < minY) out.push_back(r);
  }
  for (const auto& r : out) {
    if (r) co_await ReleaseItem(r.Get());
  }
}

// Takes the most recently released spare, discarding entries whose element was destroyed, and
// copies the template only when none is left. Returns null without a template or content to copy
// into.
RepeatItem* ScrollRepeater::TakeElement(int index, bool& created) {
  created = false;
  RepeatItem* item = nullptr;
  while (!_reservedRepeatItems.empty() && !item) {
    item = _reservedRepeatItems.back().Get();
    _reservedRepeatItems.pop_back();
  }
  if (!item) {
    RepeatItem* templ = ElementTemplate.Get();
    engine::RectTransform* content = Content();
    if (!templ || !content) return nullptr;
    engine::Node* copy = engine::Node::Instantiate(*templ->GetNode(), content->GetNode());
    item = copy->GetComponent<RepeatItem>();
    if (!item) return nullptr;
    created = true;
  }
  // Listed as shown before it has loaded, so FindShown finds it if another pass runs during the
  // wait, and the index does not get a second element.
  _repeatItems.emplace_back(item);
  CalcItemRect(item, index);
  item->Initialize(Target, index);
  return item;
}

engine::Task<void> ScrollRepeater::InitializeItem(int index) {
  if (!ElementTemplate) co_return;
  bool created = false;
  engine::Ref<RepeatItem> item(TakeElement(index, created));
  if (!item) co_return;
  // A spare was initialized earlier and only unloaded on release, so it needs just the load.
  if (created) {
    co_await item->InitializeLoadAsyncAll();
  } else {
    co_await item->LoadAsyncAll();
  }
  if (item) FinishItem(item.Get());
}

void ScrollRepeater::FinishItem(RepeatItem* item) {
  DataBinding::LateRebuild(item->GetNode(), this, true);
  item->GetNode()->SetActive(true);
}

engine::Task<void> ScrollRepeater::ReleaseItem(RepeatItem* repeatItem) {
  engine::Ref<RepeatItem> item(repeatItem);
  co_await item->UnloadAsyncAll();
  if (!item) co_return;
  for (auto* image : item->GetNode()->GetComponentsInChildren<binder::ImageBinder>(false)) image->Release(true);
  item->GetNode()->SetActive(false);
  // Removed only after the unload, so until then the element still counts as shown. Entries that
  // have gone null are swept out along with it.
  std::erase_if(_repeatItems, [&](const engine::Ref<RepeatItem>& r) { return r.Get() == item.Get() || !r; });
  _reservedRepeatItems.push_back(item);
}

// Starts a pass once the window has moved by the preload margin since the last one. Smaller moves
// stay within the rows already loaded beyond the window. With content of 760, a viewport of 500
// and v.y at 0.5, the offset is 130. The pass is not awaited, as a listener cannot wait.
void ScrollRepeater::OnValueChanged(engine::Vector2 v) {
  engine::RectTransform* content = Content();
  engine::RectTransform* viewport = Viewport();
  const float h = content ? content->RectSize().y : 0;
  const float vh = viewport ? viewport->RectSize().y : 0;
  const float offset = (h - vh) * (1 - v.y);
  if (std::fabs(_prevRebuildY - offset) >= CellSize.y * PreloadSize) engine::Forget(RebuildItemsAsync());
}

ScrollRepeater::ScrollRepeater() = default;
ScrollRepeater::~ScrollRepeater() = default;

}  // namespace core::repeater
