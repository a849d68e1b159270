/*
 * Implements the lifetime, naming and enabling of components, and the list of cloneable types. A
 * coroutine pins its component through the anchor, and Free defers destruction while pins remain.
 * The last pin to go then destroys it.
 */
#include "engine/core/component.h"

#include "base/log.h"
#include "engine/core/world_state.h"

namespace engine {

namespace {
// A function-local static is built on first use, so registrations made during static
// initialization find it ready.
std::vector<CloneableType>& Registry() {
  static std::vector<CloneableType> types;
  return types;
}
}  // namespace

const std::vector<CloneableType>& CloneableTypes() { return Registry(); }

bool detail::RegisterCloneable(const CloneableType& type) {
  Registry().push_back(type);
  return true;
}

Component::Component() { ++Census::components; }

// The node and registration are not copied, so a clone starts unattached.
Component::Component(const Component& other)
    : Object(other), _enabled(other._enabled), _order(other._order), _hooks(other._hooks) {
  ++Census::components;
}

Component::~Component() {
  --Census::components;
  if (_registered) WorldState::Get().Unregister(this);
  if (Anchor()->pins > 0) base::LogError("a component was freed while coroutines of it still run");
}

detail::OwnerPin Component::PinForCoroutine() const {
  static constexpr detail::OwnerPin::Ops kOps{
      [](void* p) noexcept {
        auto* anchor = static_cast<detail::Anchor*>(p);
        if (--anchor->pins == 0 && anchor->retired) {
          // Moved to a local first, so the anchor no longer owns the component while its
          // destructor runs.
          std::unique_ptr<Object> storage = std::move(anchor->retired);
          storage.reset();
        }
      },
      [](const void* p) noexcept { return static_cast<const detail::Anchor*>(p)->target == nullptr; }};
  ++Anchor()->pins;
  return detail::OwnerPin(Anchor(), &kOps);
}

void Component::Free(std::unique_ptr<Component> component) {
  if (!component) return;
  detail::Anchor& anchor = *component->Anchor();
  if (anchor.pins == 0) return;  // freed here
  // Still pinned: leave the world now, clear the target so pins report the owner gone, and let the
  // anchor own the storage.
  if (component->_registered) WorldState::Get().Unregister(component.get());
  component->_node = nullptr;
  anchor.target = nullptr;
  anchor.retired = std::move(component);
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
    // The flag is already stored; on an inactive node nothing more happens.
    WorldState::Get().Activate({Ref<Component>(this)});
  } else if (_enableCalled) {
    WorldState::Get().Deactivate({Ref<Component>(this)});
  }
}

}  // namespace engine
