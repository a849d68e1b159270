#include "engine/core/object.h"

#include <atomic>

#include "engine/core/world_state.h"

namespace engine {
namespace {
std::atomic<std::int64_t> g_nextId{1};
}  // namespace

Object::Object() : _id(g_nextId.fetch_add(1)), _anchor(std::make_shared<detail::Anchor>(this)) {}

Object::Object(const Object& other)
    : _name(other._name), _id(g_nextId.fetch_add(1)), _anchor(std::make_shared<detail::Anchor>(this)) {}

Object::~Object() { _anchor->target = nullptr; }

detail::Anchor::~Anchor() = default;

void Object::Destroy(Object* object) { WorldState::Get().RequestDestroy(object); }

void Object::DestroyImmediate(Object* object) {
  if (object) WorldState::Get().DestroyNow(object);
}

}  // namespace engine
