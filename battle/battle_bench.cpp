#include <benchmark/benchmark.h>

#include <algorithm>

#include "battle/battle_test_util.h"
#include "battle/master_battle_data.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace kavro::battle_system::testing;

// Three waves of ten turns, six against six, with wave effects on every unit. Pools are large so
// that every turn is played.
void PlayThreeWaves(benchmark::State& state, const IBattleMaster& master, bool saveRecords) {
  WaveEffectRules rules;
  RegisterTestKinds();
  int64_t turns = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    RecordingHost host;
    auto players = MakeSide("P", 6, 150, 30, 1000000, 1.6);
    BattleSystem battle(players, 1, 4, BattleServices{&master, &host, &rules}, 42);
    // RecordingHost writes a record only when it knows the battle.
    if (saveRecords) host.battle = &battle;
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

void BM_ThreeWaveBattle(benchmark::State& state) { PlayThreeWaves(state, FakeMaster(), false); }

void BM_ThreeWaveBattleWithRecords(benchmark::State& state) { PlayThreeWaves(state, FakeMaster(), true); }

// Tunables parsed from a master Setting table at every read, as in the client.
void BM_ThreeWaveBattleMasterTables(benchmark::State& state) {
  auto all = std::make_shared<api::types::master::All>();
  auto& items = all->MutableSetting().Items();
  const std::pair<const char*, const char*> values[] = {
      {"battle_base_hit_rate", "200"},        {"battle_critical_rate", "50"}, {"battle_critical_luk_rate", "15"},
      {"battle_critical_damage_rate", "1500"}, {"battle_resist_rate", "900"},  {"battle_weak_rate", "1200"},
      {"battle_attribute_rate", "100"},       {"battle_minimum_damage", "1"},
  };
  for (const auto& [key, value] : values) items.insert_or_assign(key, value);
  MasterBattleData master([all] { return std::shared_ptr<const api::types::master::All>(all); });
  PlayThreeWaves(state, master, false);
}

// The same six against six over three waves of ten turns, now with the battle's rules: two skills
// per unit (the automatic strategy for the player, a pattern of skill entries for the enemy),
// leader, personal and normal badges, situation passives, wave environments with passives and
// magnifiers, and direct-attack skills, all read from master tables.
void PlayRichWaves(benchmark::State& state, bool saveRecords) {
  SkillMaster m;
  FillRichMaster(m);
  BadgeMaster master([&m] { return std::shared_ptr<const api::types::master::All>(m.all); });
  int64_t turns = 0;
  int64_t skills = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    RecordingHost host;
    BattleSystem battle(RichPlayers(1000000), 0, 4, BattleServices{&master, &host, nullptr}, 42);
    if (saveRecords) host.battle = &battle;
    for (int wave = 1; wave <= 3; ++wave) {
      battle.NextWave(RichWave(wave), RichEnemies(wave, 1000000), 0);
      for (int t = 0; t < 10; ++t) {
        PlayStrategyTurn(battle, nullptr);
        ++turns;
      }
    }
    for (const auto& r : host.records) bytes += r.size();
    skills += static_cast<int64_t>(std::count(host.notified.begin(), host.notified.end(), "BattleSystem.PlayerFleet.Hp"));
    benchmark::DoNotOptimize(battle.PlayerFleet->Hp);
  }
  state.counters["turns"] = benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kAvgIterations);
  state.counters["skills"] = benchmark::Counter(static_cast<double>(skills), benchmark::Counter::kAvgIterations);
  state.counters["record_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_ThreeWaveBattleWithSkills(benchmark::State& state) { PlayRichWaves(state, false); }
void BM_ThreeWaveBattleWithSkillsAndRecords(benchmark::State& state) { PlayRichWaves(state, true); }

// One record of the rich battle in the middle of its second wave, written again and again.
void BM_RichRecord(benchmark::State& state) {
  SkillMaster m;
  FillRichMaster(m);
  BadgeMaster master([&m] { return std::shared_ptr<const api::types::master::All>(m.all); });
  RecordingHost host;
  BattleSystem battle(RichPlayers(1000000), 0, 4, BattleServices{&master, &host, nullptr}, 42);
  for (int wave = 1; wave <= 2; ++wave) {
    battle.NextWave(RichWave(wave), RichEnemies(wave, 1000000), 0);
    for (int t = 0; t < (wave == 1 ? 10 : 5); ++t) PlayStrategyTurn(battle, nullptr);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::string record = BattleSerializer::Save(battle);
    bytes = record.size();
    benchmark::DoNotOptimize(record);
  }
  state.counters["record_bytes"] = benchmark::Counter(static_cast<double>(bytes));
}

BENCHMARK(BM_ThreeWaveBattle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeWaveBattleWithSkills)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeWaveBattleWithSkillsAndRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeWaveBattleWithRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeWaveBattleMasterTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RichRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kavro::battle_system
