#pragma once

// The owner rule of member coroutines.
//
// A coroutine never touches the freed storage of the component it belongs to, and no code
// guards against that by hand. A member coroutine (a Task-returning member function) of a type
// that offers `PinForCoroutine()` (every engine::Component does) pins its object for as long
// as its frame lives: the promise sees the object the coroutine was called on. When such a
// component is destroyed meanwhile, it is destroyed as usual (disable and destroy callbacks,
// handles to it read as destroyed, it leaves its node and the frame passes), but its storage
// stays until the last of its coroutines has ended or been freed. So:
//   - steps written to go on after the object is destroyed (a release, a cleanup, a catch
//     block, scope cleanups of a frame freed by a loop reset) run against valid storage;
//   - steps that stop once the object is gone test it (`IsDestroyed()`), as the feature says;
//   - a task of a destroyed component goes on and completes for whoever awaits it.
// A free coroutine whose first parameter is a reference to such an object pins it the same way.

#include <concepts>
#include <memory>
#include <utility>

namespace engine::detail {

// Keeps an object's storage while a coroutine of it lives; released on destruction.
class OwnerPin {
 public:
  using Release = void (*)(void* anchor) noexcept;
  OwnerPin() = default;
  OwnerPin(std::shared_ptr<void> anchor, Release release) : _anchor(std::move(anchor)), _release(release) {}
  OwnerPin(OwnerPin&& other) noexcept
      : _anchor(std::move(other._anchor)), _release(std::exchange(other._release, nullptr)) {}
  OwnerPin& operator=(OwnerPin&&) = delete;
  OwnerPin(const OwnerPin&) = delete;
  ~OwnerPin() {
    if (_release) _release(_anchor.get());
  }

 private:
  std::shared_ptr<void> _anchor;
  Release _release = nullptr;
};

template <class T>
concept PinnedOwner = requires(T& owner) {
  { owner.PinForCoroutine() } -> std::same_as<OwnerPin>;
};

}  // namespace engine::detail
