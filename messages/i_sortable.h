// Items that sortable lists order and filter by their own keys and masks.
#pragma once

#include <cstdint>

namespace core::repeater {

class ISortable {
 public:
  virtual ~ISortable() = default;
  virtual int64_t GetKey() const = 0;
  virtual int64_t SortOrder(int32_t key) const = 0;
  // Sign only; `reverse` inverts the order.
  virtual int32_t Compare(const ISortable& sortable, int32_t key, bool reverse, bool expFirst) const = 0;
  virtual bool Filter(int32_t key) const = 0;
};

// The sort rules of a message class T whose rules are written in a library above the message
// layer. The class's vtable lives in the message library, which must not call up into that
// library, so its ISortable members call these entries, which the rules' own source file
// installs when it is linked (at static initialisation). Until then an item sorts as 0, equals
// every other and passes every filter.
template <class T>
struct SortableRules {
  int64_t (*sortOrder)(const T& self, int32_t key) = nullptr;
  int32_t (*compare)(const T& self, const ISortable& other, int32_t key, bool reverse, bool expFirst) = nullptr;
  bool (*filter)(const T& self, int32_t key) = nullptr;

  static SortableRules& Of() {
    static SortableRules rules;
    return rules;
  }
  static int64_t SortOrder(const T& self, int32_t key) { return Of().sortOrder ? Of().sortOrder(self, key) : 0; }
  static int32_t Compare(const T& self, const ISortable& other, int32_t key, bool reverse, bool expFirst) {
    return Of().compare ? Of().compare(self, other, key, reverse, expFirst) : 0;
  }
  static bool Filter(const T& self, int32_t key) { return Of().filter ? Of().filter(self, key) : true; }
  // For the rules' source file: `static const bool installed = SortableRules<T>::Install(...)`.
  static bool Install(decltype(sortOrder) s, decltype(compare) c, decltype(filter) f) {
    Of() = SortableRules{s, c, f};
    return true;
  }
};

}  // namespace core::repeater
