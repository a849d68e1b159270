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

// First positions of rows by key, for a list of rows found as a walk from the front finds them
// (the first row with the key, or null). Short lists are walked; a longer one is indexed, and the
// index is checked against the rows on every use (their place, their count and the found row's
// key), so rows added, removed or changed in place are seen at the next lookup. A holder whose
// rows can be replaced by others at the same place drops it (Drop). Main thread only.
template <class TKey>
class FirstRowIndex {
 public:
  template <class Row, class KeyOf>
  std::shared_ptr<Row> Find(const std::vector<std::shared_ptr<Row>>& items, TKey key, KeyOf keyOf) const {
    if (items.size() < kIndexFrom) return Walk(items, key, keyOf);
    if (!_valid || _data != items.data() || _size != items.size()) Rebuild(items, keyOf);
    auto it = _first.find(key);
    if (it == _first.end()) return nullptr;
    const auto& row = items[it->second];
    if (row && keyOf(*row) == key) return row;
    // A row changed in place: index again.
    Rebuild(items, keyOf);
    return Walk(items, key, keyOf);
  }
  void Drop() { _valid = false; }

 private:
  // Shorter lists are walked.
  static constexpr size_t kIndexFrom = 16;

  template <class Row, class KeyOf>
  static std::shared_ptr<Row> Walk(const std::vector<std::shared_ptr<Row>>& items, TKey key, KeyOf keyOf) {
    for (const auto& row : items)
      if (row && keyOf(*row) == key) return row;
    return nullptr;
  }
  template <class Row, class KeyOf>
  void Rebuild(const std::vector<std::shared_ptr<Row>>& items, KeyOf keyOf) const {
    _first.clear();
    _first.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i]) _first.emplace(keyOf(*items[i]), i);  // keeps the first position
    _data = items.data();
    _size = items.size();
    _valid = true;
  }

  mutable bool _valid = false;
  mutable const void* _data = nullptr;
  mutable size_t _size = 0;
  mutable std::unordered_map<TKey, size_t> _first;
};

// Base of a keyed list message. The rows are the message's own items, found by key through a
// FirstRowIndex that is dropped whenever the rows are handed out for change (the list's non-const
// Items()) and never copied with the message. Main thread only.
template <class T, class TKey>
class GrpcArray {
 public:
  virtual ~GrpcArray() = default;

  std::shared_ptr<T> operator[](TKey key) const {
    return _index.Find(GetItems(), key, [](const T& row) { return row.GetKey(); });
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
  void TouchItems() { _index.Drop(); }

 private:
  FirstRowIndex<TKey> _index;
};

}  // namespace kavro::messages
