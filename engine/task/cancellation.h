#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

// Thrown by a cancelled wait or task.
class OperationCanceledException : public std::runtime_error {
 public:
  OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

namespace detail {
struct CancellationState;
struct CancellationCallback;
}  // namespace detail

// Removes its callback from the token on destruction; movable.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&&) noexcept = default;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  ~CancellationRegistration() { Unregister(); }

  void Unregister();

 private:
  friend class CancellationToken;
  explicit CancellationRegistration(std::shared_ptr<detail::CancellationCallback> callback)
      : _callback(std::move(callback)) {}
  std::shared_ptr<detail::CancellationCallback> _callback;
};

// A view of a CancellationTokenSource. A default token never cancels. Registration and
// cancellation are main-thread operations; IsCancellationRequested may be read anywhere.
class CancellationToken {
 public:
  CancellationToken() = default;
  static CancellationToken None() { return {}; }

  bool CanBeCanceled() const { return _state != nullptr; }
  bool IsCancellationRequested() const;
  // Throws OperationCanceledException once cancellation was requested.
  void ThrowIfCancellationRequested() const;
  // Runs `callback` when the source is cancelled (at once when it already is). Callbacks run
  // in registration order inside Cancel().
  [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

 private:
  friend class CancellationTokenSource;
  explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : _state(std::move(state)) {}
  std::shared_ptr<detail::CancellationState> _state;
};

class CancellationTokenSource {
 public:
  CancellationTokenSource();
  CancellationToken Token() const { return CancellationToken(_state); }
  bool IsCancellationRequested() const;
  // Idempotent; the first call runs the registered callbacks.
  void Cancel();

 private:
  std::shared_ptr<detail::CancellationState> _state;
};

}  // namespace engine
