/*
 * Moves the bar on the same node between two experience fills, reading Value afresh on each
 * Update.
 */
#include "screens/shipyard/progress_bar_animation_changer.h"

#include <algorithm>

namespace kavro::scenes::shipyard::buildupeffect {

ProgressBarAnimationChanger::Bar* ProgressBarAnimationChanger::FindBar() {
  if (!_bar) _bar = GetComponent<Bar>();
  return _bar.Get();
}

float ProgressBarAnimationChanger::Fill() const {
  const float span = static_cast<float>(MaxValue) - static_cast<float>(MinValue);
  // Equal thresholds would make both divisions below divide by zero.
  if (span == 0) return 1;
  const float from = (static_cast<float>(CurrentValue) - static_cast<float>(MinValue)) / span;
  const float to = (static_cast<float>(NextValue) - static_cast<float>(MinValue)) / span;
  const float t = std::clamp(std::min(Value, 1.0f), 0.0f, 1.0f);
  // With 100, 200, 150 and 200 and Value 0.5, from is 0.5, to is 1 and the fill is 0.75.
  return from + (to - from) * t;
}

void ProgressBarAnimationChanger::Update() {
  if (Bar* bar = FindBar()) bar->SetValue(Fill() * bar->MaxValue);
}

}  // namespace kavro::scenes::shipyard::buildupeffect
