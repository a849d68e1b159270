/*
 * Shows a long log through at most defaultInstantiateItemCount row objects, which are refilled and
 * moved from one end to the other. InitItemList builds rows for the newest entries and records a
 * reference position. Scroll, or Update in the fixed-height list, then compares the current
 * position with that reference and steps the reference, the row order and currentItemNo together;
 * changing one without the others would put wrong entries in the rows. The first list spaces its
 * rows by the heights stored in the log, so these have to be measured before it is built, while
 * the second uses a single row size.
 */
#include "scenes/story/presentation/backlog_scroll_controller.h"

#include <algorithm>
#include <string>

#include "engine/ui/layout.h"
#include "engine/ui/screen.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/presentation/backlog_item_component_controller.h"
#include "scenes/story/presentation/backlog_item_controller.h"

namespace adv {
namespace {

// Null without a story manager. The pointer leads into the manager's own log, so callers fetch it
// anew and don't store it.
const std::vector<LogItemPtr>* StoryLog() {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  return m ? &m->Log : nullptr;
}

// A missing entry counts as 0 high and so takes up no space in the sums below.
float EntryHeight(const std::vector<LogItemPtr>& log, int k) {
  if (k < 0 || static_cast<size_t>(k) >= log.size() || !log[static_cast<size_t>(k)]) return 0;
  return log[static_cast<size_t>(k)]->ItemHeight;
}

void SetUpScrollView(engine::ui::ScrollRect* view, ScrollDirection direction, engine::RectTransform* content) {
  if (!view) return;
  view->horizontal = direction == ScrollDirection::Horizontal;
  view->vertical = direction == ScrollDirection::Vertical;
  view->content = content;
}

// Rows A, B, C become C, A, B with toFront and B, C, A without it; the sibling order follows the
// vector. The vector must not be empty, which both callers ensure by returning early.
void MoveRow(std::vector<engine::Ref<engine::RectTransform>>& rows, bool toFront) {
  if (toFront) {
    std::rotate(rows.rbegin(), rows.rbegin() + 1, rows.rend());
    rows.front()->GetNode()->SetAsFirstSibling();
  } else {
    std::rotate(rows.begin(), rows.begin() + 1, rows.end());
    rows.back()->GetNode()->SetAsLastSibling();
  }
}

}  // namespace

engine::ui::ScrollRect* BacklogScrollController::ScrollView() const {
  return GetNode()->GetComponentInParent<engine::ui::ScrollRect>(true);
}

float BacklogScrollController::Position() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return 0;
  return direction == Direction::Vertical ? -rect->AnchoredPosition().y : rect->AnchoredPosition().x;
}

void BacklogScrollController::InitItemList() {
  _setups = GetNode()->GetComponents<IInfiniteScrollSetup>();
  onUpdateItem = engine::ui::UIEvent<int, engine::Node*>();
  itemList.clear();
  engine::RectTransform* self = GetNode()->GetRectTransform();
  engine::ui::ScrollRect* view = ScrollView();
  SetUpScrollView(view, direction, self);
  // Destroyed at once, so that the old rows are gone before new ones are made and before the
  // layout groups among the children are collected below.
  for (engine::Node* child : GetNode()->Children()) engine::Object::DestroyImmediate(child);
  const std::vector<LogItemPtr>* log = StoryLog();
  itemCount = log ? static_cast<int>(log->size()) : 0;
  instantiateItemCount = std::min(itemCount, defaultInstantiateItemCount);
  viewRect = view ? view->GetNode()->GetRectTransform() : nullptr;
  // total covers the whole log, above just the entries before the first row. With 12 entries of
  // height 100 and 9 rows, total is 1200 and above starts at 300, so the rows sit at -300, -400
  // and so on down to -1100.
  float total = 0, above = 0;
  for (int k = 0; k < itemCount; ++k) {
    const float h = EntryHeight(*log, k);
    total += h;
    if (k < itemCount - instantiateItemCount) above += h;
  }
  if (self) {
    self->SetAnchoredPosition({0, total});
    self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, total + margin);
    startPosition = GetNode()->Position().y;
  }
  currentItemNo = itemCount - instantiateItemCount;
  // Read after the content has been moved, so that the reference belongs to the new layout and not
  // to the previous list.
  diffPreFramePosition = Position();
  engine::Node* prefab = BacklogItemControllerPrefab.Get();
  for (int k = currentItemNo; prefab && k < itemCount; ++k) {
    engine::Node* row = engine::Node::Instantiate(*prefab, GetNode());
    if (auto* item = row->GetComponent<BacklogItemController>()) item->SetItem(k);
    row->SetName(std::to_string(k));
    engine::RectTransform* rect = row->GetRectTransform();
    if (rect) {
      rect->SetAnchoredPosition({0, -above});
      itemList.emplace_back(rect);
    }
    row->SetActive(true);
    for (IInfiniteScrollSetup* setup : _setups) setup->OnUpdateItem(k, row);
    above += EntryHeight(*log, k);
  }
  for (engine::ui::VerticalLayoutGroup* group : GetNode()->GetComponentsInChildren<engine::ui::VerticalLayoutGroup>()) {
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(group->GetNode()->GetRectTransform());
  }
  for (IInfiniteScrollSetup* setup : _setups) setup->OnPostSetupItems();
  if (view) view->SetVerticalNormalizedPosition(0);
}

