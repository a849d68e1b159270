// Repeaters that arrange their bound array by sort, filter, a first item and items put ahead
// or behind, chosen through bound values, and write the arrangement back to their target.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "binding/repeater.h"
#include "binding/scroll_repeater.h"
#include "engine/reflect/reflect.h"
#include "messages/i_sortable.h"

namespace core::repeater {

namespace detail {
using SortableCast = ISortable* (*)(void*);
void AddSortable(const engine::reflect::TypeInfo* type, SortableCast cast);
}  // namespace detail

// Lets the repeaters see objects of the registered type T (and types deriving from it in the
// member tables) as ISortable.
template <class T>
void RegisterSortable() {
  static_assert(std::is_base_of_v<ISortable, T>);
  detail::AddSortable(engine::reflect::TypeOf<T>(),
                      [](void* p) -> ISortable* { return static_cast<ISortable*>(static_cast<T*>(p)); });
}

// The object as ISortable, or null.
ISortable* AsSortable(const engine::reflect::Value& v);

// Settings and state shared by both sortable repeaters.
struct SortSettings {
  std::string OrderBy;
  std::string OrderDirection;
  std::string FilterBy;
  std::string BaseId;
  std::string AheadIds;
  std::string BehindIds;
  std::string ExpFirst;
  bool IsInitialize = false;

 protected:
  // Copies the public settings, not the state.
  void CopySettings(const SortSettings& other);
  // Steps 2 to 9: nullopt when nothing is to be re-arranged, else the count to show.
  std::optional<int> Arrange(binding::DataBinder* self, const std::string& target);
  void ForgetSource();

  std::optional<std::vector<engine::reflect::Value>> _originalArray;
  // What the last arrangement wrote to the target, to tell it from a newly bound array.
  std::optional<std::vector<engine::reflect::Value>> _written;
  int32_t _orderBy = -999;
  int32_t _orderDirection = -999;
  int32_t _filterBy = -999;
  int32_t _arrayLength = -1;
  int64_t _baseId = -1;
  std::optional<std::vector<int64_t>> _behindIds;   // keys read from AheadIds
  std::optional<std::vector<int64_t>> _disableIds;  // keys read from BehindIds
  bool _expFirst = false;
};

class SortableRepeater : public engine::CloneableComponent<SortableRepeater, Repeater>, public SortSettings {
 public:
  static constexpr int kExecutionOrder = -900;
  SortableRepeater();
  SortableRepeater(const SortableRepeater& other);
  ~SortableRepeater() override;

  engine::Task<void> RebuildAsync() override;
  void Reset(bool redraw);

 protected:
  engine::Task<void> InitializeItem(int index) override;
  engine::Task<void> ReInitializeItem(RepeatItem* repeatItem, int index) override;
};

class SortableScrollRepeater : public engine::CloneableComponent<SortableScrollRepeater, ScrollRepeater>,
                               public SortSettings {
 public:
  static constexpr int kExecutionOrder = -900;
  SortableScrollRepeater();
  SortableScrollRepeater(const SortableScrollRepeater& other);
  ~SortableScrollRepeater() override;

  engine::Task<void> RebuildAsync() override;
  engine::Task<void> RebuildItemsAsync() override;
  engine::Task<void> Reset(bool redraw);

 protected:
  void FinishItem(RepeatItem* item) override;
  void OnShownInRange(RepeatItem* item) override;

 private:
  int32_t _sortedCount = 0;
};

}  // namespace core::repeater
