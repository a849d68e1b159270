/*
 * Measures chosen steps of the frame loop by placing a start and an end step around each, and
 * keeps the results of the last finished frame for reading. Init builds the wrapped loop and
 * installs it. In each frame Loop1stPoint stamps the start, the timers add up their steps, and
 * LoopLastPoint publishes the sums and resets the timers. All of this goes through the one static
 * State behind S().
 */
#include "debug/profiling/custom_player_loop.h"

#include <cmath>
#include <limits>

#include "base/reset_registry.h"
#include "engine/loop/time.h"

namespace profiling {
namespace {

using engine::LoopKey;

struct State {
  // Parallel lists in the order of the profiled keys; the timers stay where they are, so that
  // the loop's points can hold them.
  std::vector<std::pair<LoopKey, std::unique_ptr<CustomPlayerLoop::ProfilingUpdate>>> profilingSubSystem;
  std::vector<std::pair<LoopKey, float>> prevSubSystemExecuteTime;
  CustomPlayerLoop::ProfilingUpdate* rendering = nullptr;
  float loopStartTime = 0;
  float prevLoopExecuteTime = 0;
  float gfxWaitForPresentExecOnFinishRendering = 0;
  float firstPreCullingPoint = 0;
  float (*clock)() = nullptr;
};

State& S() {
  static State state;
  return state;
}

CustomPlayerLoop::ProfilingUpdate* TimerOf(LoopKey key) {
  for (auto& [k, timer] : S().profilingSubSystem)
    if (k == key) return timer.get();
  return nullptr;
}

}  // namespace

// Without a set clock the engine's real time is used. The clock is part of State, so Reset drops
// it as well.
float CustomPlayerLoop::Now() { return S().clock ? S().clock() : engine::Time::realtimeSinceStartup(); }
void CustomPlayerLoop::SetClock(float (*now)()) { S().clock = now; }

void CustomPlayerLoop::ProfilingUpdate::Start() { startTime = Now(); }

void CustomPlayerLoop::ProfilingUpdate::End() {
  endTime = Now();
  // Adds instead of assigning, since a step may run more than once before the frame's last point:
  // runs of 2 ms and 3 ms give 5 ms.
  executeTime += endTime - startTime;
}

const std::vector<LoopKey>& CustomPlayerLoop::ProfiledSubPhases() {
  static const std::vector<LoopKey> keys = {
      LoopKey::BehaviourUpdate,   LoopKey::BehaviourLateUpdate, LoopKey::FixedBehaviourUpdate, LoopKey::RoutineResumption,
      LoopKey::DirectorUpdate,    LoopKey::AnimatorUpdate,      LoopKey::RendererUpdate,       LoopKey::SkinnedMeshUpdate,
      LoopKey::GraphicsFinish,    LoopKey::PhysicsFixedStep};
  return keys;
}

void CustomPlayerLoop::Init() {
  engine::FrameLoop::Install(AppendProfilingLoopSystem(engine::FrameLoop::Default(), ProfiledSubPhases()));
}

std::vector<engine::LoopSystem> CustomPlayerLoop::AppendProfilingLoopSystem(std::vector<engine::LoopSystem> loop,
                                                                            const std::vector<LoopKey>& profilePoints) {
  State& s = S();
  // This frees the timers that a previously built loop points to, so that loop must not run again
  // after this call.
  s.profilingSubSystem.clear();
  s.prevSubSystemExecuteTime.clear();
  auto add = [&](LoopKey key) {
    // A key gets one timer only, so GraphicsFinish can be in the caller's list and still be added
    // below.
    if (TimerOf(key)) return;
    s.profilingSubSystem.emplace_back(key, std::make_unique<ProfilingUpdate>());
    s.prevSubSystemExecuteTime.emplace_back(key, 0.0f);
  };
  for (LoopKey key : profilePoints) add(key);
  add(LoopKey::GraphicsFinish);  // the frame time ends with it
  s.rendering = TimerOf(LoopKey::GraphicsFinish);

  for (size_t i = 0; i < loop.size(); ++i) {
    std::vector<engine::LoopSystem> steps;
    // The first point opens the first phase and the last point closes the last, so all other steps
    // lie between them; a loop with one phase gets both.
    if (i == 0) steps.push_back({LoopKey::Custom, &CustomPlayerLoop::Loop1stPoint, {}});
    for (auto& step : loop[i].subSystems) {
      ProfilingUpdate* timer = TimerOf(step.key);
      if (!timer) {
        steps.push_back(std::move(step));
        continue;
      }
      // With B profiled, the steps A, B become A, start, B, end.
      steps.push_back({LoopKey::Custom, [timer] { timer->Start(); }, {}});
      steps.push_back(std::move(step));
      steps.push_back({LoopKey::Custom, [timer] { timer->End(); }, {}});
    }
    if (i + 1 == loop.size()) steps.push_back({LoopKey::Custom, &CustomPlayerLoop::LoopLastPoint, {}});
    loop[i].subSystems = std::move(steps);
  }
  return loop;
}

float CustomPlayerLoop::GetProfilingTime(LoopKey key) {
  for (const auto& [k, time] : S().prevSubSystemExecuteTime)
    if (k == key) return time;
  // A key that is not profiled reads as 0, just like a step that took no time.
  return 0;
}

float CustomPlayerLoop::GetLastExecuteTime() { return S().prevLoopExecuteTime; }
float CustomPlayerLoop::GetGfxWaitForPresent() { return S().gfxWaitForPresentExecOnFinishRendering; }

void CustomPlayerLoop::OnPreCulling() {
  State& s = S();
  // Zero stands for "not seen yet this frame", so only the first culling is stamped and later ones
  // leave it alone.
  if (std::abs(s.firstPreCullingPoint) < std::numeric_limits<float>::min()) s.firstPreCullingPoint = Now();
}

void CustomPlayerLoop::Loop1stPoint() { S().loopStartTime = Now(); }

void CustomPlayerLoop::LoopLastPoint() {
  State& s = S();
  if (!s.rendering) return;
  const float renderingEnd = s.rendering->GetEndTime();
  for (size_t i = 0; i < s.profilingSubSystem.size(); ++i) {
    ProfilingUpdate& timer = *s.profilingSubSystem[i].second;
    s.prevSubSystemExecuteTime[i].second = timer.GetExecuteTime();
    timer.Reset();
  }
  // The frame ends with GraphicsFinish, not here: start 10 ms, rendering end 22 ms and this point
  // at 26 ms give 12 ms.
  s.prevLoopExecuteTime = renderingEnd - s.loopStartTime;
  // Rendering started at 50 ms and first culling at 54 ms give a wait of 4 ms; a frame without
  // culling gives 0.
  s.gfxWaitForPresentExecOnFinishRendering = s.firstPreCullingPoint >= std::numeric_limits<float>::min()
                                                 ? s.firstPreCullingPoint - s.rendering->GetStartTime()
                                                 : 0.0f;
  s.firstPreCullingPoint = 0;
}

void CustomPlayerLoop::Reset() { S() = State(); }

}  // namespace profiling

namespace {
// The constant exists so that the reset is registered during static initialisation.
[[maybe_unused]] const bool kReset0 =
    base::RegisterReset(base::Layer::Game, "CustomPlayerLoop", [] { ::profiling::CustomPlayerLoop::Reset(); });
}  // namespace
