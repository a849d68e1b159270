// Finds and runs the handlers of an event type on a node and its ancestors.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace engine::ui {

class ExecuteEvents {
 public:
  // The nearest node, this one or an ancestor, with an active handler of type T.
  template <class T>
  static Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent()) {
      if (HasHandler<T>(n)) return n;
    }
    return nullptr;
  }
  // Runs every active handler of type T on `node`; false when it has none. A handler may
  // destroy or deactivate objects: the others are checked again before each call.
  template <class T, class Data, class F>
  static bool Execute(Node* node, Data& data, F call) {
    if (!node) return false;
    std::vector<Ref<Component>> found;
    for (T* h : node->GetComponents<T>()) found.emplace_back(dynamic_cast<Component*>(h));
    bool any = false;
    for (const auto& ref : found) {
      Component* c = ref.Get();
      if (!c || !c->IsActiveAndEnabled()) continue;
      any = true;
      call(*dynamic_cast<T*>(c), data);
    }
    return any;
  }
  // Runs the handlers of the nearest node with one; returns that node.
  template <class T, class Data, class F>
  static Node* ExecuteHierarchy(Node* node, Data& data, F call) {
    Node* target = GetEventHandler<T>(node);
    if (target) Execute<T>(target, data, call);
    return target;
  }

 private:
  template <class T>
  static bool HasHandler(Node* n) {
    for (T* h : n->GetComponents<T>()) {
      auto* c = dynamic_cast<Component*>(h);
      if (c && c->IsActiveAndEnabled()) return true;
    }
    return false;
  }
};

}  // namespace engine::ui
