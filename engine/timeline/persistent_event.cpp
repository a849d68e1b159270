/*
 * Stores bindings of a target and a method name and calls them through reflection. Invoke wraps
 * each live target in a typed value, finds the method on that type and passes at most one
 * argument. A copy that holds calls is noted for the clone fixups, with RemapTargets as the step
 * that points its references at the cloned objects.
 */
#include "engine/timeline/persistent_event.h"

#include <typeinfo>

#include "engine/core/node.h"

namespace engine::timeline {

void RegisterSceneTypes() {
  static const bool done = [] {
    reflect::Register<Object>("Object");
    reflect::Register<Node>("Node").Base<Object>();
    reflect::Register<Component>("Component").Base<Object>();
    return true;
  }();
  (void)done;
}

reflect::Value ObjectValue(Object* object) {
  if (!object) return {};
  RegisterSceneTypes();
  // Sharing from an empty pointer gives values that do not own the object, so they must not be
  // used after it is destroyed.
  std::shared_ptr<void> unowned;
  if (const reflect::TypeInfo* t = reflect::registry::Find(typeid(*object))) {
    // The cast to void* yields the address of the complete object, which is what the type found by
    // typeid describes; a base pointer may sit at an offset inside it.
    return reflect::Value::Object(std::shared_ptr<void>(unowned, dynamic_cast<void*>(object)), t);
  }
  if (auto* node = dynamic_cast<Node*>(object)) {
    return reflect::Value::Object(std::shared_ptr<void>(unowned, node), reflect::TypeOf<Node>());
  }
  if (auto* component = dynamic_cast<Component*>(object)) {
    return reflect::Value::Object(std::shared_ptr<void>(unowned, component), reflect::TypeOf<Component>());
  }
  return reflect::Value::Object(std::shared_ptr<void>(unowned, object), reflect::TypeOf<Object>());
}

PersistentEvent::~PersistentEvent() {
  if (!_calls.empty()) detail::CloneFixups::Forget(this);
}

void PersistentEvent::NoteCopy() {
  if (!_calls.empty()) detail::CloneFixups::Note(this, &RemapTargets);
}

void PersistentEvent::RemapTargets(void* at, const CloneMap& map) {
  // `at` is the address NoteCopy passed in, so the cast restores the same event.
  for (PersistentCall& call : static_cast<PersistentEvent*>(at)->_calls) {
    call.target = map.Remap(call.target);
    call.objectArgument = map.Remap(call.objectArgument);
  }
}

void PersistentEvent::AddPersistentListener(Object* target, std::string methodName,
                                            std::optional<reflect::Value> argument) {
  _calls.push_back({Ref<Object>(target), std::move(methodName), std::move(argument), {}, false});
}

void PersistentEvent::AddPersistentListener(Object* target, std::string methodName, Object* argument) {
  // The flag records that an object argument was asked for. Once that object is gone, Invoke can
  // skip the call instead of making it without an argument.
  _calls.push_back({Ref<Object>(target), std::move(methodName), std::nullopt, Ref<Object>(argument), true});
}

std::string PersistentEvent::GetPersistentMethodName(int index) const {
  // Checked before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= GetPersistentEventCount()) return "";
  return _calls[static_cast<std::size_t>(index)].methodName;
}

Object* PersistentEvent::GetPersistentTarget(int index) const {
  if (index < 0 || index >= GetPersistentEventCount()) return nullptr;
  return _calls[static_cast<std::size_t>(index)].target.Get();
}

void PersistentEvent::Invoke() const {
  // A copy: a call may add bindings.
  std::vector<PersistentCall> calls = _calls;
  for (const PersistentCall& call : calls) {
    Object* target = call.target.Get();
    if (!target || (call.hasObjectArgument && !call.objectArgument)) continue;
    reflect::Value self = ObjectValue(target);
    const reflect::MethodInfo* method = self.type() ? self.type()->FindMethod(call.methodName) : nullptr;
    // The throw ends the loop: earlier bindings have already run and later ones do not.
    if (!method) throw MissingMethodError("no callable method " + call.methodName + " on " + target->Name());
    std::vector<reflect::Value> args;
    // A stored argument is dropped when the method takes none. A method with one parameter but no
    // stored argument gets an empty list, which is left to reflect::Invoke.
    if (method->parameters.size() == 1) {
      if (call.hasObjectArgument) {
        args.push_back(ObjectValue(call.objectArgument.Get()));
      } else if (call.argument) {
        args.push_back(*call.argument);
      }
    }
    reflect::Invoke(self, call.methodName, args);
  }
}

}  // namespace engine::timeline
