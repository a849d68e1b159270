/*
 * Gives each object its id and its anchor, and keeps the per-thread recorders that collect handle
 * slots and clone fixups. Handles share the anchor and learn of the object's end through it, while
 * destruction itself is passed on to WorldState.
 */
#include "engine/core/object.h"

#include <atomic>

#include "engine/core/ref_fields.h"
#include "engine/core/world_state.h"

namespace engine {
namespace {
std::atomic<std::int64_t> g_nextId{1};
thread_local detail::RefSlotCapture* t_capture = nullptr;
thread_local detail::CloneFixups* t_fixups = nullptr;
}  // namespace

// Recorders nest: each saves the one before it and restores it on destruction, so they must end in
// reverse order on the same thread.
detail::RefSlotCapture::RefSlotCapture() : _previous(t_capture) { t_capture = this; }
detail::RefSlotCapture::~RefSlotCapture() { t_capture = _previous; }
std::vector<detail::RefSlot> detail::RefSlotCapture::Take() { return std::move(_slots); }
// Requires a recorder on this thread; callers check Active first.
void detail::RefSlotCapture::Note(const RefSlot& slot) { t_capture->_slots.push_back(slot); }
bool detail::RefSlotCapture::Active() { return t_capture != nullptr; }

detail::CloneFixups::CloneFixups() : _previous(t_fixups) { t_fixups = this; }
detail::CloneFixups::~CloneFixups() { t_fixups = _previous; }
void detail::CloneFixups::Note(void* at, RemapFn remap) {
  if (t_fixups) t_fixups->_noted.emplace_back(at, remap);
}
void detail::CloneFixups::Forget(void* at) {
  if (t_fixups) std::erase_if(t_fixups->_noted, [at](const auto& n) { return n.first == at; });
}
void detail::CloneFixups::Apply(const CloneMap& map) {
  // Taken first: a remap never notes, but the list must not be read while it could change.
  std::vector<std::pair<void*, RemapFn>> noted = std::move(_noted);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  _noted.clear();
  for (const auto& [at, remap] : noted) remap(at, map);
}

Object::Object() : _id(g_nextId.fetch_add(1)), _anchor(std::make_shared<detail::Anchor>(this)) {}

// The fresh anchor keeps handles to the source from following the copy, and a pending destroy is
// not copied.
Object::Object(const Object& other)
    : _name(other._name), _id(g_nextId.fetch_add(1)), _anchor(std::make_shared<detail::Anchor>(this)) {}

Object::~Object() { _anchor->target = nullptr; }

detail::Anchor::~Anchor() = default;

void Object::Destroy(Object* object) { WorldState::Get().RequestDestroy(object); }

void Object::DestroyImmediate(Object* object) {
  if (object) WorldState::Get().DestroyNow(object);
}

}  // namespace engine
