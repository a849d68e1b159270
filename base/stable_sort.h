// Sorting helpers with explicit stability.
//
// std::stable_sort keeps the order of equal elements; std::sort does not. Code that relies on
// the order of equal keys (an order-by and then-by chain) uses these helpers.
#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace base {

// Stable ascending sort by key(element), compared with `less`.
template <typename It, typename Key, typename Less = std::less<>>
void StableSortBy(It first, It last, Key key, Less less = {}) {
  std::stable_sort(first, last, [&](const auto& a, const auto& b) { return less(key(a), key(b)); });
}

// Stable descending sort by key(element): equal keys keep their order.
template <typename It, typename Key>
void StableSortByDescending(It first, It last, Key key) {
  std::stable_sort(first, last, [&](const auto& a, const auto& b) { return key(b) < key(a); });
}

// Whole-container forms.
template <typename Container, typename Key, typename Less = std::less<>>
void StableSortBy(Container& c, Key key, Less less = {}) {
  StableSortBy(std::begin(c), std::end(c), key, less);
}
template <typename Container, typename Key>
void StableSortByDescending(Container& c, Key key) {
  StableSortByDescending(std::begin(c), std::end(c), key);
}

// Stable sort of `items` by `less`, linear for input that is nearly in order: insertion while few
// moves are needed, else a merge sort. Either gives the one stable order.
template <class T, class Less>
void StableSortNearlySorted(std::vector<T>& items, Less less) {
  const size_t n = items.size();
  size_t budget = 4 * n + 16;
  for (size_t i = 1; i < n; ++i) {
    if (!less(items[i], items[i - 1])) continue;
    T item = std::move(items[i]);
    size_t j = i;
    for (; j > 0 && less(item, items[j - 1]) && budget > 0; --j, --budget) items[j] = std::move(items[j - 1]);
    items[j] = std::move(item);
    if (budget == 0) {
      std::stable_sort(items.begin(), items.end(), less);
      return;
    }
  }
}

}  // namespace base
