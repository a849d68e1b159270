/*
 * Update turns the stored shares into layout each frame, so a value set between two updates shows
 * at the next one.
 */
#include "debug/profiling/profiling_meter.h"

#include "engine/core/rect_transform.h"

namespace profiling {

void ProfilingMeter::Awake() {
  meterLength = static_cast<int>(meters.size());
  parameters.assign(meterLength, 0.0f);
}

void ProfilingMeter::SetParameter(int idx, float param) {
  if (idx >= 0 && idx < meterLength) parameters[idx] = param;
}

void ProfilingMeter::Update() {
  float s = 0;
  for (int i = 0; i < meterLength; ++i) {
    if (engine::RectTransform* meter = meters[i].Get()) {
      meter->SetSizeDelta({parameters[i] * 100, meter->SizeDelta().y});
      meter->SetAnchoredPosition({s * 100, meter->AnchoredPosition().y});
    }
    // Counted even when the segment is gone: shares 0.15 and 0.2 still put the third at 35.
    s += parameters[i];
  }
}

}  // namespace profiling
