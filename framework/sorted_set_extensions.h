// Removal from a sorted set that places every kept element again by the set's comparer.
#pragma once

#include <set>
#include <vector>

namespace core {

class SortedSetExtensions {
 public:
  template <class T, class Compare, class Alloc, class Pred>
  static void RemoveWithClear(std::set<T, Compare, Alloc>& data, Pred predicate) {
    std::vector<T> kept;
    for (const T& item : data) {
      if (!predicate(item)) kept.push_back(item);
    }
    data.clear();
    for (T& item : kept) data.insert(std::move(item));
  }
};

}  // namespace core