void BacklogScrollController::Scroll() {
  std::erase_if(itemList, [](const auto& r) { return !r; });
  // Fewer rows than the default means that the whole log already has rows, so nothing needs to
  // move.
  if (itemList.empty() || instantiateItemCount < defaultInstantiateItemCount) return;
  const std::vector<LogItemPtr>* log = StoryLog();
  if (!log) return;
  auto rowOf = [](const engine::Ref<engine::RectTransform>& r) {
    return r->GetNode()->GetComponent<BacklogItemController>();
  };
  const float p = Position();
  // Steps toward older entries. The reference grows by the height of the entry leaving the bottom,
  // and the loop below subtracts that same height when the entry returns, so a step up and a step
  // down cancel out.
  for (int b = currentItemNo - 1; b >= 0 && p - diffPreFramePosition > itemList.back()->RectSize().y;
       b = currentItemNo - 1) {
    BacklogItemController* row = rowOf(itemList.back());
    // The height has to be read before SetItem gives the row another entry.
    diffPreFramePosition += row ? row->ItemHeight() : 0;
    // Read before MoveRow changes which row is in front. With the top row at -300 and entry b 120
    // high, the recycled row goes to -180, directly above it.
    const float firstY = itemList.front()->AnchoredPosition().y;
    MoveRow(itemList, true);
    if (row) row->SetItem(b);
    itemList.front()->GetNode()->SetName(std::to_string(b));
    itemList.front()->SetAnchoredPosition({0, firstY + EntryHeight(*log, b)});
    --currentItemNo;
  }
  // Steps toward newer entries and stops once the last log entry has a row.
  for (int k = currentItemNo + instantiateItemCount; k < itemCount && p - diffPreFramePosition <= 0;
       k = currentItemNo + instantiateItemCount) {
    BacklogItemController* row = rowOf(itemList.front());
    diffPreFramePosition -= EntryHeight(*log, k);
    const engine::Ref<engine::RectTransform> last = itemList.back();
    const BacklogItemController* lastRow = rowOf(last);
    // The lower edge of the last row: at -1000 with a height of 80, the next row starts at -1080.
    const float lastY = last->AnchoredPosition().y - (lastRow ? lastRow->ItemHeight() : 0);
    MoveRow(itemList, false);
    if (row) row->SetItem(k);
    itemList.back()->GetNode()->SetName(std::to_string(k));
    itemList.back()->SetAnchoredPosition({0, lastY});
    ++currentItemNo;
  }
}

float SorvikBacklogScrollController::Position() const {
  const engine::RectTransform* rect = GetNode()->GetRectTransform();
  if (!rect) return 0;
  return direction == Direction::Vertical ? -rect->AnchoredPosition().y : rect->AnchoredPosition().x;
}

// Vertically slot 0 sits one row down: with a size of 50, slots 0 and 1 go to -50 and -100.
// Horizontally they go to 0 and 50.
void SorvikBacklogScrollController::Place(engine::RectTransform* row, int slot) const {
  if (!row) return;
  const float s = itemScale;
  row->SetAnchoredPosition(direction == Direction::Vertical ? engine::Vector2{0, -s * static_cast<float>(slot + 1)}
                                                            : engine::Vector2{s * static_cast<float>(slot), 0});
}

// Uses the named message form whatever the entry is, so a repeated speaker's name shows again and
// the choice texts are not filled.
void SorvikBacklogScrollController::Fill(engine::RectTransform* row, int entry) const {
  if (!row) return;
  if (auto* content = row->GetNode()->GetComponent<BacklogItemComponentController>()) {
    content->SetItem(entry, ItemType::NameAndMessage);
  }
}

