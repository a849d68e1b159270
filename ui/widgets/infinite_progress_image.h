// A fill bar that wraps in laps of its colours, its value setter and its binder.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/value_binder.h"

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
