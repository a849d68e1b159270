#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace kavro::controls::configslider {

// A slider that, on release, glides to the nearest whole number and reports it.
class VolumeSlider : public engine::CloneableComponent<VolumeSlider, engine::ui::Slider> {
 public:
  VolumeSlider();
  VolumeSlider(const VolumeSlider&);
  ~VolumeSlider() override;
  std::function<void(int32_t)> OnVolumeChanged;
  void OnPointerUp(engine::ui::PointerEventData& eventData) override;

 private:
  engine::Task<void> Snap();
};

// Shows its value as two digits on the handle text (the first child of the target graphic).
class HandleChangeVolumeSlider : public engine::CloneableComponent<HandleChangeVolumeSlider, VolumeSlider> {
 public:
  HandleChangeVolumeSlider();
  HandleChangeVolumeSlider(const HandleChangeVolumeSlider&);
  ~HandleChangeVolumeSlider() override;
  void Awake() override;
  void ShowValue();

 private:
  engine::Ref<engine::ui::Text> _sliderHandleText;
 public:
  using RefFields = engine::RefFields<&HandleChangeVolumeSlider::_sliderHandleText>;
};

}  // namespace kavro::controls::configslider
