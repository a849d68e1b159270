// An array addressed by any int32 index in which only written entries take room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

namespace adv {

template <typename T>
class SparseArray {
 public:
  using Store = std::map<int32_t, T>;

  SparseArray() = default;

  // The stored value, or T's default when the index was never written. Never stores.
  T Get(int32_t index) const {
    auto it = _store.find(index);
    return it == _store.end() ? T{} : it->second;
  }
  T operator[](int32_t index) const { return Get(index); }

  void Set(int32_t index, T value) { _store.insert_or_assign(index, std::move(value)); }

  // A new array with a copy of the map (values are copied as T copies, no deeper).
  SparseArray Clone() const { return *this; }

  // The written entries, for serialisation.
  const Store& Entries() const { return _store; }
  Store& MutableEntries() { return _store; }
  size_t Count() const { return _store.size(); }

  bool operator==(const SparseArray&) const = default;

 private:
  Store _store;
};

}  // namespace adv
