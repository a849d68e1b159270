/*
 * Times a whole frame of World passes over a populated scene, once with components that have no
 * per-frame hooks and once with empty ones, so that comparing the two shows what visiting a
 * component costs.
 */
#include <benchmark/benchmark.h>

#include "engine/core/node.h"
#include "engine/core/world.h"

namespace {

using engine::Component;
using engine::Node;
using engine::World;

// No per-frame hooks: never visited by the frame passes.
class Idle : public Component {};

// Empty per-frame hooks: visited every frame.
class EmptyTick : public Component {
 public:
  void Update() override {}
  void LateUpdate() override {}
};

template <class T>
void Populate(int count) {
  World::Reset();
  // The integer division drops a remainder: 10000 gives 1000 nodes of ten components, while 25
  // would give two nodes and 20 components.
  constexpr int kPerNode = 10;
  for (int i = 0; i < count / kPerNode; ++i) {
    Node* node = Node::Create("n", nullptr);
    for (int j = 0; j < kPerNode; ++j) node->AddComponent<T>();
  }
}

void Frame() {
  World::RunUpdate();
  World::RunLateUpdate();
  World::FlushDestroys();
}

template <class T>
void BM_Frame(benchmark::State& state) {
  Populate<T>(static_cast<int>(state.range(0)));
  Frame();  // first frame runs Start
  for (auto _ : state) Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
  World::Reset();
}

BENCHMARK(BM_Frame<Idle>)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame<EmptyTick>)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
