#include "engine/core/object.h"

#include <atomic>

#include "engine/core/world_state.h"

namespace engine {
namespace {
std::atomic<std::int64_t> g_nextId{1};
thread_local detail::RefSlotCapture* t_capture = nullptr;
}  // namespace

detail::RefSlotCapture::RefSlotCapture() : _previous(t_capture) { t_capture = this; }
detail::RefSlotCapture::~RefSlotCapture() { t_capture = _previous; }
std::vector<detail::RefSlot> detail::RefSlotCapture::Take() { return std::move(_slots); }
void detail::RefSlotCapture::Note(const RefSlot& slot) { t_capture->_slots.push_back(slot); }
bool detail::RefSlotCapture::Active() { return t_capture != nullptr; }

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
