/*
 * Turns exceptions into log text, the main loop's updates into a counting stream, and an action
 * into one delayed by two frames. The two frame helpers hold their component through a Ref and
 * look it up again at each check, because it may go away in between.
 */
#include "framework/observable_extension.h"

#include "engine/loop/main_loop.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"

namespace adv::extensions {

std::string ObservableExtension::Message(const std::exception_ptr& error) {
  // Rethrowing a null exception_ptr is undefined behaviour, so null is answered first.
  if (!error) return "stream error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "stream error";
  }
}

core::Observable<int64_t> ObservableExtension::EveryUpdate(engine::Component* component) {
  engine::Ref<engine::Component> ref(component);
  return core::Observable<int64_t>([ref](const core::Observable<int64_t>::Emitter& emitter) {
    // Created per subscription, so each subscriber counts from 1.
    auto count = std::make_shared<int64_t>(0);
    auto handle = std::make_shared<engine::SubscriptionHandle>();
    *handle = engine::MainLoop::Subscribe(engine::Phase::Update, 0, [ref, emitter, count] {
      engine::Component* c = ref.Get();
      if (!c || !c->IsActiveAndEnabled()) {
        // Completing disposes the sink's upstream, which runs the Unsubscribe below from within
        // this callback.
        emitter->Completed();
        return;
      }
      emitter->Next(++*count);
    });
    return core::Disposable([handle] { engine::MainLoop::Unsubscribe(*handle); });
  });
}

namespace {
engine::Task<void> RunAfterTwoFrames(engine::Ref<engine::Component> host, std::function<void()> action) {
  // Looks at the node's activity only; unlike in EveryUpdate, a disabled component does not count
  // as gone.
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
