// The frame tree: what the engine's tree runs and in which order, a rebuilt tree installed in
// its place, the fixed-step phase's repeats, and a reset back to the engine's own.
#include "engine/loop/frame_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/loop/main_loop.h"

namespace engine {
namespace {

std::vector<std::string> g_log;

TEST(FrameLoopTest, TheEnginesTreeRunsItsSubPhasesInOrderWithTheWorkModulesGive) {
  g_log.clear();
  MainLoop::Subscribe(Phase::Update, 0, [] { g_log.push_back("update"); });
  MainLoop::Subscribe(Phase::LateUpdate, 0, [] { g_log.push_back("late"); });
  MainLoop::Subscribe(Phase::EndOfFrame, 0, [] { g_log.push_back("end"); });
  for (LoopKey key : {LoopKey::AnimatorUpdate, LoopKey::DirectorUpdate, LoopKey::GraphicsFinish,
                      LoopKey::FixedBehaviourUpdate, LoopKey::PhysicsFixedStep}) {
    FrameLoop::SetWork(key, [key] { g_log.push_back("work" + std::to_string(static_cast<int>(key))); });
  }
  auto work = [](LoopKey key) { return "work" + std::to_string(static_cast<int>(key)); };
  MainLoop::Tick(0.016);
  // No fixed step by default: the fixed-step phase does not run.
  EXPECT_EQ(g_log, (std::vector<std::string>{"update", work(LoopKey::DirectorUpdate), work(LoopKey::AnimatorUpdate),
                                             "late", "end", work(LoopKey::GraphicsFinish)}));
  g_log.clear();
  FrameLoop::SetFixedSteps(2);
  MainLoop::Tick(0.016);
  const std::vector<std::string> fixed = {work(LoopKey::FixedBehaviourUpdate), work(LoopKey::PhysicsFixedStep)};
  ASSERT_GE(g_log.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 4),
            (std::vector<std::string>{fixed[0], fixed[1], fixed[0], fixed[1]}));

  // The tree lists every key once, top-level phases first in each branch.
  std::vector<LoopKey> keys;
  for (const auto& phase : FrameLoop::Default()) {
    keys.push_back(phase.key);
    for (const auto& step : phase.subSystems) keys.push_back(step.key);
  }
  EXPECT_EQ(keys.size(), static_cast<size_t>(kLoopKeyCount - 1));
}

TEST(FrameLoopTest, ARebuiltTreeRunsInPlaceOfTheEnginesUntilTheReset) {
  g_log.clear();
  MainLoop::Subscribe(Phase::Update, 0, [] { g_log.push_back("update"); });
  auto loop = FrameLoop::Current();
  for (auto& phase : loop) {
    std::vector<LoopSystem> steps;
    for (auto& step : phase.subSystems) {
      const bool update = step.key == LoopKey::BehaviourUpdate;
      if (update) steps.push_back({LoopKey::Custom, [] { g_log.push_back("before"); }, {}});
      steps.push_back(std::move(step));
      if (update) steps.push_back({LoopKey::Custom, [] { g_log.push_back("after"); }, {}});
    }
    phase.subSystems = std::move(steps);
  }
  // Installed during a tick, it takes over from the next one.
  auto pending = std::make_shared<std::vector<LoopSystem>>(std::move(loop));
  MainLoop::Subscribe(Phase::LateUpdate, 0, [pending] {
    if (!pending->empty()) FrameLoop::Install(std::move(*pending));
  });
  MainLoop::Tick(0.016);
  EXPECT_EQ(g_log, (std::vector<std::string>{"update"}));
  g_log.clear();
  MainLoop::Tick(0.016);
  EXPECT_EQ(g_log, (std::vector<std::string>{"before", "update", "after"}));
  MainLoop::Reset();
  g_log.clear();
  MainLoop::Subscribe(Phase::Update, 0, [] { g_log.push_back("update"); });
  MainLoop::Tick(0.016);
  EXPECT_EQ(g_log, (std::vector<std::string>{"update"}));
}

}  // namespace
}  // namespace engine
