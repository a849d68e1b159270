// Keyed lists: list messages whose rows are found by key.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kavro::messages {

// A row that can be found by key.
template <class TKey>
class IGrpcArrayKey {
 public:
  virtual ~IGrpcArrayKey() = default;
  virtual TKey GetKey() const = 0;
};

// Base of a keyed list message. The rows are the message's own items. The indexer answers as a
// walk from the front does (the first row with the key, or null); long lists keep an index of
// first positions, dropped whenever the rows are handed out for change (the list's non-const
// Items()) and checked against the rows on every use, so a change is seen at the next lookup.
// The index is never copied with the message. Main thread only.
template <class T, class TKey>
class GrpcArray {
 public:
  virtual ~GrpcArray() = default;

  std::shared_ptr<T> operator[](TKey key) const {
    const auto& items = GetItems();
    if (items.size() < kIndexFrom) return Walk(items, key);
    if (!_index.valid || _index.data != items.data() || _index.size != items.size()) Rebuild(items);
    auto it = _index.first.find(key);
    if (it == _index.first.end()) return nullptr;
    const auto& row = items[it->second];
    if (row && row->GetKey() == key) return row;
    // A row changed in place: index again.
    Rebuild(items);
    return Walk(items, key);
  }
  int32_t Count() const { return static_cast<int32_t>(GetItems().size()); }

  typename std::vector<std::shared_ptr<T>>::const_iterator begin() const { return GetItems().begin(); }
  typename std::vector<std::shared_ptr<T>>::const_iterator end() const { return GetItems().end(); }

 protected:
  GrpcArray() = default;
  GrpcArray(const GrpcArray&) {}
  GrpcArray& operator=(const GrpcArray&) {
    TouchItems();
    return *this;
  }
  virtual const std::vector<std::shared_ptr<T>>& GetItems() const = 0;
  // The rows may change: the next lookup indexes them again.
  void TouchItems() { _index.valid = false; }

 private:
  // Shorter lists are walked.
  static constexpr size_t kIndexFrom = 16;

  static std::shared_ptr<T> Walk(const std::vector<std::shared_ptr<T>>& items, TKey key) {
    for (const auto& row : items)
      if (row && row->GetKey() == key) return row;
    return nullptr;
  }
  void Rebuild(const std::vector<std::shared_ptr<T>>& items) const {
    _index.first.clear();
    _index.first.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]) _index.first.emplace(items[i]->GetKey(), i);  // keeps the first position
    _index.data = items.data();
    _index.size = items.size();
    _index.valid = true;
  }

  struct Index {
    bool valid = false;
    const void* data = nullptr;
    size_t size = 0;
    std::unordered_map<TKey, size_t> first;
  };
  mutable Index _index;
};

}  // namespace kavro::messages
