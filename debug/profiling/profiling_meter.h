// The stacked bar of the performance overlay: segments side by side in index order, each as
// wide as its share of the frame budget (one whole budget is 100 layout units).
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {
class RectTransform;
}

namespace profiling {

class ProfilingMeter : public engine::CloneableComponent<ProfilingMeter> {
 public:
  std::vector<engine::Ref<engine::RectTransform>> meters;

  void SetParameter(int idx, float param);
  const std::vector<float>& Parameters() const { return parameters; }

  void Awake() override;
  void Update() override;

 private:
  int meterLength = 0;
  std::vector<float> parameters;

 public:
  using RefFields = engine::RefFields<&ProfilingMeter::meters>;
};

}  // namespace profiling
