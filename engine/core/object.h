#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
// Shared between an object and its handles; cleared when the object is destroyed.
struct Anchor {
  explicit Anchor(Object* object) : target(object) {}
  Anchor(const Anchor&) = delete;
  Anchor& operator=(const Anchor&) = delete;
  ~Anchor();

  Object* target = nullptr;
  int pins = 0;                     // live coroutines of the object (engine/task/owner.h)
  std::unique_ptr<Object> retired;  // a destroyed object's storage, kept while pinned
};

// Where handles are made while a check collects them (debug builds): the check over every
// component type finds the handle fields of a fresh component this way, declared or not.
struct RefSlot {
  void* at;
  bool (*point)(void* at, Object* target);  // false when the target's type does not fit
};
class RefSlotCapture {
 public:
  RefSlotCapture();
  ~RefSlotCapture();
  RefSlotCapture(const RefSlotCapture&) = delete;
  RefSlotCapture& operator=(const RefSlotCapture&) = delete;
  std::vector<RefSlot> Take();
  static void Note(const RefSlot& slot);
  static bool Active();

 private:
  RefSlotCapture* _previous;
  std::vector<RefSlot> _slots;
};

}  // namespace detail

// Raised when a destroyed object is reached through a handle.
class DestroyedObjectError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Base of nodes, components and scenes: a name, a unique instance id and a destroyed state.
// Objects are owned by the world; code keeps raw pointers for the moment or Ref<T> across frames.
class Object {
 public:
  Object();
  // A copy gets a new identity and keeps the name.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& Name() const { return _name; }
  virtual void SetName(std::string name) { _name = std::move(name); }
  std::int64_t InstanceId() const { return _id; }

  // True once Destroy was called; the object lives on until the frame's cleanup.
  bool IsDestroyPending() const { return _destroyPending; }
  // True once the object is destroyed. Only a coroutine of the object itself still sees it
  // then (its storage is kept while the coroutine lives, engine/task/owner.h).
  bool IsDestroyed() const { return _anchor->target == nullptr; }

  // Destroys a node (with its subtree) or a component at the end of the frame.
  static void Destroy(Object* object);
  // Destroys at once, running the disable and destroy callbacks.
  static void DestroyImmediate(Object* object);

  const std::shared_ptr<detail::Anchor>& Anchor() const { return _anchor; }

 private:
  friend class WorldState;

  std::string _name;
  std::int64_t _id;
  bool _destroyPending = false;
  std::shared_ptr<detail::Anchor> _anchor;
};

// A handle that tells when its object has been destroyed.
template <class T>
class Ref {
 public:
  Ref() { NoteSlot(); }
  Ref(std::nullptr_t) { NoteSlot(); }
  Ref(T* object) : _ptr(object), _anchor(object ? object->Anchor() : nullptr) { NoteSlot(); }
  Ref(const Ref&) = default;
  Ref(Ref&&) = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(Ref&&) = default;
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : _ptr(other.Get()), _anchor(other.IsAlive() ? other.Get()->Anchor() : nullptr) {}

  bool IsAlive() const { return _anchor && _anchor->target; }
  explicit operator bool() const { return IsAlive(); }
  // The object, or null once destroyed.
  T* Get() const { return IsAlive() ? _ptr : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }
  void Reset() {
    _ptr = nullptr;
    _anchor.reset();
  }

  // Handles compare by identity; a dead handle equals null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a.IsAlive(); }

 private:
  void NoteSlot() {
#ifndef NDEBUG
    if constexpr (requires { sizeof(T); }) {
      if (detail::RefSlotCapture::Active()) detail::RefSlotCapture::Note({this, &PointAt});
    }
#endif
  }
  static bool PointAt(void* at, Object* target) {
    T* typed = dynamic_cast<T*>(target);
    if (!typed) return false;
    Ref& self = *static_cast<Ref*>(at);
    self._ptr = typed;
    self._anchor = typed->Anchor();
    return true;
  }
  T& Checked() const {
    if (!IsAlive()) throw DestroyedObjectError("the object has been destroyed");
    return *_ptr;
  }

  T* _ptr = nullptr;
  std::shared_ptr<detail::Anchor> _anchor;
};

}  // namespace engine