void SorvikBacklogScrollController::InitItemList() {
  _setups = GetNode()->GetComponentsInChildren<IInfiniteScrollSetup>(true);
  onUpdateItem = engine::ui::UIEvent<int, engine::Node*>();
  itemList.clear();
  engine::RectTransform* self = GetNode()->GetRectTransform();
  engine::ui::ScrollRect* view = GetNode()->GetComponentInParent<engine::ui::ScrollRect>(true);
  SetUpScrollView(view, direction, self);
  engine::Node* prototype = itemPrototype.Get();
  // A negative itemScale means the row size is still unknown. Once set, by the prototype or
  // beforehand, it is kept on later calls.
  if (itemScale < 0 && prototype && prototype->GetRectTransform()) {
    const engine::Vector2 size = prototype->GetRectTransform()->RectSize();
    itemScale = direction == Direction::Vertical ? size.y : size.x;
  }
  const std::vector<LogItemPtr>* log = StoryLog();
  itemCount = log ? static_cast<int>(log->size()) : 0;
  viewRect = view ? view->GetNode()->GetRectTransform() : nullptr;
  const float screenHeight = static_cast<float>(engine::ui::Screen::height());
  const float safe = safeAreaHeight > 0 ? safeAreaHeight : screenHeight;
  // Converts the screen height outside the safe area to reference units: a reference of 1080, a
  // screen of 2160 and a safe height of 2000 give 0.5 * 160 = 80. Without a safe height the margin
  // is 0.
  margin = screenHeight > 0 ? referenceHeight / screenHeight * (screenHeight - safe) : 0;
  const float s = itemScale;
  if (self) {
    self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, margin + s * static_cast<float>(itemCount));
    startPosition = GetNode()->Position().y;
  }
  const float viewHeight = viewRect ? viewRect->RectSize().y : 0;
  screenItemCount = s > 0 ? static_cast<int>(viewHeight / s) : 0;
  instantiateItemCount = std::min(itemCount, defaultInstantiateItemCount);
  // One more than the index of the first row, unlike in the list above: 12 entries and 9 rows give
  // 4 while the rows show entries 3 to 11. The downward loop in Update allows for this by using k
  // - 1.
  currentItemNo = itemCount - instantiateItemCount + 1;
  if (view) view->SetVerticalNormalizedPosition(0);
  DiffPreFramePosition = -s * static_cast<float>(currentItemNo);
  for (int i = itemCount - instantiateItemCount; prototype && i < itemCount; ++i) {
    engine::Node* row = engine::Node::Instantiate(*prototype, GetNode());
    row->SetName(std::to_string(i));
    Place(row->GetRectTransform(), i);
    if (row->GetRectTransform()) itemList.emplace_back(row->GetRectTransform());
    Fill(row->GetRectTransform(), i);
    row->SetActive(true);
    for (IInfiniteScrollSetup* setup : _setups) setup->OnUpdateItem(i, row);
  }
  for (IInfiniteScrollSetup* setup : _setups) setup->OnPostSetupItems();
}

void SorvikBacklogScrollController::Update() {
  std::erase_if(itemList, [](const auto& r) { return !r; });
  if (itemList.empty()) return;
  const float s = itemScale;
  const float p = Position();
  // Between -s and 0 neither loop moves a row, which keeps rows from flipping back and forth
  // around one position. With s = 100, a reference of -400 and p = -520, the difference is -120;
  // one step sets the reference to -500 and leaves -20, where both loops rest.
  for (int k = instantiateItemCount + currentItemNo; p - DiffPreFramePosition < -s &&
                                                     instantiateItemCount >= defaultInstantiateItemCount &&
                                                     k - 1 < itemCount;
       k = instantiateItemCount + currentItemNo) {
    DiffPreFramePosition -= s;
    MoveRow(itemList, false);
    Place(itemList.back().Get(), k - 1);
    Fill(itemList.back().Get(), k - 1);
    ++currentItemNo;
  }
  // The test on j ends the upward steps before a row could be placed at a negative slot or filled
  // with a negative entry number.
  for (int j = currentItemNo + screenItemCount - instantiateItemCount;
       p - DiffPreFramePosition > 0 && instantiateItemCount >= defaultInstantiateItemCount && j >= 0;
       j = currentItemNo + screenItemCount - instantiateItemCount) {
    DiffPreFramePosition += s;
    MoveRow(itemList, true);
    Place(itemList.front().Get(), j);
    Fill(itemList.front().Get(), j);
    --currentItemNo;
  }
}

}  // namespace adv
