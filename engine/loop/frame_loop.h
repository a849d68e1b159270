// The frame as a tree of keyed steps: top-level phases, each a list of sub-phases. A tool reads
// the tree, rebuilds it with entries of its own around the engine's, and installs it; Tick then
// runs the installed tree. The fixed-step phase runs its sub-phases once per fixed step of the
// frame (none unless set), so they can run several times in one frame, or not at all.
#pragma once

#include <functional>
#include <vector>

namespace engine {

enum class LoopKey : int {
  // Top-level phases.
  InputPhase,
  FixedUpdatePhase,
  UpdatePhase,
  LateUpdatePhase,
  EndOfFramePhase,
  CleanupPhase,
  // Sub-phases, in the order of the engine's tree.
  PostedWork,            // work posted from any thread
  InputEvents,           // Input subscribers
  FixedBehaviourUpdate,  // behaviours' fixed-step update (the engine has none)
  PhysicsFixedStep,      // the physics step (the engine has none)
  BehaviourUpdate,       // Update subscribers: the behaviours' per-frame update
  DirectorUpdate,        // timeline directors
  AnimatorUpdate,        // animators
  RoutineResumption,     // task continuations due this frame
  BehaviourLateUpdate,   // LateUpdate subscribers
  RendererUpdate,        // renderers' bounds (the engine has none)
  SkinnedMeshUpdate,     // skinned meshes (the engine has none)
  EndOfFrameUpdate,      // EndOfFrame subscribers (layout and canvas rebuilds)
  GraphicsFinish,        // cameras cull and the frame's drawing ends
  EndOfFrameWaits,       // end-of-frame task continuations
  CleanupUpdate,         // Cleanup subscribers (deferred destroys, releases)
  FreeRoutines,          // frames of tasks that can never complete
  // Entries of a tool's own.
  Custom,
};
constexpr int kLoopKeyCount = static_cast<int>(LoopKey::Custom) + 1;

struct LoopSystem {
  LoopKey key = LoopKey::Custom;
  // The step's work; for a top-level phase, run before its sub-phases (usually empty).
  std::function<void()> run;
  std::vector<LoopSystem> subSystems;
};

class FrameLoop {
 public:
  // The engine's own tree.
  static std::vector<LoopSystem> Default();
  // The tree Tick runs.
  static const std::vector<LoopSystem>& Current();
  // Installed during a tick, the tree takes over from the next one.
  static void Install(std::vector<LoopSystem> loop);

  // The work of an engine sub-phase that a module above the loop provides (the directors',
  // the animators', the cameras' cull); empty: the sub-phase does nothing.
  static void SetWork(LoopKey key, std::function<void()> work);

  // Fixed steps per frame: how often the fixed-step phase runs in each Tick.
  static int FixedSteps();
  static void SetFixedSteps(int steps);
};

}  // namespace engine
