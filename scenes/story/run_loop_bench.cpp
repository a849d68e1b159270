// Speed of the story run loop: a 10,000-line script of flag lines, formulas, nested conditions
// and jumps, run to its end within one frame on the recording presentation.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/platform/scoped_data_root.h"
#include "engine/ui/graphic.h"
#include "framework/adv_start_fields.h"
#include "framework/save_manager.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/recording_presentation.h"

namespace {

// Nominal size. The rates at the end count this many lines for each iteration, while MakeScript
// rounds up to whole blocks.
constexpr int kLines = 10000;

// Builds the script from 15-line blocks and checks the count only between blocks, so it ends past
// the limit: 666 blocks give 9,990 lines, one more gives 10,005, and the closing select line makes
// 10,006.
std::string MakeScript() {
  std::string s;
  int n = 0;
  auto line = [&](const std::string& text) {
    s += text;
    s += '\n';
    ++n;
  };
  for (int block = 0; n < kLines - 1; ++block) {
    const std::string b = std::to_string(block);
    line("lflg[" + std::to_string(block % 50) + "] = " + (block % 2 ? "true" : "false"));
    line("lwrk[" + std::to_string(block % 7) + "] = lwrk[" + std::to_string(block % 7) + "] + 3 * 2 - 1");
    line("if lflg[3] == 1 && lwrk[0] >= 2");
    line("lwrk[1] = lwrk[1] + 1");
    line("if lwrk[2] >= 0");
    line("lflg[2] = 1");
    line("else");
    line("lflg[2] = 0");
    line("endif");
    line("else");
    line("lwrk[1] = lwrk[1] - 1");
    line("endif");
    // Each block jumps to its own label over one assignment. The block number keeps the labels
    // unique, so a jump can't land in another block.
    line("jump L" + b);
    line("lflg[9] = 9");
    line("L" + b + ":");
  }
  // Stops the run without ending the story.
  s += "select A B\n";
  return s;
}

void BM_RunLoopSilentScript(benchmark::State& state) {
  engine::platform::ScopedDataRoot root;
  engine::MainLoop::Reset();
  engine::World::Reset();
  engine::World::AttachToMainLoop();
  adv::manager::SaveManager::Reset();
  core::AdvStartFields::Reset();
  adv::manager::RecordingPresentation rec;
  // The node stays inactive until the presentation is set, so the manager never becomes active
  // without its controllers.
  auto* node = engine::Node::Create("ADVScene");
  node->SetActive(false);
  node->AddComponent<engine::ui::CanvasGroup>();
  auto* manager = node->AddComponent<adv::manager::ADVManager>();
  manager->presentation = rec.Bundle();
  node->SetActive(true);
  manager->InitialScriptName = "none";
  // Lets the manager's start sequence run before anything is measured.
  engine::MainLoop::Tick(1.0 / 60);
  const std::string script = MakeScript();
  int64_t dispatched = 0;
  for (auto _ : state) {
    // Reloading is untimed, and the recorded calls are cleared so that they don't pile up from one
    // iteration to the next.
    state.PauseTiming();
    rec.ClearCalls();
    rec.choices.clear();
    manager->scriptParser.Load(script, "bench", 0);
    manager->Skip = -1;
    manager->Next()();
    state.ResumeTiming();
    engine::MainLoop::Tick(1.0 / 60);
    if (manager->LastCommand == nullptr || manager->LastCommand->action != "select") {
      // SkipWithError only marks the run as failed; the break is what leaves the loop.
      state.SkipWithError("the script did not reach its end in one frame");
      break;
    }
    dispatched += manager->scriptParser.ProgramCounter;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kLines);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLines,
                                                 benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(dispatched);
  engine::World::Reset();
  engine::MainLoop::Reset();
}
BENCHMARK(BM_RunLoopSilentScript)->Unit(benchmark::kMillisecond);

}  // namespace
