// A director at 60 frames per second through a looping timeline of four programmable tracks of
// 500 operator clips each (calculations, conditional blocks and assignments) and two process
// clips: the cost of one frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/timeline/director.h"
#include "ui/timeline/operators.h"

namespace {

using namespace programmable_timeline;
using core::program::ProgrammableTrack;
using core::program::VariableDeclaration;
using core::program::VariableType;

// Four tracks of 500 clips make 2000 operator clips. Within each track, c % 3 gives 167
// calculations, 167 conditions and 166 assignments.
constexpr int kTracks = 4;
constexpr int kClipsPerTrack = 500;
constexpr double kSpacing = 0.06;  // 500 clips over 30 s

struct Scene {
  // The main loop and the world are cleared before the world is attached, so nothing left by an
  // earlier run takes part in the ticks.
  Scene() {
    engine::MainLoop::Reset();
    engine::World::Reset();
    engine::World::AttachToMainLoop();
    asset = std::make_shared<engine::timeline::TimelineAsset>("bench");
    material = std::make_shared<engine::media::Material>();
    for (int t = 0; t < kTracks; ++t) {
      auto& track = asset->AddTrack<ProgrammableTrack>("track" + std::to_string(t));
      // Each track declares the same names because the director's tracks share one context:
      // CreateMixer builds it from the lists of the first track, and the later tracks take those
      // over.
      track.LocalVariables = std::make_shared<std::vector<VariableDeclaration>>(std::vector<VariableDeclaration>{
          {VariableType::Int, "i", "0", {}}, {VariableType::Int, "a", "0", {}}, {VariableType::Float, "f", "0", {}}});
      for (int c = 0; c < kClipsPerTrack; ++c) {
        double start = c * kSpacing;
        std::shared_ptr<core::clip::OperatorClip> op;
        switch (c % 3) {
          case 0: {
            auto calc = std::make_shared<operators::process::CalcClip>();
            calc->Dst = "i";
            calc->Op = operators::process::CalcClip::OperatorType::Add;
            calc->Src = "1";
            op = calc;
            break;
          }
          case 1: {
            auto block = std::make_shared<operators::control::IfClip>();
            block->Left = "i";
            block->Op = operators::control::ConditionClip::OperatorType::Greater;
            // One pass over the timeline holds 4 * 167 = 668 clips that add 1, so i stays far
            // below this bound and the condition does not hold.
            block->Right = "1000000000";
            op = block;
            break;
          }
          default: {
            auto assign = std::make_shared<operators::process::AssignClip>();
            assign->Dst = "a";
            assign->Src = "$i";
            op = assign;
            break;
          }
        }
        // Clip 1 runs from 0.06 to 0.11, which leaves a gap of 0.01 before clip 2. A frame of
        // about 0.0167 s is shorter than the spacing, so it meets at most one new operator per
        // track.
        track.AddClip(start, start + 0.05, op);
      }
      if (t == 0) {
        for (int p = 0; p < 2; ++p) {
          auto process = std::make_shared<operators::animation::MaterialAnimationClip>();
          // Both process clips share one material and span the whole 30 s, so they overlap every
          // operator of track 0. Their property names differ: _Alpha0 and _Alpha1.
          process->Material = material;
          process->ShaderAnimationProperties = {{true, "_Alpha" + std::to_string(p), 0, 1}};
          track.AddClip(0, kClipsPerTrack * kSpacing, process);
        }
      }
    }
    director = engine::Node::Create("stage")->AddComponent<engine::timeline::Director>();
    // One pass lasts 1800 frames, and looping keeps the later iterations at work.
    director->SetWrapMode(engine::timeline::WrapMode::Loop);
    director->Play(asset);
  }
  ~Scene() {
    engine::World::Reset();
    engine::MainLoop::Reset();
  }
  std::shared_ptr<engine::timeline::TimelineAsset> asset;
  std::shared_ptr<engine::media::Material> material;
  engine::timeline::Director* director = nullptr;
};

void BM_ProgrammableTimelineFrame(benchmark::State& state) {
  // Built outside the timed loop, so setup is not part of the frame cost.
  Scene scene;
  for (auto _ : state) {
    engine::MainLoop::Tick(1.0 / 60);
  }
  benchmark::DoNotOptimize(scene.material->GetFloat("_Alpha0"));
  // One item is one frame, so the reported item rate reads as frames per second.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProgrammableTimelineFrame);

}  // namespace
