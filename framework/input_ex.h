// The seam through which game code reads the fingers on the screen (none with a mouse).
#pragma once

#include <vector>

#include "engine/ui/event_system.h"

namespace kavro::scenes::game {

class InputEx {
 public:
  static int touchCount() { return engine::ui::Input::touchCount(); }
  static std::vector<engine::ui::Touch> touches() { return engine::ui::Input::touches(); }
};

}  // namespace kavro::scenes::game
