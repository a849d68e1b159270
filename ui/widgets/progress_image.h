// A fill bar and its binder.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "ui/widgets/value_binder.h"

namespace kavro::controls::progressimage {

class ProgressImage : public engine::CloneableComponent<ProgressImage> {
 public:
  engine::Ref<engine::ui::Image> Fill;
  // When false, UpdateValue leaves the fill's colour alone; when true, it also writes white below
  // the maximum.
  bool IsMaxValueFillColorChange = false;
  engine::Color MaxValueFillColor{1, 1, 1, 1};
  // Must be above zero, or UpdateValue warns and leaves the fill unchanged.
  float MaxValue = 100;

  float Value() const { return _value; }
  void SetValue(float v);
  void UpdateValue();
  // Redrawing here lets direct writes to the public fields show without a SetValue call.
  void Update() override { UpdateValue(); }

 private:
  float _value = 0;
 public:
  using RefFields = engine::RefFields<&ProgressImage::Fill>;
};

class ProgressImageBinder : public engine::CloneableComponent<ProgressImageBinder, ValueBinderOf<ProgressImage>> {
 public:
  // This and Value return binding paths; the numbers are read in RebuildAsync.
  const std::string& MaxValue() const { return _maxValue; }
  const std::string& Value() const { return _value; }
  engine::Task<void> RebuildAsync() override;
};

}  // namespace kavro::controls::progressimage
