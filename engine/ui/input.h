// Touches, the multi-touch switch and the mouse position.
#pragma once

#include <vector>

#include "engine/core/vector.h"
#include "engine/ui/touch.h"

namespace engine::ui {

class Input {
 public:
  // The fingers on the screen this frame (a lifted finger stays, Ended, until the next frame).
  static std::vector<Touch> touches();
  static int touchCount();
  // When off, a second finger is ignored while one is down.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // The last mouse position.
  static Vector2 mousePosition();
};

}  // namespace engine::ui
