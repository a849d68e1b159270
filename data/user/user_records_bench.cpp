// Sorting the player's admirals and battlearks by rarity with materials first, through their
// Compare, over a 400-row master table of each kind.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "data/data_context.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace {

namespace m = kavro::api::types::master;
namespace u = kavro::api::types::user;

constexpr int32_t kMasterRows = 400;
constexpr int32_t kRecords = 500;

// Data shared by both benchmarks. The context lives in it, so the master tables stay installed
// while they run.
struct World {
  std::shared_ptr<m::All> master = std::make_shared<m::All>();
  std::vector<std::shared_ptr<u::Admiral>> admirals;
  std::vector<std::shared_ptr<u::Battleark>> battlearks;
  std::unique_ptr<kavro::data::ScopedDataContext> context;

  World() {
    for (int32_t i = 1; i <= kMasterRows; ++i) {
      auto a = std::make_shared<m::Admiral>();
      a->SetId(i);
      // Rarities run from 1 to 6, so a list of 500 records holds many ties.
      a->SetRarity(i % 6 + 1);
      // One row in ten is a material, 40 of the 400, so the materials-first rule has work to do.
      a->SetExpItem(i % 10 == 0 ? m::ExpItem::Exponly : m::ExpItem::Normal);
      a->SetMinHp(100), a->SetHp(1000), a->SetSmallShip(true);
      master->MutableAdmirals().Items().push_back(a);
      auto b = std::make_shared<m::Battleark>();
      b->SetId(i);
      b->SetRarity(i % 6 + 1);
      b->ShipType() = {i % 10 == 0 ? m::TagType::ShiptypeC : m::TagType::ShiptypeM};
      b->SetMinHp(1000), b->SetHp(9000);
      master->MutableBattlearks().Items().push_back(b);
    }
    // With a fixed seed each run sorts the same records, which keeps timings comparable.
    std::mt19937 rng(7);
    for (int32_t i = 1; i <= kRecords; ++i) {
      auto a = std::make_shared<u::Admiral>();
      a->SetId(i);
      // The remainder plus 1 lies in 1 to 400, so a record's id has a master row.
      a->SetAdmiralId(static_cast<int32_t>(rng() % kMasterRows) + 1);
      a->SetLevel(static_cast<int32_t>(rng() % 90) + 1);
      admirals.push_back(a);
      auto b = std::make_shared<u::Battleark>();
      b->SetId(i);
      b->SetBattlearkId(static_cast<int32_t>(rng() % kMasterRows) + 1);
      b->SetLevel(static_cast<int32_t>(rng() % 90) + 1);
      battlearks.push_back(b);
    }
    // Created after the tables are filled and before the totals below are worked out, which need
    // the master rows.
    context = std::make_unique<kavro::data::ScopedDataContext>(master);
    // Fill the status caches as a list screen does; this also links the records' rules, whose
    // source file installs the sort rules.
    for (const auto& a : admirals) benchmark::DoNotOptimize(a->TotalValue());
    for (const auto& b : battlearks) benchmark::DoNotOptimize(b->TotalValue());
  }
};

// Built on the first call, which happens while the argument of SortByRarity is evaluated, so setup
// is not timed.
World& TheWorld() {
  static World world;
  return world;
}

template <class T>
void SortByRarity(benchmark::State& state, const std::vector<std::shared_ptr<T>>& records) {
  const int32_t rarity = static_cast<int32_t>(T::OrderBy::Rarity);
  for (auto _ : state) {
    // A fresh copy per round, since sorting an already sorted list would measure something else;
    // the copy is part of the time.
    auto list = records;
    // Guards against timing a comparison that finds nothing: 0 for the first two records is taken
    // as missing rules.
    if (list[0]->Compare(*list[1], rarity, false, true) == 0) state.SkipWithError("sort rules not installed");
    std::sort(list.begin(), list.end(),
              [&](const auto& x, const auto& y) { return x->Compare(*y, rarity, false, true) < 0; });
    benchmark::DoNotOptimize(list.data());
  }
}

void BM_SortAdmiralsByRarity(benchmark::State& state) { SortByRarity(state, TheWorld().admirals); }
void BM_SortBattlearksByRarity(benchmark::State& state) { SortByRarity(state, TheWorld().battlearks); }

BENCHMARK(BM_SortAdmiralsByRarity)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SortBattlearksByRarity)->Unit(benchmark::kMicrosecond);

}  // namespace
