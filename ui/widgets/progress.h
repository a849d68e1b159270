// Value displays: fill bars, wrapping lap bars and sliders with their binders, the volume
// slider with its two-digit handle, a radar polygon and an integer text.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "binding/data_binder.h"
#include "binding/data_binding.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/controls.h"
#include "engine/ui/graphic.h"

namespace kavro::controls {

// What the binders of the value displays share: the paths of the minimum, the maximum and the
// value (a path set later registers at once; the same path again does nothing), and the display
// on their own object, found on first use. A display without a minimum ignores its path.
template <class Display>
class ValueBinderOf : public core::binding::DataBinder {
 public:
  void SetMinValue(std::string path) { ChangePath(_minValue, std::move(path)); }
  void SetMaxValue(std::string path) { ChangePath(_maxValue, std::move(path)); }
  void SetValue(std::string path) { ChangePath(_value, std::move(path)); }
  void Awake() override {
    for (const std::string* p : {&_minValue, &_maxValue, &_value})
      if (!p->empty()) core::binding::DataBinding::Register(*p, this);
  }
  void OnDestroy() override {
    DataBinder::OnDestroy();
    _target.Reset();
  }

  std::string _minValue;
  std::string _maxValue;
  std::string _value;

 protected:
  Display* Target() {
    if (!_target) _target = GetComponent<Display>();
    return _target.Get();
  }
  float Read(const std::string& path) const { return core::binding::DataBinding::GetValue<float>(path, GetNode()); }

 private:
  void ChangePath(std::string& field, std::string path) {
    if (field == path) return;
    field = std::move(path);
    core::binding::DataBinding::Register(field, this);
    SetDirty(false);
  }

  engine::Ref<Display> _target;

 public:
  using RefFields = engine::RefFields<&ValueBinderOf::_target>;
};

}  // namespace kavro::controls

namespace kavro::controls::progressimage {

class ProgressImage : public engine::CloneableComponent<ProgressImage> {
 public:
  engine::Ref<engine::ui::Image> Fill;
  bool IsMaxValueFillColorChange = false;
  engine::Color MaxValueFillColor{1, 1, 1, 1};
  float MaxValue = 100;

  float Value() const { return _value; }
  void SetValue(float v);
  void UpdateValue();
  void Update() override { UpdateValue(); }

 private:
  float _value = 0;
 public:
  using RefFields = engine::RefFields<&ProgressImage::Fill>;
};

class ProgressImageBinder : public engine::CloneableComponent<ProgressImageBinder, ValueBinderOf<ProgressImage>> {
 public:
  const std::string& MaxValue() const { return _maxValue; }
  const std::string& Value() const { return _value; }
  engine::Task<void> RebuildAsync() override;
};

}  // namespace kavro::controls::progressimage

namespace kavro::controls::infiniteprogressimage {

class InfiniteProgressImage : public engine::CloneableComponent<InfiniteProgressImage> {
 public:
  engine::Ref<engine::ui::Image> Fill;
  engine::Ref<engine::ui::Image> BackgroundFill;
  engine::Ref<engine::ui::Text> ValueText;
  std::vector<engine::Color> Colors;
  float MaxValue = 100;

  float Value() const { return _value; }
  // Limited to MaxValue times the number of colours.
  void SetValue(float v);
  engine::Color BackGroundColor() const { return _backGroundColor; }
  void SetBackGroundColor(engine::Color c);
  void UpdateValue();
  void Update() override { UpdateValue(); }

  engine::Color _backGroundColor{1, 1, 1, 1};

 private:
  float _value = 0;
 public:
  using RefFields = engine::RefFields<&InfiniteProgressImage::Fill,
                                      &InfiniteProgressImage::BackgroundFill,
                                      &InfiniteProgressImage::ValueText>;
};

// Pushes a fraction of MaxValue into the image of its object.
class ProgressValueSetter : public engine::CloneableComponent<ProgressValueSetter> {
 public:
  float Value() const { return _value; }
  void SetValue(float v) { _value = v; }
  int32_t MaxValue = 0;
  void UpdateValue();
  void OnDestroy() override { _infiniteProgressImage.Reset(); }

 private:
  float _value = 0;
  engine::Ref<InfiniteProgressImage> _infiniteProgressImage;
 public:
  using RefFields = engine::RefFields<&ProgressValueSetter::_infiniteProgressImage>;
};

class InfiniteProgressImageBinder
    : public engine::CloneableComponent<InfiniteProgressImageBinder, ValueBinderOf<InfiniteProgressImage>> {
 public:
  engine::Task<void> RebuildAsync() override;
};

}  // namespace kavro::controls::infiniteprogressimage

namespace kavro::controls::infiniteslider {

// Laps drawn on a toolkit slider: its maximum is one lap.
class InfiniteSlider : public engine::CloneableComponent<InfiniteSlider> {
 public:
  engine::Ref<engine::ui::Image> Fill;
  engine::Ref<engine::ui::Image> BackgroundFill;
  std::vector<engine::Color> Colors;
  engine::Ref<engine::ui::Image> Overflow;

  float Value() const { return _value; }
  void SetValue(float v);
  void UpdateValue();
  engine::ui::Slider* Slider();
  void OnDestroy() override { _slider.Reset(); }

 private:
  engine::Ref<engine::ui::Slider> _slider;
  float _value = 0;
 public:
  using RefFields = engine::RefFields<&InfiniteSlider::Fill,
                                      &InfiniteSlider::BackgroundFill,
                                      &InfiniteSlider::Overflow,
                                      &InfiniteSlider::_slider>;
};

class InfiniteSliderBinder : public engine::CloneableComponent<InfiniteSliderBinder, ValueBinderOf<InfiniteSlider>> {
 public:
  engine::Task<void> RebuildAsync() override;
};

}  // namespace kavro::controls::infiniteslider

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

namespace kavro::controls::radarchart {

// A filled polygon: one axis per value, the first pointing up, counter-clockwise.
class RadarChartFill : public engine::CloneableComponent<RadarChartFill, engine::ui::Image> {
 public:
  const std::vector<float>& Parameter() const { return _parameter; }
  // Ignores none (nullopt).
  void SetParameter(const std::vector<float>* parameter);
  void Start() override { SetVerticesDirty(); }

 protected:
  void OnPopulateMesh(engine::ui::MeshBuilder& builder) override;

 private:
  std::vector<float> _parameter{0.5f, 0.5f, 0.5f};
};

}  // namespace kavro::controls::radarchart

namespace core::binder {

class RadarChartFillBinder : public engine::CloneableComponent<RadarChartFillBinder, binding::DataBinder> {
 public:
  void SetParameters(std::string path);
  void Awake() override;
  engine::Task<void> RebuildAsync() override;
  void OnDestroy() override;

  std::string _parameters;

 private:
  engine::Ref<kavro::controls::radarchart::RadarChartFill> _target;
 public:
  using RefFields = engine::RefFields<&RadarChartFillBinder::_target>;
};

}  // namespace core::binder

// (Not kavro::core: a nested "core" would hide the framework's namespace inside kavro.)
namespace kavro::text {

class NumberText : public engine::CloneableComponent<NumberText> {
 public:
  int32_t Number = 0;
  void Update() override;
  void OnDestroy() override { _text.Reset(); }

 private:
  engine::Ref<engine::ui::Text> _text;
 public:
  using RefFields = engine::RefFields<&NumberText::_text>;
};

}  // namespace kavro::text
