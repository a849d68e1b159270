// The experience gauge of the growth effect screens: runs the bar beside it from the old
// experience to the new one as its Value goes from 0 to 1.
#pragma once

#include "engine/core/component.h"
#include "ui/widgets/infinite_progress_image.h"

namespace kavro::scenes::shipyard::buildupeffect {

class ProgressBarAnimationChanger : public engine::CloneableComponent<ProgressBarAnimationChanger> {
 public:
  using Bar = controls::infiniteprogressimage::InfiniteProgressImage;

  // Experience at the start of the old level and of the next one, before and after the action.
  int MinValue = 100;
  int MaxValue = 200;
  int CurrentValue = 150;
  int NextValue = 200;
  // The run's position, driven by the effect timeline.
  float Value = 0;

  // The bar's fill for the current Value; a level without a higher threshold (MaxValue equal to
  // MinValue) shows a full bar.
  float Fill() const;
  void Update() override;
  void OnDestroy() override { _bar.Reset(); }

 private:
  Bar* FindBar();
  engine::Ref<Bar> _bar;

 public:
  using RefFields = engine::RefFields<&ProgressBarAnimationChanger::_bar>;
};

}  // namespace kavro::scenes::shipyard::buildupeffect
