// A list of listeners for a UI value change, in two parts. Persistent calls belong to the
// layout: each names a target object and one of its member functions, is copied with the event
// and, when the copy is made by Node::Instantiate, follows the copy by the reference rule (a
// target inside the copied subtree becomes its copy, one outside is kept). Listeners added at
// run time are not copied, so an instantiated component does not call its template's; one added
// while a layout is built (engine::LayoutBuildScope) is marked, as the layout's copies lack it.
//
//   button->onClick.AddPersistentListener(row, &ShopRow::OnPlus);
//   toggle->onValueChanged.AddPersistentListener(panel, &engine::Node::SetActive);
//   button->onClick.AddPersistentListener(screen, &HomeScene::Open, std::string("Shop"));
//   toggle->onValueChanged.AddPersistentListener(options, &Options::SetToggle, toggle);
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/layout_build.h"
#include "engine/core/object.h"
#include "engine/core/ref_fields.h"
#include "engine/task/when_all.h"

namespace engine::ui {

template <class... Args>
class UIEvent {
 public:
  UIEvent() = default;
  UIEvent(const UIEvent& other) : _persistent(other._persistent) { NoteCopy(); }
  UIEvent& operator=(const UIEvent& other) {
    _persistent = other._persistent;
    NoteCopy();
    return *this;
  }
  ~UIEvent() {
    if (!_persistent.empty()) detail::CloneFixups::Forget(this);
  }

  // A call of `method` on `target`, with the event's arguments when the method takes them,
  // without when it takes none. A method's task is left to run on its own.
  template <class T, class M>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<M> &&
             (std::is_invocable_v<M, T&, Args...> || std::is_invocable_v<M, T&>)
  void AddPersistentListener(T* target, M method) {
    _persistent.push_back({Ref<Object>(target), [method](Object& o, Object*, Args... args) {
                             T& self = dynamic_cast<T&>(o);
                             if constexpr (std::is_invocable_v<M, T&, Args...>) {
                               Run([&] { return std::invoke(method, self, args...); });
                             } else {
                               Run([&] { return std::invoke(method, self); });
                             }
                           },
                           Ref<Object>(), false});
  }
  // A call of `method` on `target` with a fixed value argument.
  template <class T, class M, class V>
    requires std::derived_from<T, Object> && std::is_member_function_pointer_v<M> &&
             std::is_invocable_v<M, T&, const V&> && (!std::is_pointer_v<std::decay_t<V>>)
  void AddPersistentListener(T* target, M method, V argument) {
    _persistent.push_back({Ref<Object>(target), [method, argument = std::move(argument)](Object& o, Object*, Args...) {
                             Run([&] { return std::invoke(method, dynamic_cast<T&>(o), argument); });
                           },
                           Ref<Object>(), false});
  }
  // A call of `method` on `target` with an object argument, which follows the copy like the
  // target; the call is skipped once the object is gone.
  template <class T, class M, class A>
    requires std::derived_from<T, Object> && std::derived_from<A, Object> && std::is_member_function_pointer_v<M> &&
             std::is_invocable_v<M, T&, A*>
  void AddPersistentListener(T* target, M method, A* argument) {
    _persistent.push_back({Ref<Object>(target),
                           [method](Object& o, Object* a, Args...) {
                             Run([&] { return std::invoke(method, dynamic_cast<T&>(o), dynamic_cast<A*>(a)); });
                           },
                           Ref<Object>(argument), true});
  }
  int GetPersistentEventCount() const { return static_cast<int>(_persistent.size()); }
  // The target of persistent call `index`, null when out of range or destroyed.
  Object* GetPersistentTarget(int index) const {
    if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
    return _persistent[static_cast<std::size_t>(index)].target.Get();
  }
  void RemoveAllPersistentListeners() { _persistent.clear(); }

  // A run-time listener; returns an id for RemoveListener.
  int AddListener(std::function<void(Args...)> listener) {
    const int id = Add(std::move(listener));
    if (LayoutBuildScope::Active()) _layoutBuilt.push_back(id);
    return id;
  }
  // A run-time listener that only gives feedback (a sound): it runs like the others but does
  // not make the control wired.
  int AddFeedbackListener(std::function<void(Args...)> listener) {
    const int id = Add(std::move(listener));
    _feedback.push_back(id);
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    std::erase(_feedback, id);
    std::erase(_layoutBuilt, id);
  }
  // Removes the run-time listeners; the persistent calls stay, as they are the layout's.
  void RemoveAllListeners() {
    _listeners.clear();
    _feedback.clear();
    _layoutBuilt.clear();
  }
  // The run-time listeners.
  int ListenerCount() const { return static_cast<int>(_listeners.size()); }
  // True when a persistent call or a run-time listener other than feedback is registered.
  bool HasActions() const { return !_persistent.empty() || _listeners.size() > _feedback.size(); }
  // True when a run-time listener other than feedback was added while a layout was built.
  bool HasLayoutBuiltListener() const { return !_layoutBuilt.empty(); }

  // A call that runs the calls and listeners registered now, whatever is added or removed later.
  std::function<void(Args...)> Snapshot() const {
    return [persistent = _persistent, listeners = _listeners](Args... args) {
      Call(persistent, listeners, args...);
    };
  }

  // The persistent calls, then the run-time listeners; a call whose target is gone is skipped.
  // Listeners added while invoking run from the next call.
  void Invoke(Args... args) const {
    auto persistent = _persistent;
    auto listeners = _listeners;
    Call(persistent, listeners, args...);
  }

 private:
  struct PersistentCall {
    Ref<Object> target;
    std::function<void(Object&, Object*, Args...)> call;
    Ref<Object> argument;
    bool objectArgument = false;
  };
  using Listeners = std::vector<std::pair<int, std::function<void(Args...)>>>;

  template <class F>
  static void Run(F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
      f();
    } else {
      auto result = f();
      if constexpr (requires { engine::Forget(result); }) engine::Forget(result);
    }
  }

  static void Call(const std::vector<PersistentCall>& persistent, const Listeners& listeners, Args... args) {
    for (const PersistentCall& p : persistent) {
      Object* target = p.target.Get();
      Object* argument = p.argument.Get();
      if (target && (argument || !p.objectArgument)) p.call(*target, argument, args...);
    }
    for (const auto& l : listeners) l.second(args...);
  }

  int Add(std::function<void(Args...)> listener) {
    _listeners.emplace_back(++_lastId, std::move(listener));
    return _lastId;
  }
  void NoteCopy() {
    if (!_persistent.empty()) detail::CloneFixups::Note(this, &RemapTargets);
  }
  static void RemapTargets(void* at, const CloneMap& map) {
    for (PersistentCall& p : static_cast<UIEvent*>(at)->_persistent) {
      p.target = map.Remap(p.target);
      p.argument = map.Remap(p.argument);
    }
  }

  std::vector<PersistentCall> _persistent;
  Listeners _listeners;
  std::vector<int> _feedback;     // ids of the feedback listeners
  std::vector<int> _layoutBuilt;  // ids of the listeners added while a layout was built
  int _lastId = 0;
};

}  // namespace engine::ui
