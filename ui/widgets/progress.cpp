/*
 * Turns numbers into fill amounts, lap colours, slider positions, digits and a polygon mesh. A
 * binder reads its paths in RebuildAsync and pushes the results into the display on its own
 * object; where there is a maximum it goes first, because SetValue redraws against it at once. The
 * lap displays cap a value at one maximum per colour, then split it into a whole lap, which picks
 * the colours, and a remainder, which sets the fill. The volume slider acts on pointer release,
 * and the radar chart redraws by marking its vertices dirty.
 */
#include "ui/widgets/progress.h"

#include <cmath>
#include <numbers>

#include "base/format.h"
#include "base/log.h"
#include "base/round.h"
#include "binding/data_binding.h"
#include "engine/core/node.h"
#include "engine/core/while_alive.h"
#include "engine/task/when_all.h"
#include "framework/animation.h"

namespace {

using core::binding::DataBinding;

}  // namespace

namespace kavro::controls::progressimage {

void ProgressImage::SetValue(float v) {
  _value = v;
  UpdateValue();
}

void ProgressImage::UpdateValue() {
  engine::ui::Image* fill = Fill.Get();
  if (!fill) return;
  // The negated test is also true for NaN, so the division below runs only with a positive
  // maximum; otherwise the fill keeps its last state.
  if (!(MaxValue > 0)) {
    base::LogWarning("ProgressImage: MaxValue must be positive");
    return;
  }
  fill->SetFillAmount(_value / MaxValue);
  // Reaching the maximum exactly counts: 100 of 100 takes MaxValueFillColor, while 99 puts plain
  // white over whatever colour the fill had.
  if (IsMaxValueFillColorChange) fill->color = MaxValue <= _value ? MaxValueFillColor : engine::Color{1, 1, 1, 1};
}

engine::Task<void> ProgressImageBinder::RebuildAsync() {
  ProgressImage* image = Target();
  if (!image) return engine::CompletedTask();
  // With only the maximum bound, nothing is redrawn here; the image's own Update picks the new
  // maximum up.
  if (!_maxValue.empty()) image->MaxValue = Read(_maxValue);
  if (!_value.empty()) image->SetValue(Read(_value));
  return engine::CompletedTask();
}

}  // namespace kavro::controls::progressimage

