/*
 * Each frame the overlay takes the last complete frame's times from the timing service, gives the
 * bar their shares of the budget and adds to a running window, which becomes the text line when
 * the clock's whole second changes. The memory class is looked up once, in Start, so the plug-in
 * has to be installed before that.
 */
#include "debug/profiling/profiling_ui.h"

#include <cmath>

#include "base/format.h"
#include "debug/profiling/custom_player_loop.h"
#include "debug/profiling/precull_notificate.h"
#include "debug/profiling/profiling_meter.h"
#include "engine/core/node.h"
#include "engine/loop/time.h"
#include "engine/platform/plugin_class.h"
#include "engine/ui/camera.h"
#include "engine/ui/controls.h"

namespace profiling {

void InstallMemoryPlugin() {
  engine::platform::PluginClass::Install(kMemoryPluginClass, kMemoryPluginMethod, [] { return engine::platform::ResidentKilobytes(); });
}

void ProfilingUI::Start() {
  SetCameraForPreCulling();
  getUsedMemorySizeClass = engine::platform::PluginClass::Find(kMemoryPluginClass);
}

void ProfilingUI::SetCameraForPreCulling() {
  // The wait for present is used only with a separate render thread, so otherwise no camera needs
  // the hook.
  if (!engine::ui::Camera::RendersOnSeparateThread()) return;
  const auto cameras = engine::ui::Camera::allCameras();
  for (engine::ui::Camera* camera : cameras) {
    engine::Node* node = camera->GetNode();
    if (node && !node->GetComponent<PrecullingNotificate>()) node->AddComponent<PrecullingNotificate>();
  }
}

void ProfilingUI::ToggleActive() { GetNode()->SetActive(!GetNode()->ActiveSelf()); }

void ProfilingUI::UpdateExpectedExecuteTime() {
  const int fps = engine::Time::targetFrameRate();
  // A rate below 1 counts as 60 frames a second, which also keeps the budget above zero for the
  // divisions by it.
  expectedExecuteTime = fps < 1 ? 1.0f / 60 : 1.0f / static_cast<float>(fps);
}

void ProfilingUI::UpdateMainThreadMeter() {
  using C = CustomPlayerLoop;
  float frame = C::GetLastExecuteTime();
  const float script = C::GetUpdateTime() + C::GetLateUpdateTime() + C::GetFixedUpdateTime() + C::GetRoutineTime();
  const float animation = C::GetDirectorUpdateTime() + C::GetAnimatorUpdateTime();
  float rendering = C::GetRenderingTime();
  const float physics = C::GetPhysicsTime();
  if (engine::ui::Camera::RendersOnSeparateThread()) {
    // The wait lies inside both the frame and its drawing, so it leaves both and the share of
    // other work stays the same: 5 ms of drawing with 2 ms of wait counts as 3 ms.
    frame -= C::GetGfxWaitForPresent();
    rendering -= C::GetGfxWaitForPresent();
  }
  if (!mainThreadMeter) return;
  const float budget = expectedExecuteTime;
  mainThreadMeter->SetParameter(MeterIdxScript, script / budget);
  mainThreadMeter->SetParameter(MeterIdxAnimator, animation / budget);
  mainThreadMeter->SetParameter(MeterIdxRendeing, rendering / budget);
  mainThreadMeter->SetParameter(MeterIdxPhysics, physics / budget);
  // The remainder, so the five shares add up to the frame time over the budget.
  mainThreadMeter->SetParameter(MeterIdxOther, (frame - script - animation - rendering - physics) / budget);
}

float ProfilingUI::GetUsedMemorySize() {
  if (!getUsedMemorySizeClass) return 0;
  auto kb = getUsedMemorySizeClass->CallStaticLong(kMemoryPluginMethod);
  // Kilobytes to megabytes: 308480 gives 301.25. A call without a result reads as 0.
  return kb ? static_cast<float>(*kb) / 1024 : 0;
}

void ProfilingUI::GotoNextSec(int sec) {
  sumExecuteTime = 0;
  sumCount = 0;
  // Takes the second just seen, not the old one plus one, so seconds skipped by a long frame are
  // not made up.
  currentStartSec = sec;
}

void ProfilingUI::Update() {
  UpdateExpectedExecuteTime();
  UpdateMainThreadMeter();
  const int sec = static_cast<int>(CustomPlayerLoop::Now());
  sumExecuteTime += CustomPlayerLoop::GetLastExecuteTime();
  sumCount += 1;
  // The frame that sees a new second is already counted, so it closes the old window and the count
  // is at least 1 in the division below.
  if (sec == currentStartSec) return;
  if (frameRateText) {
    frameRateText->text = "FPS: " + std::to_string(sumCount) + " (" +
                          base::Format(sumExecuteTime / static_cast<float>(sumCount) * 1000, "F2") + "ms)\nMem: " +
                          base::Format(GetUsedMemorySize(), "F2") + "MB";
  }
  GotoNextSec(sec);
}

}  // namespace profiling
