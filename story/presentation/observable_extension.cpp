/*
 * Turns a stream's exception into a text, and runs an action two frames later on behalf of a
 * component whose node is active in the hierarchy at the time of the call.
 */
#include "story/presentation/observable_extension.h"

#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"

namespace adv::extensions {

std::string ObservableExtension::Message(const std::exception_ptr& error) {
  if (!error) return "stream error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "stream error";
  }
}

namespace {
engine::Task<void> RunAfterTwoFrames(engine::Ref<engine::Component> host, std::function<void()> action) {
  // The host is looked up through its Ref at each check, so the guard turns false once the
  // component is gone or its node goes inactive.
  engine::LivenessGuard guard(std::function<bool()>([host] {
    const engine::Component* c = host.Get();
    return c && c->GetNode() && c->GetNode()->ActiveInHierarchy();
  }));
  co_await engine::NextFrame({}, guard);
  co_await engine::NextFrame({}, guard);
  if (action) action();
}
}  // namespace

void GameObjectExtension::ScheduleOnNextFrame(engine::Component* component, std::function<void()> action) {
  if (!component || !component->GetNode() || !component->GetNode()->ActiveInHierarchy()) return;
  engine::Forget(RunAfterTwoFrames(engine::Ref<engine::Component>(component), std::move(action)));
}

}  // namespace adv::extensions