namespace kavro::controls::infiniteprogressimage {

void InfiniteProgressImage::SetValue(float v) {
  const float count = static_cast<float>(Colors.size());
  // With three colours and a MaxValue of 100, 299 passes and anything from 300 up becomes 300.
  // Negative values are not raised here.
  if (MaxValue > 0 && std::trunc(v / MaxValue) >= count) v = MaxValue * count;
  _value = v;
  UpdateValue();
}

void InfiniteProgressImage::SetBackGroundColor(engine::Color c) {
  _backGroundColor = c;
  // Past the first lap the next UpdateValue paints the previous lap's colour over this one; the
  // stored colour comes back once the value is at MaxValue or below.
  if (engine::ui::Image* bg = BackgroundFill.Get()) bg->color = c;
}

void InfiniteProgressImage::UpdateValue() {
  engine::ui::Image* fill = Fill.Get();
  engine::ui::Image* bg = BackgroundFill.Get();
  const int count = static_cast<int>(Colors.size());
  if (count == 0 || !(MaxValue > 0)) {
    base::LogWarning("InfiniteProgressImage: needs colours and a positive MaxValue");
    return;
  }
  // A value equal to MaxValue still belongs to the first lap, so 100 of 100 is a full bar in
  // Colors[0], not an empty second lap.
  if (_value <= MaxValue) {
    if (fill) {
      fill->SetFillAmount(_value / MaxValue);
      fill->color = Colors[0];
    }
    if (bg) {
      bg->SetEnabled(true);
      bg->color = _backGroundColor;
    }
  } else {
    if (bg) bg->SetEnabled(true);
    int lap = static_cast<int>(std::trunc(_value / MaxValue));
    // SetValue lets through exactly count full laps, one more than the last index. With three
    // colours of 100 each, 300 gives lap 3, cut to 2, and a fill of (300 - 200) / 100 = 1; uncut,
    // Colors[3] would be read past the end.
    lap = std::min(lap, count - 1);
    // The finished lap stays visible behind the current one: 250 of 100 half fills Colors[2] over
    // Colors[1].
    if (bg && lap >= 1) bg->color = Colors[lap - 1];
    if (fill) {
      fill->color = Colors[lap];
      fill->SetFillAmount((_value - MaxValue * static_cast<float>(lap)) / MaxValue);
    }
  }
  int n = static_cast<int>(std::trunc(_value));
  if (n < 0) n = 0;
  // Matters when MaxValue or Colors shrinks after the value was stored: 300 kept from before, with
  // MaxValue now 50 and three colours, is shown as 150.
  if (MaxValue * static_cast<float>(count) < static_cast<float>(n)) n = count * static_cast<int>(std::trunc(MaxValue));
  if (engine::ui::Text* t = ValueText.Get()) t->text = std::to_string(n);
}

// SetValue of this class only stores the fraction; the image sees it when this method runs.
void ProgressValueSetter::UpdateValue() {
  if (!_infiniteProgressImage) _infiniteProgressImage = GetComponent<InfiniteProgressImage>();
  InfiniteProgressImage* image = _infiniteProgressImage.Get();
  if (!image) return;
  // MaxValue is the setter's own, not the image's: 0.5 of 75 pushes 37. The image then applies its
  // own cap.
  image->SetValue(std::trunc(_value * static_cast<float>(MaxValue)));
  image->UpdateValue();
}

engine::Task<void> InfiniteProgressImageBinder::RebuildAsync() {
  InfiniteProgressImage* image = Target();
  if (!image) return engine::CompletedTask();
  // The cap needs the new maximum in place. Going from 100 to 200 with two colours, a value of 350
  // would be cut to 200 if it were set first.
  if (!_maxValue.empty()) image->MaxValue = Read(_maxValue);
  if (!_value.empty()) image->SetValue(Read(_value));
  return engine::CompletedTask();
}

}  // namespace kavro::controls::infiniteprogressimage

namespace kavro::controls::infiniteslider {

// Found on first need, so the binder can call this before the display has drawn; null when the
// object has no slider.
engine::ui::Slider* InfiniteSlider::Slider() {
  if (!_slider) _slider = GetComponent<engine::ui::Slider>();
  return _slider.Get();
}

void InfiniteSlider::SetValue(float v) {
  engine::ui::Slider* slider = Slider();
  // Without a slider the maximum is 0, so the value is stored uncapped and UpdateValue returns
  // without drawing.
  const float max = slider ? slider->MaxValue() : 0;
  const float count = static_cast<float>(Colors.size());
  if (max > 0 && std::trunc(v / max) >= count) v = max * count;
  _value = v;
  UpdateValue();
}

void InfiniteSlider::UpdateValue() {
  engine::ui::Slider* slider = Slider();
  if (!slider) return;
  const float max = slider->MaxValue();
  const int count = static_cast<int>(Colors.size());
  // Unlike InfiniteProgressImage, a value equal to the maximum already starts the second lap: with
  // two or more colours, 100 of 100 puts the slider at 0 over a background in Colors[0].
  if (_value < max) {
    slider->SetValue(_value);
    if (count >= 1) {
      if (engine::ui::Image* f = Fill.Get()) f->color = Colors[0];
    }
    if (engine::ui::Image* bg = BackgroundFill.Get()) bg->SetEnabled(false);
    if (engine::ui::Image* o = Overflow.Get()) o->color = {0.443f, 0.443f, 0.443f, 1};
    return;
  }
  // Checked only from one full lap on, since the branch above can move the slider even with no
  // colours.
  if (count == 0 || !(max > 0)) {
    base::LogWarning("InfiniteSlider: needs colours and a positive maximum");
    return;
  }
  if (engine::ui::Image* bg = BackgroundFill.Get()) bg->SetEnabled(true);
  int lap = static_cast<int>(std::trunc(_value / max));
  // With three colours and a maximum of 100, 300 gives lap 3, cut to 2, and the slider ends at 300
  // - 200 = 100.
  lap = std::max(1, std::min(lap, count - 1));
  // A single colour leaves the line above with 1, which is past the end of Colors; index 0 is the
  // only valid one.
  if (count < 2) lap = 0;
  if (engine::ui::Image* bg = BackgroundFill.Get(); bg && lap >= 1) bg->color = Colors[lap - 1];
  if (engine::ui::Image* f = Fill.Get()) f->color = Colors[lap];
  slider->SetValue(_value - max * static_cast<float>(lap));
  if (engine::ui::Image* o = Overflow.Get()) o->color = Colors[lap];
}

engine::Task<void> InfiniteSliderBinder::RebuildAsync() {
  InfiniteSlider* target = Target();
  if (!target) return engine::CompletedTask();
  engine::ui::Slider* slider = target->Slider();
  // The range belongs to the toolkit slider, not to the display, and must be set before the value,
  // which is capped against the slider's maximum.
  if (slider && !_minValue.empty()) slider->SetMinValue(Read(_minValue));
  if (slider && !_maxValue.empty()) slider->SetMaxValue(Read(_maxValue));
  if (!_value.empty()) target->SetValue(Read(_value));
  return engine::CompletedTask();
}

}  // namespace kavro::controls::infiniteslider

