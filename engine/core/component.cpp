#include "engine/core/component.h"

#include "engine/core/world_state.h"

namespace engine {

Component::Component(const Component& other)
    : Object(other), _enabled(other._enabled), _order(other._order), _hooks(other._hooks) {}

Component::~Component() {
  if (_registered) WorldState::Get().Unregister(this);
}

const std::string& Component::Name() const { return _node ? _node->Name() : Object::Name(); }

void Component::SetName(std::string name) {
  if (_node) {
    _node->SetName(std::move(name));
  } else {
    Object::SetName(std::move(name));
  }
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (!_node || !_node->ActiveInHierarchy()) return;
  if (enabled) {
    WorldState::Get().Activate({Ref<Component>(this)});
  } else if (_enableCalled) {
    WorldState::Get().Deactivate({Ref<Component>(this)});
  }
}

}  // namespace engine
