// A radar polygon of values and its binder.
#pragma once

#include <string>
#include <vector>

#include "binding/data_binder.h"
#include "engine/core/component.h"
#include "engine/ui/graphic.h"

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
