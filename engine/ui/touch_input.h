// The touches down this frame, with pressure where the device reports it. A stand-in that the
// platform (or a test) fills.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::ui {

enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
  float pressure = 1;
  // 0 when the device reports none.
  float maximumPossiblePressure = 1;
  TouchType type = TouchType::Direct;
};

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
