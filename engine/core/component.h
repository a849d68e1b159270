#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref_fields.h"
#include "engine/task/owner.h"

namespace engine {

class Node;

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
  // Points the declared reference fields (engine/core/ref_fields.h) of a copy at the copies,
  // once the whole subtree is copied.
  virtual void RemapRefs(const CloneMap&) {}
  // The bytes of the whole object, for the check that a copy keeps nothing of its template.
  virtual std::span<const std::byte> Storage() const { return {}; }

  enum Hook : std::uint8_t { kHookStart = 1, kHookUpdate = 2, kHookLateUpdate = 4, kHookAll = 7 };
  // The step of the frame that runs Update: the behaviours' update, or the directors' or the
  // animators' sub-phase after it (engine/loop/frame_loop.h). Read once when registered.
  enum class UpdatePass : std::uint8_t { Behaviour, Director, Animator };
  virtual UpdatePass GetUpdatePass() const { return UpdatePass::Behaviour; }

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
  UpdatePass _updatePass = UpdatePass::Behaviour;
};

// A component type that can be instantiated, for checks over all of them.
struct CloneableType {
  const std::type_info* type;
  // Adds a default one to `node`; null for a type without a default constructor.
  Component* (*add)(Node& node);
  // The reference fields the type and its bases declare.
  void (*fields)(std::vector<const RefFieldInfo*>& out);
};
// Every component type of the program that was built with CloneableComponent.
const std::vector<CloneableType>& CloneableTypes();

namespace detail {
bool RegisterCloneable(const CloneableType& type);

// A copy in zeroed storage, so that its padding holds no stale pointers.
template <class T>
std::unique_ptr<Component> ZeroedCopy(const T& from) {
  if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
    return std::make_unique<T>(from);
  } else {
    void* raw = ::operator new(sizeof(T));
    std::fill_n(static_cast<std::byte*>(raw), sizeof(T), std::byte{0});
    try {
      return std::unique_ptr<Component>(new (raw) T(from));
    } catch (...) {
      ::operator delete(raw);
      throw;
    }
  }
}
}  // namespace detail

// Implements Component::Clone by copy construction, and the remapping of the reference fields
// that Self and its bases declare (`using RefFields = engine::RefFields<...>`).
// Whatever constructs or destroys a Self compiles all of that (and the registration below), so
// a component added in many files declares its default and copy constructors and destructor and
// defaults them in its own source file, where they are then compiled once.
template <class Self, class Base = Component>
class CloneableComponent : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    (void)kRegistered;
    return detail::ZeroedCopy(static_cast<const Self&>(*this));
  }
  void RemapRefs(const CloneMap& map) override {
    Base::RemapRefs(map);
    ForOwnFields([&](const RefFieldInfo* f) { f->remap(*this, map); });
  }
  std::span<const std::byte> Storage() const override {
    return {reinterpret_cast<const std::byte*>(static_cast<const Self*>(this)), sizeof(Self)};
  }
  static void CollectRefFields(std::vector<const RefFieldInfo*>& out) {
    if constexpr (requires { Base::CollectRefFields(out); }) Base::CollectRefFields(out);
    ForOwnFields([&](const RefFieldInfo* f) {
      if (std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
    });
  }

 private:
  // Self's list, and that of a base which is no cloneable layer itself (applying one twice is
  // harmless: a remapped reference maps to itself).
  template <class F>
  static void ForOwnFields(F&& f) {
    if constexpr (requires { typename Self::RefFields; }) {
      for (const RefFieldInfo* info : Self::RefFields::kFields) f(info);
    }
    if constexpr (requires { typename Base::RefFields; }) {
      for (const RefFieldInfo* info : Base::RefFields::kFields) f(info);
    }
  }
  static Component* AddTo(Node& node);
  static inline const bool kRegistered =
      detail::RegisterCloneable({&typeid(Self), &CloneableComponent::AddTo, &CloneableComponent::CollectRefFields});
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
