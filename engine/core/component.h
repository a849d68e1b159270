#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/task/owner.h"

namespace engine {

class Node;

// Maps the objects of a template to their copies while a subtree is instantiated.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { _map[original] = copy; }
  // The copy of `original` when it belongs to the instantiated subtree, else `original`.
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    auto it = _map.find(original);
    return it == _map.end() ? original : static_cast<T*>(it->second);
  }
  template <class T>
  Ref<T> Remap(const Ref<T>& original) const {
    return Ref<T>(Remap(original.Get()));
  }

 private:
  std::unordered_map<const Object*, Object*> _map;
};

// Behaviour attached to a node. Override the lifecycle hooks in a public section so that the
// world can tell which per-frame hooks a type has; a type whose hooks it cannot see is assumed
// to have them all.
//
// Order of callbacks: Awake once, when the component is added to (or instantiated under) a node
// that is active in the hierarchy, else when its node first becomes so; OnEnable each time it
// becomes active and enabled; Start before its first Update; Update and LateUpdate each frame
// while active and enabled; OnDisable when it stops being so; OnDestroy when freed after Awake.
// Within one batch (activation of a subtree, instantiate, scene build) and in each per-frame pass,
// components run by ascending execution order, then creation order. A type sets its order with
// `static constexpr int kExecutionOrder = N;` (default 0).
class Component : public Object {
 public:
  Component();
  // Copies the settings of a component, not its attachment or lifecycle state.
  Component(const Component& other);
  ~Component() override;

  // The node, or null once the component is destroyed.
  Node* GetNode() const { return _node; }
  // A component is named after its node.
  const std::string& Name() const override;
  void SetName(std::string name) override;
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // True between OnEnable and OnDisable.
  bool IsActiveAndEnabled() const { return _enableCalled; }
  int ExecutionOrder() const { return _order; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The node's layout rectangle changed size (while active and enabled).
  virtual void OnRectSizeChanged() {}

  // Clone hook used by Node::Instantiate; a type that returns null cannot be instantiated.
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // Called on each copy once the whole subtree is copied, to point references at the copies.
  virtual void OnCloned(const CloneMap&) {}

  enum Hook : std::uint8_t { kHookStart = 1, kHookUpdate = 2, kHookLateUpdate = 4, kHookAll = 7 };

  // Keeps this component's storage while a coroutine of it lives (engine/task/owner.h).
  detail::OwnerPin PinForCoroutine() const;
  // Frees a component its node lets go of; one that coroutines of it still run in is
  // detached, reads as destroyed, and is freed when the last of them ends.
  static void Free(std::unique_ptr<Component> component);

 private:
  friend class WorldState;
  friend class Node;

  Node* _node = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _enableCalled = false;
  bool _started = false;
  bool _startQueued = false;
  bool _registered = false;
  int _order = 0;
  std::uint8_t _hooks = kHookAll;
};

// Implements Component::Clone by copy construction.
template <class Self, class Base = Component>
class CloneableComponent : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
};

namespace detail {

template <class T>
constexpr bool kHasUpdate = !requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; };
template <class T>
constexpr bool kHasLateUpdate =
    !requires { requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>; };
template <class T>
constexpr bool kHasStart = !requires { requires std::same_as<decltype(&T::Start), void (Component::*)()>; };

template <class T>
constexpr std::uint8_t HooksOf() {
  return (kHasStart<T> ? Component::kHookStart : 0) | (kHasUpdate<T> ? Component::kHookUpdate : 0) |
         (kHasLateUpdate<T> ? Component::kHookLateUpdate : 0);
}

template <class T>
constexpr int ExecutionOrderOf() {
  if constexpr (requires { T::kExecutionOrder; }) {
    return T::kExecutionOrder;
  } else {
    return 0;
  }
}

}  // namespace detail
}  // namespace engine

#include "engine/core/node.h"
