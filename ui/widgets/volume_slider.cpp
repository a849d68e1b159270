#include "ui/widgets/volume_slider.h"

#include "base/format.h"
#include "base/round.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/animation.h"

namespace kavro::controls::configslider {

void VolumeSlider::OnPointerUp(engine::ui::PointerEventData& eventData) {
  Slider::OnPointerUp(eventData);
  engine::Forget(Snap());
}

engine::Task<void> VolumeSlider::Snap() {
  const float from = Value();
  const float to = static_cast<float>(base::RoundHalfToEven(from));
  // A value set meanwhile by anything else (a reset, a new drag) ends the glide and keeps that
  // value: the glide neither undoes it nor reports its own.
  auto written = std::make_shared<float>(from);
  auto taken = std::make_shared<bool>(false);
  // Named, not a temporary of the awaited call (a temporary there is freed twice by g++ 12).
  std::function<bool(float)> step = engine::WhileAlive(this, [from, to, written, taken](VolumeSlider* slider, float t) {
    if (slider->Value() != *written) {
      *taken = true;
      return false;
    }
    slider->SetValue(from + (to - from) * t);
    *written = slider->Value();
    return true;
  });
  std::function<float(float)> ease = &core::animation::Animation::EaseType::Sigmoid;
  co_await core::animation::Animation::Tween(this, std::move(step), 0.1f, std::move(ease));
  if (*taken) co_return;
  if (OnVolumeChanged) OnVolumeChanged(static_cast<int32_t>(to));
}

void HandleChangeVolumeSlider::Awake() {
  ShowValue();
  onValueChanged.AddListener(engine::WhileAlive(this, [](HandleChangeVolumeSlider* slider, float) { slider->ShowValue(); }));
}

void HandleChangeVolumeSlider::ShowValue() {
  if (!_sliderHandleText) {
    engine::ui::Graphic* g = targetGraphic.Get();
    engine::Node* child = g && g->GetNode() ? g->GetNode()->GetChild(0) : nullptr;
    if (child) _sliderHandleText = child->GetComponent<engine::ui::Text>();
  }
  engine::ui::Text* text = _sliderHandleText.Get();
  if (!text) return;
  text->text = base::Format(static_cast<int32_t>(base::RoundHalfToEven(Value())), "00");
}

HandleChangeVolumeSlider::HandleChangeVolumeSlider() = default;
HandleChangeVolumeSlider::HandleChangeVolumeSlider(const HandleChangeVolumeSlider&) = default;
HandleChangeVolumeSlider::~HandleChangeVolumeSlider() = default;

VolumeSlider::VolumeSlider() = default;
VolumeSlider::VolumeSlider(const VolumeSlider&) = default;
VolumeSlider::~VolumeSlider() = default;

}  // namespace kavro::controls::configslider
