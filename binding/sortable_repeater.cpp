/*
 * Sorts, filters and pins the elements of a bound list, writes the result back to the same
 * binding, and has a plain or a scrolling repeater show it. Both repeaters hide their node, call
 * Arrange, rebuild their elements if it returns a count, and show the node again. SortSettings
 * keeps the unfiltered source beside the list it last wrote, which is how it tells its own output
 * from new data. Elements take part in sorting only if their type, or a base of it, was registered
 * with AddSortable.
 */
#include "binding/sortable_repeater.h"

#include <algorithm>
#include <unordered_map>

#include "binding/data_binding.h"
#include "binding/selector.h"
#include "engine/core/node.h"
#include "engine/task/when_all.h"

namespace core::repeater {

using binding::DataBinding;
using engine::reflect::Value;

namespace detail {

namespace {
std::unordered_map<const engine::reflect::TypeInfo*, SortableCast>& Casts() {
  // Built on first use, so a registration made during static initialization elsewhere still finds
  // the map constructed.
  static std::unordered_map<const engine::reflect::TypeInfo*, SortableCast> casts;
  return casts;
}
}  // namespace

void AddSortable(const engine::reflect::TypeInfo* type, SortableCast cast) { Casts()[type] = cast; }

}  // namespace detail

// Climbs from the value's type to its bases and uses the nearest registered cast. The pointer is
// converted along with the type, since a base part may lie at another address and each cast
// expects a pointer to its own type.
ISortable* AsSortable(const Value& v) {
  if (!v.IsObject()) return nullptr;
  void* p = v.object().get();
  for (const engine::reflect::TypeInfo* t = v.type(); t; t = t->base()) {
    if (auto it = detail::Casts().find(t); it != detail::Casts().end()) return it->second(p);
    p = t->ToBase(p);
  }
  return nullptr;
}

namespace {

// The elements of a list value; none for anything else.
std::optional<std::vector<Value>> ReadArray(const Value& v) {
  if (!engine::reflect::IsList(v)) return std::nullopt;
  std::vector<Value> out;
  const size_t n = engine::reflect::Count(v);
  out.reserve(n);
  // An element that cannot be read becomes a default Value, so the length and the later positions
  // are kept.
  for (size_t i = 0; i < n; ++i) out.push_back(engine::reflect::ElementAt(v, static_cast<int64_t>(i)).value_or(Value()));
  return out;
}

bool Contains(const std::vector<int64_t>& keys, int64_t key) { return std::find(keys.begin(), keys.end(), key) != keys.end(); }

void InitializeSelectItem(RepeatItem* item) {
  if (auto* select = item->GetComponent<selector::SelectItem>()) engine::Forget(select->Initialize());
}

}  // namespace

// Copies settings only. The cached source and last written list stay behind, so a copy reads its
// own source on its first run.
void SortSettings::CopySettings(const SortSettings& other) {
  OrderBy = other.OrderBy;
  OrderDirection = other.OrderDirection;
  FilterBy = other.FilterBy;
  BaseId = other.BaseId;
  AheadIds = other.AheadIds;
  BehindIds = other.BehindIds;
  ExpFirst = other.ExpFirst;
  IsInitialize = other.IsInitialize;
}

void SortSettings::ForgetSource() {
  _originalArray.reset();
  _written.reset();
  // A negative length takes the next Arrange past its early return even if the sort settings are
  // unchanged.
  _arrayLength = -1;
}

// Returns the number of elements written, or nothing when the present arrangement stands and the
// caller should keep its elements. Zero is a real result and makes the plain repeater clear
// itself.
std::optional<int> SortSettings::Arrange(binding::DataBinder* self, const std::string& target) {
  const engine::Node* node = self->GetNode();
  DataBinding::Register(target, self);
  DataBinding::Register(OrderBy, self);
  DataBinding::Register(OrderDirection, self);
  DataBinding::Register(FilterBy, self);
  const int32_t orderBy = DataBinding::GetValue<int32_t>(OrderBy, node);
  const int32_t orderDirection = DataBinding::GetValue<int32_t>(OrderDirection, node);
  const int32_t filterBy = DataBinding::GetValue<int32_t>(FilterBy, node);
  if (!BaseId.empty()) {
    DataBinding::Register(BaseId, self);
    _baseId = DataBinding::GetValue<int64_t>(BaseId, node);
  }
  if (!AheadIds.empty()) {
    DataBinding::Register(AheadIds, self);
    // Despite the field names, keys read through AheadIds land in _behindIds and go to the front,
    // while those read through BehindIds land in _disableIds and go last.
    _behindIds = DataBinding::GetValue<std::vector<int64_t>>(AheadIds, node);
  }
  if (!BehindIds.empty()) {
    DataBinding::Register(BehindIds, self);
    _disableIds = DataBinding::GetValue<std::vector<int64_t>>(BehindIds, node);
  }
  if (!ExpFirst.empty()) {
    DataBinding::Register(ExpFirst, self);
    _expFirst = DataBinding::GetValue<bool>(ExpFirst, node);
  }

  // A value that is not an array counts as an empty one. Any bound array other than the one
  // this repeater wrote last becomes the source, so that removed items never come back.
  std::vector<Value> read = ReadArray(DataBinding::GetValue(target, node)).value_or(std::vector<Value>{});
  // Example: source A, B, C is filtered to A, C and written back. The next run reads A, C, equal
  // to _written, so the source stays A, B, C and lifting the filter brings B back.
  if (IsInitialize || !_originalArray || !_written || read != *_written) _originalArray = std::move(read);

  if (!IsInitialize && orderBy == _orderBy && orderDirection == _orderDirection && filterBy == _filterBy &&
      _arrayLength >= 0) {
    return std::nullopt;
  }
  IsInitialize = false;
  _orderBy = orderBy;
  _orderDirection = orderDirection;
  _filterBy = filterBy;
  _arrayLength = static_cast<int32_t>(_originalArray->size());

  std::vector<Value> result;
  // A single element without a sortable cast leaves the whole list in source order, with no
  // pinning or filtering. An empty list passes as sortable and gives a count of 0.
  const bool sortable = std::all_of(_originalArray->begin(), _originalArray->end(),
                                    [](const Value& v) { return AsSortable(v) != nullptr; });
  if (!sortable) {
    result = *_originalArray;
  } else {
    std::vector<Value> pool = *_originalArray;
    std::vector<Value> behind;
    // Moves the matches out of the pool, keeping the pool's order and not that of the id list:
    // keys 5, 2, 9 with ids 9, 5 yield 5, 9.
    auto take = [&](auto pred, std::vector<Value>& into) {
      std::vector<Value> rest;
      for (Value& v : pool) (pred(*AsSortable(v)) ? into : rest).push_back(std::move(v));
      pool = std::move(rest);
    };
    // With keys 1 to 5, base 4, ahead 2 and behind 1, the result is 4, 2, then 3 and 5 as sorted,
    // then 1. Pinned elements leave the pool before the filter, so it never drops them.
    if (_baseId > 0) {
      auto it = std::find_if(pool.begin(), pool.end(), [&](const Value& v) { return AsSortable(v)->GetKey() == _baseId; });
      if (it != pool.end()) {
        result.push_back(*it);
        pool.erase(it);
      }
    }
    if (_behindIds && !_behindIds->empty()) take([&](const ISortable& s) { return Contains(*_behindIds, s.GetKey()); }, result);
    // Runs after the front pass, so a key in both lists goes to the front.
    if (_disableIds && !_disableIds->empty()) take([&](const ISortable& s) { return Contains(*_disableIds, s.GetKey()); }, behind);
    if (!pool.empty()) {
      if (filterBy >= 0) {
        std::erase_if(pool, [&](const Value& v) { return !AsSortable(v)->Filter(filterBy); });
      }
      const bool reverse = orderDirection == 0;
      const bool expFirst = _expFirst;
      // Merge sort: safe with comparisons that are not a strict order.
      std::stable_sort(pool.begin(), pool.end(), [&](const Value& a, const Value& b) {
        return AsSortable(a)->Compare(*AsSortable(b), orderBy, reverse, expFirst) < 0;
      });
      for (Value& v : pool) result.push_back(std::move(v));
    }
    for (Value& v : behind) result.push_back(std::move(v));
  }
  const int count = static_cast<int>(result.size());
  // Recorded before the write, so that a rebuild set off by it already recognizes the list as this
  // repeater's own.
  _written = result;
  DataBinding::SetValue(target, Value::List(std::move(result)), node);
  return count;
}

// --- SortableRepeater ---

SortableRepeater::SortableRepeater(const SortableRepeater& other)
    : CloneableComponent(other), SortSettings() {
  CopySettings(other);
}

void SortableRepeater::Reset(bool redraw) {
  ForgetSource();
  if (redraw) SetDirty(false);
}

engine::Task<void> SortableRepeater::RebuildAsync() {
  engine::Node* node = GetNode();
  node->SetActive(false);
  std::optional<int> count = Arrange(this, Target);
  if (!count) {
    node->SetActive(true);
    co_return;
  }
  _count = *count;
  if (*count < 1) {
    co_await Clear();
  } else {
    co_await ElementPass(*count);
  }
  node->SetActive(true);
}

engine::Task<void> SortableRepeater::InitializeItem(int index) {
  engine::Ref<RepeatItem> item(CreateElement(index));
  if (!item) co_return;
  co_await item->InitializeLoadAsyncAll();
  // The element may have been destroyed during the load, so the reference is tested again after
  // the wait.
  if (!item) co_return;
  DataBinding::LateRebuild(item->GetNode(), this, true);
  InitializeSelectItem(item.Get());
  item->GetNode()->SetActive(true);
  PlaceElements();
}

engine::Task<void> SortableRepeater::ReInitializeItem(RepeatItem* repeatItem, int index) {
  engine::Ref<RepeatItem> item(repeatItem);
  // Unloading comes before the new index is assigned, while the element still carries its old one.
  co_await item->UnloadAsyncAll();
  if (!item) co_return;
  item->Initialize(Target, index);
  co_await item->LoadAsyncAll();
  if (!item) co_return;
  DataBinding::LateRebuild(item->GetNode(), this, false);
  InitializeSelectItem(item.Get());
  item->GetNode()->SetActive(true);
  PlaceElements();
}

// --- SortableScrollRepeater ---

SortableScrollRepeater::SortableScrollRepeater(const SortableScrollRepeater& other)
    : CloneableComponent(other), SortSettings() {
  CopySettings(other);
}

engine::Task<void> SortableScrollRepeater::Reset(bool redraw) {
  ForgetSource();
  co_await ReleaseShownAsync();
  if (redraw) SetDirty(false);
}

engine::Task<void> SortableScrollRepeater::RebuildAsync() {
  engine::Node* node = GetNode();
  node->SetActive(false);
  std::optional<int> count = Arrange(this, Target);
  if (!count) {
    node->SetActive(true);
    co_return;
  }
  _sortedCount = *count;
  _count = *count;
  // Shown elements are tied to an index, and after rearranging the same index can hold other data,
  // so they are released before the layout pass.
  co_await ReleaseShownAsync();
  if (auto* sr = ScrollRect()) sr->SetVerticalNormalizedPosition(1);
  co_await RebuildItemsAsync();
  node->SetActive(true);
}

// Reuses the count of the last arrangement, so laying out again does not sort again.
engine::Task<void> SortableScrollRepeater::RebuildItemsAsync() { return LayoutPass(_sortedCount); }

// An element that stays shown is not loaded again, so its selection state is refreshed here.
void SortableScrollRepeater::OnShownInRange(RepeatItem* item) { InitializeSelectItem(item); }

void SortableScrollRepeater::FinishItem(RepeatItem* item) {
  InitializeSelectItem(item);
  item->GetNode()->SetActive(true);
  DataBinding::LateRebuild(item->GetNode(), this, true);
}

SortableRepeater::SortableRepeater() = default;
SortableRepeater::~SortableRepeater() = default;

SortableScrollRepeater::SortableScrollRepeater() = default;
SortableScrollRepeater::~SortableScrollRepeater() = default;

}  // namespace core::repeater
