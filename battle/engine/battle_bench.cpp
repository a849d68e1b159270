#include <benchmark/benchmark.h>

#include "battle/engine/battle_test_util.h"

namespace kavro::battle_system {
namespace {

using namespace kavro::battle_system::testing;

// Three waves of ten turns, six against six, with wave effects on every unit. Pools are large so
// that every turn is played.
template <bool kSaveRecords>
void BM_ThreeWaveBattle(benchmark::State& state) {
  FakeMaster master;
  WaveEffectRules rules;
  RegisterTestKinds();
  int64_t turns = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    RecordingHost host;
    auto players = MakeSide("P", 6, 150, 30, 1000000, 1.6);
    BattleSystem battle(players, 1, 4, BattleServices{&master, &host, &rules}, 42);
    if (kSaveRecords) host.battle = &battle;
    for (int wave = 1; wave <= 3; ++wave) {
      auto enemies = MakeSide("E", 6, 70 + 20 * wave, 20, 1000000, 1.3);
      battle.NextWave(WaveParameter(3), enemies, 0);
      for (int t = 0; t < 10; ++t) {
        PlayTurn(battle, nullptr);
        ++turns;
      }
    }
    for (const auto& r : host.records) bytes += r.size();
    benchmark::DoNotOptimize(battle.PlayerFleet->Hp);
  }
  state.counters["turns"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
  state.counters["record_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// RecordingHost writes a record only when it knows the battle.
BENCHMARK(BM_ThreeWaveBattle<false>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeWaveBattle<true>)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavro::battle_system
