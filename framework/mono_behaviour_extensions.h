// Waits hosted on a component: they end on a condition, after frames or after a time.
#pragma once

#include <cstdint>
#include <functional>

#include <string>

#include "engine/core/component.h"
#include "engine/media/animator.h"
#include "engine/timeline/director.h"
#include "engine/task/task.h"

namespace core {

class MonoBehaviourExtensions {
 public:
  // Completes at once when the component's object is inactive. Otherwise checks `isContinue`
  // now and at the end of every frame, running `exec` once per frame while it answers true.
  // The wait belongs to the component: when its object is deactivated or it is destroyed, the
  // wait completes.
  static engine::Task<int> WaitWhile(engine::Component* component, std::function<bool()> isContinue,
                                     std::function<void()> exec = nullptr);
  // At the end of the frame after the current one (two end-of-frame points); run by the shell,
  // so it outlives the deactivation of `component`.
  static engine::Task<void> WaitFrame(engine::Component* component);
  // A real-time delay of milliSeconds divided by the time scale, truncated.
  static engine::Task<void> WaitMilliSeconds(engine::Component* component, int milliSeconds);
  // When the animator's layer is in `state`. Waiting for "Idle" also ends once the state that
  // plays, outside any transition, has played through. The animator is evaluated once first so
  // that parameters set just before take effect.
  static engine::Task<int> WaitAnimator(engine::Component* component, engine::media::Animator* animator,
                                        std::string state = "Idle", int layer = 0);
  // When the director stops (its stopped event) or its object is deactivated; logs the
  // warnings "start await waitplayabledirector" and, on the stop, "isPlaying = false".
  static engine::Task<int> WaitPlayableDirector(engine::Component* component, engine::timeline::Director* player);
};

}  // namespace core
