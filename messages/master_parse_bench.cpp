// Parse and write of a synthetic master data file of 100,000 rows with our message classes,
// against libprotobuf's generated code on the same bytes (bench/libprotobuf_master.cpp, linked
// into this program). The run ends with our time over libprotobuf's for each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kavro/types/master.msg.h"

namespace kavro::bench {
const std::string& MasterBytes();
}  // namespace kavro::bench

namespace {

using namespace kavro::api::types::master;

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
  const std::string& bytes = Bytes();
  for (auto _ : state) {
    auto all = All::Parse(bytes);
    benchmark::DoNotOptimize(all);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_MasterParse)->Unit(benchmark::kMillisecond);

void BM_MasterWrite(benchmark::State& state) {
  auto all = All::Parse(Bytes());
  for (auto _ : state) {
    std::string out = all->ToBytes();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes().size()));
}
BENCHMARK(BM_MasterWrite)->Unit(benchmark::kMillisecond);

// Prints as the console does and keeps each benchmark's CPU time per iteration (the median
// when the run repeats: the machine may be shared).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[name] = run.GetAdjustedCPUTime();
      } else if (run.run_type == Run::RT_Iteration) {
        last[name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  const double* Time(const std::string& name) const {
    if (auto it = medians.find(name); it != medians.end()) return &it->second;
    if (auto it = last.find(name); it != last.end()) return &it->second;
    return nullptr;
  }
  std::map<std::string, double> medians;
  std::map<std::string, double> last;
};

}  // namespace

namespace kavro::bench {
const std::string& MasterBytes() {
  static const std::string bytes = Synthesize();
  return bytes;
}
}  // namespace kavro::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  for (const char* step : {"Parse", "Write"}) {
    const double* ours = reporter.Time(std::string("BM_Master") + step);
    const double* theirs = reporter.Time(std::string("BM_LibprotobufMaster") + step);
    if (!ours || !theirs) continue;
    std::printf("%s CPU time: ours %.2f ms, libprotobuf %.2f ms, ratio %.3f (below 1 is faster)\n", step, *ours,
                *theirs, *ours / *theirs);
  }
  return 0;
}
