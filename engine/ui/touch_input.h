// The touches down this frame, with pressure where the device reports it. A stand-in that the
// platform (or a test) fills.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/touch.h"

namespace engine::ui {

class TouchInput {
 public:
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool TouchPressureSupported();

  static void SetTouches(std::vector<Touch> touches);
  static void SetTouchPressureSupported(bool supported);
  static void Reset();
};

}  // namespace engine::ui
