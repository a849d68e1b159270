// A hash map that iterates in insertion order (like the runtime's dictionary without removals
// and like message maps on the wire).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace base {

// Entries live in a list (stable iterators, insertion order); a hash index maps each key to
// its entry. Assigning an existing key keeps its position; erase is O(1).
template <typename K, typename V, typename Hash = std::hash<K>, typename Eq = std::equal_to<K>>
class OrderedMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<const K, V>;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> init) {
    for (const auto& e : init) insert_or_assign(e.first, e.second);
  }
  OrderedMap(const OrderedMap& o) { for (const auto& e : o) insert_or_assign(e.first, e.second); }
  OrderedMap& operator=(const OrderedMap& o) {
    if (this != &o) {
      clear();
      for (const auto& e : o) insert_or_assign(e.first, e.second);
    }
    return *this;
  }
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear() {
    _index.clear();
    _entries.clear();
  }
  void reserve(size_t n) { _index.reserve(n); }

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

  iterator find(const K& key) {
    auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : it->second;
  }
  const_iterator find(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : const_iterator(it->second);
  }
  bool contains(const K& key) const { return _index.count(key) != 0; }
  // Pointer to the value, or nullptr when absent.
  V* get(const K& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
  }
  const V* get(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
  }
  // Throws std::out_of_range when absent.
  V& at(const K& key) {
    V* v = get(key);
    if (!v) throw std::out_of_range("OrderedMap::at: key not found");
    return *v;
  }
  const V& at(const K& key) const {
    const V* v = get(key);
    if (!v) throw std::out_of_range("OrderedMap::at: key not found");
    return *v;
  }
  // Inserts a default value at the end when absent.
  V& operator[](const K& key) { return try_emplace(key).first->second; }

  // Inserts when absent; returns the entry and whether it was inserted.
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
    auto it = _index.find(key);
    if (it != _index.end()) return {it->second, false};
    _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    auto last = std::prev(_entries.end());
    _index.emplace(key, last);
    return {last, true};
  }
  std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
  // Assigns in place when present (position kept), appends otherwise.
  template <typename M>
  std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
    auto r = try_emplace(key, std::forward<M>(value));
    if (!r.second) r.first->second = std::forward<M>(value);
    return r;
  }
  // Removes the key; returns whether it was present.
  bool erase(const K& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    _entries.erase(it->second);
    _index.erase(it);
    return true;
  }
  iterator erase(const_iterator pos) {
    _index.erase(pos->first);
    return _entries.erase(pos);
  }

  // Same keys with equal values, order ignored.
  bool EqualsIgnoringOrder(const OrderedMap& o) const {
    if (size() != o.size()) return false;
    for (const auto& e : _entries) {
      const V* v = o.get(e.first);
      if (!v || !(*v == e.second)) return false;
    }
    return true;
  }
  // Same entries in the same order.
  bool EqualsInOrder(const OrderedMap& o) const {
    if (size() != o.size()) return false;
    auto a = _entries.begin();
    for (auto b = o._entries.begin(); b != o._entries.end(); ++a, ++b) {
      if (!Eq{}(a->first, b->first) || !(a->second == b->second)) return false;
    }
    return true;
  }
  // Map equality ignores order.
  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.EqualsIgnoringOrder(b); }

 private:
  std::list<value_type> _entries;
  std::unordered_map<K, iterator, Hash, Eq> _index;
};

}  // namespace base
