/*
 * Wraps a sigmoid tween so that it ends once, whether by completion, by its condition or by
 * disposal. The tween's observers and the returned handle share one State; its End sets the flag
 * first, then releases the subscription and runs the callbacks. Disposal passes false, which skips
 * onCompleted but still runs onEnd.
 */
#include "scenes/story/presentation/fade.h"

#include <memory>

#include "framework/observable_extension.h"
#include "framework/transition.h"
#include "scenes/story/adv_manager.h"

namespace adv {

core::Disposable Fade(engine::Component* host, float duration, std::function<void(float)> onValue,
                      std::function<void()> onCompleted, std::function<void()> onEnd,
                      std::function<bool()> takeWhile) {
  struct State {
    bool ended = false;
    core::Disposable subscription;
    std::function<void()> onCompleted, onEnd;
    void End(bool completed) {
      if (ended) return;
      ended = true;
      subscription.Dispose();
      // The callbacks may start a new fade that replaces the one holding this state.
      auto done = std::move(onCompleted);
      auto end = std::move(onEnd);
      if (completed && done) done();
      if (end) end();
    }
  };
  auto state = std::make_shared<State>();
  state->onCompleted = std::move(onCompleted);
  state->onEnd = std::move(onEnd);
  auto tween = common::Transition::Tween(host, duration, common::Transition::EaseType::SIGMOID);
  std::function<void(const float&)> next = [state, onValue = std::move(onValue),
                                            takeWhile = std::move(takeWhile)](const float& e) {
    if (state->ended) return;
    if (takeWhile && !takeWhile()) {
      state->End(true);
      return;
    }
    if (onValue) onValue(e);
  };
  std::function<void()> completed = [state] { state->End(true); };
  core::Disposable subscription = extensions::ObservableExtension::SubscribeWithoutException(tween, next, completed);
  // A fade of duration 0 ends inside the subscribe call, when the state holds no subscription yet
  // to dispose of, so the real one is released here.
  if (state->ended) {
    subscription.Dispose();
  } else {
    state->subscription = subscription;
  }
  return core::Disposable([state] { state->End(false); });
}

bool StorySkipping() {
  const manager::ADVManager* m = manager::ADVManager::Instance();
  // Skip counts from 0 upwards; a negative value means no skipping.
  return m && m->Skip >= 0;
}

}  // namespace adv
