/*
 * Builds waits that end on a condition, a frame count or a delay. WaitWhile is the core loop: it
 * polls a predicate at each end of frame under a liveness guard on the host component.
 * WaitAnimator and WaitPlayableDirector supply predicates for it, and the director wait also
 * removes its stop handler afterwards. WaitFrame and WaitMilliSeconds ignore their component.
 */
#include "framework/mono_behaviour_extensions.h"

#include "base/round.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/task/awaiters.h"
#include "framework/debug.h"
#include "framework/game_manager.h"

namespace core {
namespace {

// False for a null or destroyed component as well, so callers need no check of their own.
bool HostActive(const engine::Ref<engine::Component>& host) {
  engine::Component* c = host.Get();
  return c && !c->IsDestroyPending() && c->GetNode() && c->GetNode()->ActiveInHierarchy();
}

}  // namespace

engine::Task<int> MonoBehaviourExtensions::WaitWhile(engine::Component* component, std::function<bool()> isContinue,
                                                     std::function<void()> exec) {
  engine::Ref<engine::Component> host(component);
  // With an inactive host neither isContinue nor exec is called. The result is 0 on every path, so
  // a caller cannot tell this from a met condition.
  if (!HostActive(host)) co_return 0;
  engine::LivenessGuard guard([host] { return HostActive(host); });
  while (true) {
    bool keepWaiting = isContinue();
    if (!keepWaiting) co_return 0;
    if (exec) exec();
    bool stopped = false;
    try {
      co_await engine::EndOfFrame({}, guard);
    } catch (const engine::OperationCanceledException&) {
      stopped = true;
    }
    // The host went away: the wait ends rather than hanging.
    if (stopped) co_return 0;
  }
}

engine::Task<void> MonoBehaviourExtensions::WaitFrame(engine::Component* component) {
  (void)component;
  co_await engine::EndOfFrame();
  co_await engine::EndOfFrame();
}

engine::Task<void> MonoBehaviourExtensions::WaitMilliSeconds(engine::Component* component, int milliSeconds) {
  (void)component;
  // At a time scale of 2, 1000 ms become 500 ms of real time.
  std::int64_t delay = base::SaturatingToInt64(static_cast<double>(milliSeconds) / engine::Time::timeScale());
  co_await engine::DelayRealtime(delay);
}

engine::Task<int> MonoBehaviourExtensions::WaitAnimator(engine::Component* component,
                                                        engine::media::Animator* animator, std::string state,
                                                        int layer) {
  if (!animator) return engine::TaskFromResult(0);
  // A wait for "Idle" also ends once any state has played through; any other state must exist.
  if (state != "Idle") animator->ExpectState(layer, state);
  animator->Update(0);
  engine::Ref<engine::media::Animator> watched(animator);
  return WaitWhile(component, [watched, state = std::move(state), layer] {
    engine::media::Animator* a = watched.Get();
    // An animator that goes away during the wait ends it.
    if (!a) return false;
    const auto info = a->GetCurrentAnimatorStateInfo(layer);
    if (info.IsName(state)) return false;
    // A named state is waited for until it is entered; only "Idle" can end on playback, where a
    // normalizedTime of 0.8 waits on and 1 ends.
    if (state != "Idle" || a->IsInTransition(layer)) return true;
    return info.normalizedTime < 1;
  });
}

namespace {

engine::Task<int> EndDirectorWait(engine::Task<int> wait, engine::Ref<engine::timeline::Director> director,
                                  int handler) {
  co_await wait;
  // Needed when the wait ended by deactivation: the director still lives and would keep the
  // handler.
  if (engine::timeline::Director* d = director.Get()) d->RemoveStoppedHandler(handler);
  co_return 0;
}

}  // namespace

// The set-up is not a coroutine: lambdas built inside a coroutine body lose their captures to
// GCC 12's double destruction of temporaries there.
engine::Task<int> MonoBehaviourExtensions::WaitPlayableDirector(engine::Component* component,
                                                                engine::timeline::Director* player) {
  // Shared by the stop handler and the predicate, both of which outlive this call.
  auto playing = std::make_shared<bool>(true);
  engine::Ref<engine::timeline::Director> watched(player);
  int handler = 0;
  if (player) {
    handler = player->AddStoppedHandler([playing](engine::timeline::Director&) {
      *playing = false;
      Debug::LogWarning("isPlaying = false");
    });
  }
  Debug::LogWarning("start await waitplayabledirector");
  engine::Task<int> wait = WaitWhile(component, [playing, watched] {
    engine::timeline::Director* d = watched.Get();
    // A null player makes this false at the first check, so the wait ends at once.
    return *playing && d && d->GetNode() && d->GetNode()->ActiveInHierarchy();
  });
  return EndDirectorWait(std::move(wait), watched, handler);
}

}  // namespace core
