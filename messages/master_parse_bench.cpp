// Parse and write of a synthetic master data file of 100,000 rows with our message classes,
// against libprotobuf's generated code on the same bytes (bench/libprotobuf_master.cpp, linked
// into this program). The goal table of `make bench` sets our CPU time against libprotobuf's
// for each, from this program's report.
#include <benchmark/benchmark.h>

#include <string>

#include "kavro/types/master.msg.h"

namespace kavro::bench {
// Declared ahead for Bytes() below and defined last, since it needs Synthesize(). It stands
// outside the unnamed namespace so that other source files of the program can link to it.
const std::string& MasterBytes();
}  // namespace kavro::bench

namespace {

using namespace kavro::api::types::master;

// Builds 40,000 + 3 * 20,000 = 100,000 rows. The values depend on the loop counters alone, with
// nothing random, so the rows are the same in each run and timings can be compared.
std::string Synthesize() {
  All all;
  for (int i = 0; i < 40000; ++i) {
    auto a = std::make_shared<Admiral>();
    a->SetId(i + 1);
    a->SetName("提督" + std::to_string(i));
    a->SetEnglishName("ADMIRAL" + std::to_string(i));
    a->SetImageId("Admiral/" + std::to_string(i) + "/Default/");
    a->SetRarity(i % 6 + 1);
    a->SetCost(i % 20);
    a->SetHp(900 + i % 100);
    a->SetDef(100);
    a->SetAvd(-5);
    a->SetSkill1Id(i * 7);
    a->Sex().push_back(static_cast<TagType>(i % 3));
    a->Faction() = {static_cast<TagType>(101), static_cast<TagType>(102)};
    a->SetActive(true);
    all.MutableAdmirals().Items().push_back(a);
  }
  for (int i = 0; i < 20000; ++i) {
    auto s = std::make_shared<Stage>();
    s->SetId(i + 1);
    s->SetName("Stage " + std::to_string(i));
    s->SetLabel("1-" + std::to_string(i));
    s->SetNextStageId(i + 2);
    s->SetAddress("Stage/" + std::to_string(i));
    all.MutableStages().Items().push_back(s);
  }
  for (int i = 0; i < 20000; ++i) {
    auto k = std::make_shared<Skill>();
    k->SetId(i + 1);
    k->SetName("Skill " + std::to_string(i));
    k->SetDescription("A skill that does something useful for the fleet, number " + std::to_string(i));
    k->SetPriority(i % 10);
    k->SetRank(i % 5);
    all.MutableSkills().Items().push_back(k);
  }
  for (int i = 0; i < 20000; ++i) {
    auto t = std::make_shared<Item>();
    t->SetId(i + 1);
    t->SetName("Item " + std::to_string(i));
    t->SetCode("ITEM" + std::to_string(i));
    t->SetImageId("Item/" + std::to_string(i));
    t->SetLimit(9999);
    all.MutableItems().Items_().push_back(t);
  }
  all.MutableSetting().Items()["stamina_recover_seconds"] = "300";
  return all.ToBytes();
}

const std::string& Bytes() { return kavro::bench::MasterBytes(); }

void BM_MasterParse(benchmark::State& state) {
  // Fetched before the loop, so that building the data on the first call is not timed.
  const std::string& bytes = Bytes();
  for (auto _ : state) {
    auto all = All::Parse(bytes);
    // Keeps the compiler from dropping a parse whose result is not used. The parsed tree is freed
    // at the end of each pass, so its destruction counts in the time too.
    benchmark::DoNotOptimize(all);
  }
  // The total over all passes, from which the library reports bytes per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_MasterParse)->Unit(benchmark::kMillisecond);

void BM_MasterWrite(benchmark::State& state) {
  // Parsed once outside the timed loop, so the loop measures writing, including the allocation and
  // release of the output string.
  auto all = All::Parse(Bytes());
  for (auto _ : state) {
    std::string out = all->ToBytes();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes().size()));
}
BENCHMARK(BM_MasterWrite)->Unit(benchmark::kMillisecond);

}  // namespace

namespace kavro::bench {
const std::string& MasterBytes() {
  // Built on the first call and kept until exit, so callers share one buffer and the returned
  // reference stays valid.
  static const std::string bytes = Synthesize();
  return bytes;
}
}  // namespace kavro::bench
