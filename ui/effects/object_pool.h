// A pool of reusable objects on a stack, and a static pool of lists built on it. `Tag` gives a
// user its own static list pool.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/debug.h"

namespace kavro::effects {

template <class T>
class ObjectPool {
 public:
  explicit ObjectPool(std::function<void(T&)> onGet = nullptr, std::function<void(T&)> onRelease = nullptr)
      : _onGet(std::move(onGet)), _onRelease(std::move(onRelease)) {}

  int CountAll() const { return _countAll; }
  int CountActive() const { return _countAll - CountInactive(); }
  int CountInactive() const { return static_cast<int>(_stack.size()); }

  std::shared_ptr<T> Get() {
    std::shared_ptr<T> element;
    if (_stack.empty()) {
      element = std::make_shared<T>();
      ++_countAll;
    } else {
      element = std::move(_stack.back());
      _stack.pop_back();
    }
    if (_onGet) _onGet(*element);
    return element;
  }

  // Only a release of the element on top of the stack is recognised as a double release: it is
  // reported and not pushed again.
  void Release(std::shared_ptr<T> element) {
    if (!element) return;
    if (!_stack.empty() && _stack.back() == element) {
      core::Debug::LogError("Internal error. Trying to destroy object that is already released to pool.");
      return;
    }
    if (_onRelease) _onRelease(*element);
    _stack.push_back(std::move(element));
  }

 private:
  std::function<void(T&)> _onGet;
  std::function<void(T&)> _onRelease;
  std::vector<std::shared_ptr<T>> _stack;
  int _countAll = 0;
};

template <class T, class Tag>
class ListPool {
 public:
  static std::shared_ptr<std::vector<T>> Get() { return Pool().Get(); }
  static void Release(std::shared_ptr<std::vector<T>> list) { Pool().Release(std::move(list)); }
  static ObjectPool<std::vector<T>>& Pool() {
    static ObjectPool<std::vector<T>> pool(nullptr, [](std::vector<T>& l) { l.clear(); });
    return pool;
  }
};

}  // namespace kavro::effects
