// Persistent events: method bindings set up in a scene (a target object and a method name),
// called by name through the reflection registry, so only registered methods can be reached.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref_fields.h"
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
  // A scene object passed as the argument: it follows a copy like the target, and the call is
  // skipped once it is gone.
  Ref<Object> objectArgument;
  bool hasObjectArgument = false;
};

// Its calls are the layout's: copied with the node that holds the event, they are pointed at
// the copies by the reference rule of Node::Instantiate, as a UI event's are.
class PersistentEvent {
 public:
  PersistentEvent() = default;
  PersistentEvent(const PersistentEvent& other) : _calls(other._calls) { NoteCopy(); }
  PersistentEvent& operator=(const PersistentEvent& other) {
    _calls = other._calls;
    NoteCopy();
    return *this;
  }
  ~PersistentEvent();

  void AddPersistentListener(Object* target, std::string methodName,
                             std::optional<reflect::Value> argument = std::nullopt);
  // A call whose argument is the scene object `argument`.
  void AddPersistentListener(Object* target, std::string methodName, Object* argument);
  int GetPersistentEventCount() const { return static_cast<int>(_calls.size()); }
  // The method name of binding `index`, or "" when out of range.
  std::string GetPersistentMethodName(int index) const;
  Object* GetPersistentTarget(int index) const;
  const std::vector<PersistentCall>& Calls() const { return _calls; }

  // Calls every binding in order; a binding whose target is gone is skipped. Errors raised by
  // a method, or a method that is not registered, raise to the caller.
  void Invoke() const;

 private:
  void NoteCopy();
  static void RemapTargets(void* at, const CloneMap& map);
  std::vector<PersistentCall> _calls;
};

// Raised when a persistent call names a method its target does not register.
class MissingMethodError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine::timeline
