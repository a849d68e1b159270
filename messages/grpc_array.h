// Keyed lists: list messages whose rows are found by key.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace kavro::messages {

// A row that can be found by key.
template <class TKey>
class IGrpcArrayKey {
 public:
  virtual ~IGrpcArrayKey() = default;
  virtual TKey GetKey() const = 0;
};

// Base of a keyed list message. Holds no state: the rows are the message's own items.
template <class T, class TKey>
class GrpcArray {
 public:
  virtual ~GrpcArray() = default;

  // The first row whose key equals key, or null. Walks the rows from the front on every call.
  std::shared_ptr<T> operator[](TKey key) const {
    for (const auto& row : GetItems())
      if (row && row->GetKey() == key) return row;
    return nullptr;
  }
  int32_t Count() const { return static_cast<int32_t>(GetItems().size()); }

  typename std::vector<std::shared_ptr<T>>::const_iterator begin() const { return GetItems().begin(); }
  typename std::vector<std::shared_ptr<T>>::const_iterator end() const { return GetItems().end(); }

 protected:
  GrpcArray() = default;
  GrpcArray(const GrpcArray&) = default;
  GrpcArray& operator=(const GrpcArray&) = default;
  virtual const std::vector<std::shared_ptr<T>>& GetItems() const = 0;
};

}  // namespace kavro::messages
