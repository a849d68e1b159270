// Hooks the UI toolkit into the frame: pointer input in the Input phase, then the layout and
// mesh rebuild of dirty rectangles and graphics at the start of the end-of-frame phase, before
// the end-of-frame waits resume.
#pragma once

namespace engine::ui {

class UISystem {
 public:
  static constexpr int kRebuildOrder = -10000;
  static void AttachToMainLoop();
  static void DetachFromMainLoop();
  // The layout and graphic rebuild pass.
  static void PerformUpdate();
  // Clears input, screen size, registries and queued rebuilds. For tests.
  static void Reset();
};

}  // namespace engine::ui
