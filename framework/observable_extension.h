// Subscriptions that never let a failing stream break the story, and small scene helpers.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "framework/debug.h"
#include "framework/observable.h"

namespace adv::extensions {

class ObservableExtension {
 public:
  // An error is logged as a warning; completion does nothing.
  template <class T>
  static core::Disposable SubscribeWithoutException(const core::Observable<T>& source,
                                                    std::function<void(const T&)> onNext) {
    return source.Subscribe(std::move(onNext), [](std::exception_ptr e) { core::Debug::LogWarning(Message(e)); });
  }
  // An error is logged as a warning and then `onCompleted` runs as on completion.
  template <class T>
  static core::Disposable SubscribeWithoutException(const core::Observable<T>& source,
                                                    std::function<void(const T&)> onNext,
                                                    std::function<void()> onCompleted) {
    return source.Subscribe(
        std::move(onNext),
        [onCompleted](std::exception_ptr e) {
          core::Debug::LogWarning(Message(e));
          if (onCompleted) onCompleted();
        },
        onCompleted);
  }

  static std::string Message(const std::exception_ptr& error);

  // The count of frame updates since the subscription (1, 2, ...), one per update while
  // `component` is active and enabled; completes when it is not.
  static core::Observable<int64_t> EveryUpdate(engine::Component* component);
};

class GameObjectExtension {
 public:
  // Runs `action` on the second frame step after the call, unless the component has gone or
  // its object has been deactivated by then.
  static void ScheduleOnNextFrame(engine::Component* component, std::function<void()> action);
};

class TransformExtension {
 public:
  // The direct children in order; the count is read afresh at every step.
  class Children {
   public:
    class Iterator {
     public:
      Iterator(const engine::Node* node, int index) : _node(node), _index(index) {}
      engine::Node* operator*() const { return _node->GetChild(_index); }
      Iterator& operator++() {
        ++_index;
        return *this;
      }
      bool operator!=(const Iterator&) const { return _node && _index < _node->ChildCount(); }

     private:
      const engine::Node* _node;
      int _index;
    };
    explicit Children(const engine::Node* node) : _node(node) {}
    Iterator begin() const { return {_node, 0}; }
    Iterator end() const { return {_node, 0}; }

   private:
    const engine::Node* _node;
  };

  static Children GetChildren(const engine::Node* node) { return Children(node); }
};

}  // namespace adv::extensions
