#pragma once

// The owner rule of member coroutines.
//
// A member coroutine (a Task-returning member function) of a type that offers
// `PinForCoroutine()` (every engine::Component does) belongs to its object: when the object is
// destroyed meanwhile, the coroutine ends at its next wait, done by the task runtime, and no code
// tests for that by hand. The object is destroyed as usual (disable and destroy callbacks, handles
// to it read as destroyed, it leaves its node and the frame passes), and:
//   - the coroutine's next co_await, once it resumes (or at once when the object is already
//     gone when it starts), does not return, whatever the wait's own outcome: the frame unwinds
//     from there as an exception would (scope cleanups and destructors of locals run; a
//     catch (...) around the wait sees it and must rethrow it), and its task completes as if the
//     body had returned a default-made value (canceled when the result type has no default), so
//     whoever awaits it goes on;
//   - a step that must still run after the object is gone (giving back what the wait loaded)
//     awaits through EvenIfOwnerGone(...) (engine/task/task.h), which returns or throws the
//     wait's own outcome, and tests IsDestroyed() itself;
//   - a call that may destroy the object right away (a command that changes the scene) is no
//     wait: the code after it tests IsDestroyed();
//   - the object's storage stays until the last of its coroutines has ended or been freed, so
//     what runs while the frame unwinds touches valid storage.
// A free coroutine whose first parameter is a reference to such an object belongs to it the same
// way. Lambdas (their first parameter is the closure) and coroutines of other types own nothing
// and go on as written.

#include <concepts>
#include <memory>
#include <utility>

namespace engine::detail {

// Keeps an object's storage while a coroutine of it lives, and tells whether the object has
// been destroyed; released on destruction.
class OwnerPin {
 public:
  struct Ops {
    void (*release)(void* anchor) noexcept;
    bool (*gone)(const void* anchor) noexcept;
  };
  OwnerPin() = default;
  OwnerPin(std::shared_ptr<void> anchor, const Ops* ops) : _anchor(std::move(anchor)), _ops(ops) {}
  OwnerPin(OwnerPin&& other) noexcept : _anchor(std::move(other._anchor)), _ops(std::exchange(other._ops, nullptr)) {}
  OwnerPin& operator=(OwnerPin&&) = delete;
  OwnerPin(const OwnerPin&) = delete;
  ~OwnerPin() {
    if (_ops) _ops->release(_anchor.get());
  }

  // True once the pinned object is destroyed; false without one.
  bool OwnerGone() const noexcept { return _ops && _ops->gone(_anchor.get()); }

 private:
  std::shared_ptr<void> _anchor;
  const Ops* _ops = nullptr;
};

// Thrown at a member coroutine's wait once its owner is gone; its own promise ends the task.
// Not a std::exception, so that only a catch (...) sees it.
struct OwnerGoneSignal {};

template <class T>
concept PinnedOwner = requires(T& owner) {
  { owner.PinForCoroutine() } -> std::same_as<OwnerPin>;
};

}  // namespace engine::detail
