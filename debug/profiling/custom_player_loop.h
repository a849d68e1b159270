// The frame timing service: timing points around ten sub-phases of the frame loop, and the
// times of the last complete frame. Installed once after the first scene has loaded, in every
// run; each point only reads the clock and stores or adds one float.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/loop/frame_loop.h"

namespace profiling {

class CustomPlayerLoop {
 public:
  class ProfilingUpdate {
   public:
    void Start();
    // Adds the time since Start: a sub-phase run several times in a frame accumulates.
    void End();
    void Reset() { executeTime = 0; }
    float GetStartTime() const { return startTime; }
    float GetEndTime() const { return endTime; }
    float GetExecuteTime() const { return executeTime; }

   private:
    friend class CustomPlayerLoop;
    float startTime = 0;
    float endTime = 0;
    float executeTime = 0;
  };

  // The profiled sub-phases, in this order.
  static const std::vector<engine::LoopKey>& ProfiledSubPhases();

  // Builds the timing points into the engine's frame tree and installs it.
  static void Init();
  // The tree with a start and an end point around each profiled sub-phase, the frame's first
  // point before everything and its last after everything.
  static std::vector<engine::LoopSystem> AppendProfilingLoopSystem(std::vector<engine::LoopSystem> loop,
                                                                   const std::vector<engine::LoopKey>& profilePoints);

  // The sub-phase's total in the last complete frame; 0 when it is not profiled.
  static float GetProfilingTime(engine::LoopKey key);
  static float GetUpdateTime() { return GetProfilingTime(engine::LoopKey::BehaviourUpdate); }
  static float GetLateUpdateTime() { return GetProfilingTime(engine::LoopKey::BehaviourLateUpdate); }
  static float GetFixedUpdateTime() { return GetProfilingTime(engine::LoopKey::FixedBehaviourUpdate); }
  static float GetRoutineTime() { return GetProfilingTime(engine::LoopKey::RoutineResumption); }
  static float GetDirectorUpdateTime() { return GetProfilingTime(engine::LoopKey::DirectorUpdate); }
  static float GetAnimatorUpdateTime() { return GetProfilingTime(engine::LoopKey::AnimatorUpdate); }
  static float GetRenderingTime() { return GetProfilingTime(engine::LoopKey::GraphicsFinish); }
  static float GetPhysicsTime() { return GetProfilingTime(engine::LoopKey::PhysicsFixedStep); }

  // The last frame's main-thread time: from its first point to the end of its drawing.
  static float GetLastExecuteTime();
  // The part of the last frame's drawing spent before the first camera culled.
  static float GetGfxWaitForPresent();

  static void OnPreCulling();
  static void Loop1stPoint();
  static void LoopLastPoint();

  // The clock the points read: the real time since start-up, in seconds; tests script it.
  static float Now();
  static void SetClock(float (*now)());

  static void Reset();
};

}  // namespace profiling
