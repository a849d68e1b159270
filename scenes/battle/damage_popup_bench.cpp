// One frame of the damage popups: 60 four-digit popups mid-animation advanced by their owner.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/media/texture.h"
#include "engine/ui/graphic.h"
#include "scenes/battle/damage_popup.h"
#include "scenes/battle/damage_popup_test_support.h"

namespace {

using kavro::scenes::battle::damagepopup::DamagePopup;

// The sixty runs share one component, so the timed figure is the cost of its Update over all the
// showing popups, plus the count read inside the loop.
void BM_DamagePopupFrame(benchmark::State& state) {
  engine::MainLoop::Reset();
  engine::World::Reset();
  engine::World::AttachToMainLoop();
  DamagePopup* popup = kavro::scenes::battle::damagepopup::testing::MakePopup();
  // Holds the sixty tasks until the function returns, well past the timed loop.
  std::vector<engine::Task<void>> runs;
  for (int i = 0; i < 60; ++i) {
    runs.push_back(popup->Run(DamagePopup::DamageType::Critical, 1234 + i, {0, 0, 0}, {1, 1, 1}, 0, false));
  }
  // Thirty ticks of 1/60 s make 0.5 s, before any popup has reached its end, so the loop below
  // measures a full set.
  for (int i = 0; i < 30; ++i) engine::MainLoop::Tick(1.0 / 60);  // half a second in
  for (auto _ : state) {
    popup->Update();
    benchmark::DoNotOptimize(popup->ShowingCount());
  }
  // Read before RemoveAll, which ends the runs and would leave nothing to count.
  state.counters["showing"] = static_cast<double>(popup->ShowingCount());
  popup->RemoveAll();
  engine::World::Reset();
  engine::MainLoop::Reset();
}
BENCHMARK(BM_DamagePopupFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
