// What the frame timing points add to an empty frame, and the heap allocations of a frame with
// them (a counting allocator for the whole program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "debug/profiling/custom_player_loop.h"
#include "engine/loop/frame_loop.h"
#include "engine/loop/main_loop.h"
#include "engine/loop/time.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Not inlined: GCC takes an inlined free() of a pointer from the replaced new for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFrames = 10000;

double RunFrames() {
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) engine::MainLoop::Tick(0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Per frame: the time of 10,000 profiled frames less that of 10,000 plain ones.
void BM_TimingPointsPerFrame(benchmark::State& state) {
  engine::MainLoop::Reset();
  engine::Time::UseRealClock(true);
  long allocations = 0;
  for (auto _ : state) {
    engine::FrameLoop::Install(engine::FrameLoop::Default());
    const double plain = RunFrames();
    profiling::CustomPlayerLoop::Init();
    const long before = g_allocations.load();
    const double profiled = RunFrames();
    allocations += g_allocations.load() - before;
    state.SetIterationTime((profiled - plain) / kFrames > 0 ? (profiled - plain) / kFrames : 0);
  }
  state.counters["allocations_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / kFrames / static_cast<double>(state.iterations()));
  engine::MainLoop::Reset();
  if (allocations != 0) state.SkipWithError("the profiled frames allocated");
}
// A fixed count: the manual time of an iteration is one frame's share, far below what it runs.
BENCHMARK(BM_TimingPointsPerFrame)->UseManualTime()->Iterations(20)->Unit(benchmark::kNanosecond);

void BM_EmptyFrame(benchmark::State& state) {
  engine::MainLoop::Reset();
  engine::Time::UseRealClock(true);
  for (auto _ : state) engine::MainLoop::Tick(0);
  engine::MainLoop::Reset();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
