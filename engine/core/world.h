#pragma once

#include <cstdint>

namespace engine {

// The scene graph's per-frame driver, a static facade over one resettable state.
class World {
 public:
  // Frees every scene, node and component without callbacks and starts with one empty active
  // scene (named ""), keeping nothing of the build list. For tests and start-up.
  static void Reset();

  // Subscribes the passes below to the main loop's Update, LateUpdate and Cleanup phases.
  static void AttachToMainLoop();
  static void DetachFromMainLoop();

  // Update pass: queued scene loads and unloads, then Start of new components, then Update.
  static void RunUpdate();
  // LateUpdate of every active and enabled component.
  static void RunLateUpdate();
  // Frees the objects destroyed this frame.
  static void FlushDestroys();

  // Components with a per-frame hook, for diagnostics.
  static std::int64_t TickingComponentCount();
};

}  // namespace engine
