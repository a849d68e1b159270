// A list of listeners for a UI value change. Copies start empty, so that an instantiated
// component does not call the listeners of its template.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  // Returns an id for RemoveListener.
  int AddListener(std::function<void(Args...)> listener) {
    _listeners.emplace_back(++_lastId, std::move(listener));
    return _lastId;
  }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { _listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(_listeners.size()); }

  // A call that runs the listeners registered now, whatever is added or removed later.
  std::function<void(Args...)> Snapshot() const {
    return [listeners = _listeners](Args... args) {
      for (const auto& l : listeners) l.second(args...);
    };
  }

  // Listeners added while invoking run from the next call.
  void Invoke(Args... args) const {
    auto listeners = _listeners;
    for (const auto& l : listeners) l.second(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(Args...)>>> _listeners;
  int _lastId = 0;
};

}  // namespace engine::ui
