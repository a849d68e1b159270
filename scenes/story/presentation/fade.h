// The sigmoid fades of the story presentation, on a component's frames.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "framework/observable.h"

namespace adv {

// Eases over `duration` seconds of game time: `onValue` gets one value per frame of `host`
// while `takeWhile` (when given) holds; `onCompleted` runs when the fade completes, is cut short
// by its condition or fails (a failure is logged); `onEnd` runs once after it, or on disposal.
// A duration of 0 runs through at once, inside the call.
core::Disposable Fade(engine::Component* host, float duration, std::function<void(float)> onValue,
                      std::function<void()> onCompleted, std::function<void()> onEnd = nullptr,
                      std::function<bool()> takeWhile = nullptr);

// Whether a story runs and skips (silent fast-forward or the user's skip): durations become 0.
bool StorySkipping();

}  // namespace adv
