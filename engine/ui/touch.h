// A finger on the screen: where it is and how it moved (the pointer input's touches), and how
// hard it presses where the device reports it (the touch input's stand-in). Mouse input never
// makes touches.
#pragma once

#include "engine/core/vector.h"

namespace engine::ui {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
enum class TouchType { Direct, Indirect, Stylus };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  float pressure = 1;
  // 0 when the device reports none.
  float maximumPossiblePressure = 1;
  TouchType type = TouchType::Direct;
};

}  // namespace engine::ui
