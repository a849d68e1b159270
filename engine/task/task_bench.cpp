#include <benchmark/benchmark.h>

#include <vector>

#include "engine/loop/main_loop.h"
#include "engine/task/awaiters.h"
#include "engine/task/task.h"
#include "engine/task/when_all.h"

namespace engine {
namespace {

constexpr int kTasks = 100000;

Task<int> Child(Task<int> gate) {
  int v = co_await gate;
  co_await NextFrame();
  co_return v;
}

Task<void> Parent(Task<int> gate, int& sum) {
  int v = co_await Child(gate);
  sum += v;
}

// 100,000 tasks, each awaiting a child that waits for a completion source and then a frame:
// create, suspend, complete through the source, resume through the loop, free.
void BM_TasksThroughTheLoop(benchmark::State& state) {
  for (auto _ : state) {
    MainLoop::Reset();
    int sum = 0;
    TaskCompletionSource<int> gate;
    std::vector<Task<void>> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) tasks.push_back(Parent(gate.GetTask(), sum));
    Task<void> all = WhenAll(std::move(tasks));
    gate.SetResult(1);
    MainLoop::Tick(1.0 / 60);
    if (!all.IsCompletedSuccessfully() || sum != kTasks) state.SkipWithError("tasks did not finish");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TasksThroughTheLoop)->Unit(benchmark::kMillisecond);

Task<int> Immediate(int v) { co_return v; }

Task<int> AwaitImmediate(int v) {
  int r = co_await Immediate(v);
  co_return r;
}

// The synchronous path: 100,000 tasks that never suspend.
void BM_TasksCompletingInline(benchmark::State& state) {
  for (auto _ : state) {
    int sum = 0;
    for (int i = 0; i < kTasks; ++i) sum += AwaitImmediate(1).Result();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TasksCompletingInline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace engine
