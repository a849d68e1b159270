// The performance overlay: frames of the last second, the average frame time and the used
// memory as a text line, and the last frame split into script, physics, animation, drawing and
// other work on a stacked bar against the frame budget.
#pragma once

#include <memory>

#include "engine/core/component.h"

namespace engine::ui {
class Text;
}
namespace engine::platform {
class PluginClass;
}

namespace profiling {

class ProfilingMeter;

// The memory plug-in: its class, and its method giving the used memory in kilobytes.
constexpr const char* kMemoryPluginClass = "com.pelvargames.memorychecker.Main";
constexpr const char* kMemoryPluginMethod = "getUsedMemorySize";
// Installs the memory plug-in of this platform: the process's resident memory.
void InstallMemoryPlugin();

class ProfilingUI : public engine::CloneableComponent<ProfilingUI> {
 public:
  static constexpr int MeterIdxScript = 0;
  static constexpr int MeterIdxPhysics = 1;
  static constexpr int MeterIdxAnimator = 2;
  static constexpr int MeterIdxRendeing = 3;
  static constexpr int MeterIdxOther = 4;

  engine::ui::Text* frameRateText = nullptr;
  ProfilingMeter* mainThreadMeter = nullptr;

  void Start() override;
  void Update() override;
  void ToggleActive();

 private:
  void SetCameraForPreCulling();
  void GotoNextSec(int sec);
  float GetUsedMemorySize();
  void UpdateExpectedExecuteTime();
  void UpdateMainThreadMeter();

  float expectedExecuteTime = 1.0f / 60;
  float sumExecuteTime = 0;
  int sumCount = 0;
  int currentStartSec = 0;
  std::shared_ptr<engine::platform::PluginClass> getUsedMemorySizeClass;

 public:
  using RefFields = engine::RefFields<&ProfilingUI::frameRateText, &ProfilingUI::mainThreadMeter>;
};

}  // namespace profiling
