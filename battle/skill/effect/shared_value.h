#pragma once

#include <concepts>
#include <memory>
#include <ostream>
#include <utility>

#include "base/block_pool.h"

namespace kavro::battle_system {

// An immutable value that copies share: copying takes a reference, assigning replaces the value.
// Reads see a `const T&`; an empty one reads as `T{}`.
template <class T>
class SharedValue {
 public:
  SharedValue() = default;
  SharedValue(T value) : _value(std::allocate_shared<const T>(base::PoolAllocator<T>(), std::move(value))) {}
  SharedValue& operator=(T value) {
    _value = std::allocate_shared<const T>(base::PoolAllocator<T>(), std::move(value));
    return *this;
  }

  const T& get() const { return _value ? *_value : Empty(); }
  operator const T&() const { return get(); }
  const T* operator->() const { return &get(); }

  friend bool operator==(const SharedValue& a, const SharedValue& b) { return a.get() == b.get(); }
  template <class U>
    requires(!std::same_as<U, SharedValue>) && requires(const T& t, const U& u) { t == u; }
  friend bool operator==(const SharedValue& a, const U& b) {
    return a.get() == b;
  }
  friend std::ostream& operator<<(std::ostream& out, const SharedValue& v)
    requires requires(std::ostream& o, const T& t) { o << t; }
  {
    return out << v.get();
  }

 private:
  static const T& Empty() {
    static const T kEmpty{};
    return kEmpty;
  }
  std::shared_ptr<const T> _value;
};

}  // namespace kavro::battle_system