namespace kavro::controls::configslider {

void VolumeSlider::OnPointerUp(engine::ui::PointerEventData& eventData) {
  Slider::OnPointerUp(eventData);
  engine::Forget(Snap());
}

engine::Task<void> VolumeSlider::Snap() {
  // Tested after the co_await, because the component may be destroyed while the glide runs.
  engine::Ref<VolumeSlider> self(this);
  const float from = Value();
  // Ties go to the even number: 2.5 glides to 2 and 3.5 to 4.
  const float to = static_cast<float>(base::RoundHalfToEven(from));
  // A value set meanwhile by anything else (a reset, a new drag) ends the glide and keeps that
  // value: the glide neither undoes it nor reports its own.
  auto written = std::make_shared<float>(from);
  // Held by shared pointer because the step callback is moved into the tween, yet this coroutine
  // reads the outcome afterwards.
  auto taken = std::make_shared<bool>(false);
  // Named, not a temporary of the awaited call (a temporary there is freed twice by g++ 12).
  std::function<bool(float)> step = engine::WhileAlive(this, [from, to, written, taken](VolumeSlider* slider, float t) {
    if (slider->Value() != *written) {
      *taken = true;
      return false;
    }
    // The value is read back after the write, so a slider that adjusts what it is given is not
    // mistaken for an outside change on the next step.
    slider->SetValue(from + (to - from) * t);
    *written = slider->Value();
    return true;
  });
  std::function<float(float)> ease = &core::animation::Animation::EaseType::Sigmoid;
  co_await core::animation::Animation::Tween(this, std::move(step), 0.1f, std::move(ease));
  if (*taken) co_return;
  // Reports the whole-number target, not the slider's reading at this moment.
  if (self && self->OnVolumeChanged) self->OnVolumeChanged(static_cast<int32_t>(to));
}

// The first call fills the text before any change has been reported; the listener keeps it current
// from then on.
void HandleChangeVolumeSlider::Awake() {
  ShowValue();
  onValueChanged.AddListener(engine::WhileAlive(this, [](HandleChangeVolumeSlider* slider, float) { slider->ShowValue(); }));
}

void HandleChangeVolumeSlider::ShowValue() {
  if (!_sliderHandleText) {
    engine::ui::Graphic* g = targetGraphic.Get();
    // The graphic, its node or the child may be missing; the text then stays unset and the search
    // is repeated on the next call.
    engine::Node* child = g && g->GetNode() ? g->GetNode()->GetChild(0) : nullptr;
    if (child) _sliderHandleText = child->GetComponent<engine::ui::Text>();
  }
  engine::ui::Text* text = _sliderHandleText.Get();
  if (!text) return;
  // A value of 7.2 reads 07.
  text->text = base::Format(static_cast<int32_t>(base::RoundHalfToEven(Value())), "00");
}

HandleChangeVolumeSlider::HandleChangeVolumeSlider() = default;
HandleChangeVolumeSlider::HandleChangeVolumeSlider(const HandleChangeVolumeSlider&) = default;
HandleChangeVolumeSlider::~HandleChangeVolumeSlider() = default;

VolumeSlider::VolumeSlider() = default;
VolumeSlider::VolumeSlider(const VolumeSlider&) = default;
VolumeSlider::~VolumeSlider() = default;

}  // namespace kavro::controls::configslider

