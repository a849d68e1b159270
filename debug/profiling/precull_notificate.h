// Put on a camera's object: reports to the timing service when the camera is about to cull.
#pragma once

#include "debug/profiling/custom_player_loop.h"
#include "engine/core/component.h"
#include "engine/ui/camera.h"

namespace profiling {

class PrecullingNotificate : public engine::CloneableComponent<PrecullingNotificate>,
                             public engine::ui::ICameraPreCullHook {
 public:
  void OnPreCull() override { CustomPlayerLoop::OnPreCulling(); }
};

}  // namespace profiling
