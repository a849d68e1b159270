// Persistent events: method bindings set up in a scene (a target object and a method name),
// called by name through the reflection registry, so only registered methods can be reached.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/reflect/reflect.h"

namespace engine::timeline {

// An object value for a scene object, typed by its registered dynamic type; without one a
// node or component falls back to the engine base types. Null for null.
reflect::Value ObjectValue(Object* object);
// Registers the engine's scene types (Object, Node, Component) so that registered component
// types can name them as bases and methods can take them. Idempotent.
void RegisterSceneTypes();

struct PersistentCall {
  Ref<Object> target;
  std::string methodName;
  // Passed when the method takes one argument; a method taking none is called without it.
  std::optional<reflect::Value> argument;
};

class PersistentEvent {
 public:
  void AddPersistentListener(Object* target, std::string methodName,
                             std::optional<reflect::Value> argument = std::nullopt);
  int GetPersistentEventCount() const { return static_cast<int>(_calls.size()); }
  // The method name of binding `index`, or "" when out of range.
  std::string GetPersistentMethodName(int index) const;
  Object* GetPersistentTarget(int index) const;
  const std::vector<PersistentCall>& Calls() const { return _calls; }

  // Calls every binding in order; a binding whose target is gone is skipped. Errors raised by
  // a method, or a method that is not registered, raise to the caller.
  void Invoke() const;

 private:
  std::vector<PersistentCall> _calls;
};

// Raised when a persistent call names a method its target does not register.
class MissingMethodError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::timeline