namespace kavro::controls::radarchart {

// Copies the list, so the caller may pass a local one, as the binder does. Null keeps the last
// polygon.
void RadarChartFill::SetParameter(const std::vector<float>* parameter) {
  if (!parameter) return;
  _parameter = *parameter;
  SetVerticesDirty();
}

void RadarChartFill::OnPopulateMesh(engine::ui::MeshBuilder& builder) {
  builder.Clear();
  const int n = static_cast<int>(_parameter.size());
  if (n < 1) {
    base::LogWarning("RadarChartFill: no values");
    return;
  }
  const engine::Rect r = GetPixelAdjustedRect();
  const engine::Vector2 c = r.Center();
  const float w = r.width, h = r.height;
  const engine::Color32 colour = engine::ui::ToColor32(color);
  builder.AddVert({c.x, c.y, 0}, colour, {0, 0});
  for (int i = 0; i < n; ++i) {
    // The 0.5 is a quarter turn, which puts the first axis straight up; four values lie at 90,
    // 180, 270 and 360 degrees.
    const float a = (2.0f * static_cast<float>(i) / static_cast<float>(n) + 0.5f) * std::numbers::pi_v<float>;
    // A value of 1 reaches the rectangle's inscribed ellipse: at height 100, a first value of 0.5
    // lies 25 above the centre. Larger values go outside.
    builder.AddVert({c.x + w / 2 * std::cos(a) * _parameter[i], c.y + h / 2 * std::sin(a) * _parameter[i], 0}, colour,
                    {0, 0});
  }
  for (int i = 0; i <= n - 2; ++i) builder.AddTriangle(0, i + 1, i + 2);
  builder.AddTriangle(0, n, 1);
}

}  // namespace kavro::controls::radarchart

namespace core::binder {

void RadarChartFillBinder::SetParameters(std::string path) {
  if (_parameters == path) return;
  _parameters = std::move(path);
  binding::DataBinding::Register(_parameters, this);
  SetDirty(false);
}

// Covers a path already in the field when the object wakes, which never went through
// SetParameters.
void RadarChartFillBinder::Awake() {
  if (!_parameters.empty()) binding::DataBinding::Register(_parameters, this);
}

void RadarChartFillBinder::OnDestroy() {
  DataBinder::OnDestroy();
  _target.Reset();
}

engine::Task<void> RadarChartFillBinder::RebuildAsync() {
  if (!_target) _target = GetComponent<kavro::controls::radarchart::RadarChartFill>();
  auto* chart = _target.Get();
  if (!chart) return engine::CompletedTask();
  const engine::reflect::Value v = binding::DataBinding::GetValue(_parameters, GetNode());
  std::vector<float> values;
  bool ok = v.IsOwnedList() && v.list();
  if (ok) {
    for (const auto& item : *v.list()) {
      if (!item.IsNumber()) {
        ok = false;
        break;
      }
      values.push_back(engine::reflect::ConvertToFloat(item));
    }
  }
  // One item that is not a number rejects the whole list and leaves the chart as it was. An empty
  // list is accepted, and the chart then warns and draws nothing.
  chart->SetParameter(ok ? &values : nullptr);
  return engine::CompletedTask();
}

}  // namespace core::binder

namespace kavro::text {

void NumberText::Update() {
  if (!_text) _text = GetComponent<engine::ui::Text>();
  engine::ui::Text* t = _text.Get();
  if (!t) return;
  std::string s = std::to_string(Number);
  // An unchanged number leaves the text component unwritten.
  if (t->text != s) t->text = std::move(s);
}

}  // namespace kavro::text
