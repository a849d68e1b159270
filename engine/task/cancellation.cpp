#include "engine/task/cancellation.h"

namespace engine {
namespace detail {

struct CancellationCallback {
  std::function<void()> fn;
  bool active = true;
};

struct CancellationState {
  std::atomic<bool> canceled{false};
  std::vector<std::shared_ptr<CancellationCallback>> callbacks;
};

}  // namespace detail

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Unregister();
    _callback = std::move(other._callback);
  }
  return *this;
}

void CancellationRegistration::Unregister() {
  // The source drops inactive callbacks lazily; marking is enough to keep this one from running.
  if (_callback) {
    _callback->active = false;
    _callback->fn = nullptr;
    _callback.reset();
  }
}

bool CancellationToken::IsCancellationRequested() const { return _state && _state->canceled.load(); }

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!_state) return {};
  if (_state->canceled.load()) {
    callback();
    return {};
  }
  auto& list = _state->callbacks;
  // Keep the list from growing with callbacks that were unregistered.
  if (list.size() >= 16 && list.size() == list.capacity()) {
    std::erase_if(list, [](const auto& c) { return !c->active; });
  }
  auto cb = std::make_shared<detail::CancellationCallback>();
  cb->fn = std::move(callback);
  list.push_back(cb);
  return CancellationRegistration(std::move(cb));
}

CancellationTokenSource::CancellationTokenSource() : _state(std::make_shared<detail::CancellationState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const { return _state->canceled.load(); }

void CancellationTokenSource::Cancel() {
  if (_state->canceled.exchange(true)) return;
  auto callbacks = std::move(_state->callbacks);
  _state->callbacks.clear();
  for (const auto& cb : callbacks) {
    // A callback may unregister (or destroy the owner of) a later one.
    if (!cb->active) continue;
    cb->active = false;
    auto fn = std::move(cb->fn);
    fn();
  }
}

}  // namespace engine
