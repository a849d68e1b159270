// libprotobuf's standard generated code on the master data bytes of
// messages/master_parse_bench.cpp, measured in the same program for comparison.
#include <benchmark/benchmark.h>

#include <string>

#include "kavro/types/master.pb.h"

namespace kavro::bench {
// The synthetic master data file, written by our message classes.
const std::string& MasterBytes();
}  // namespace kavro::bench

namespace {

using pbref::kavro::api::types::master::All;

void BM_LibprotobufMasterParse(benchmark::State& state) {
  const std::string& bytes = kavro::bench::MasterBytes();
  for (auto _ : state) {
    All all;
    bool ok = all.ParseFromString(bytes);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LibprotobufMasterParse)->Unit(benchmark::kMillisecond);

void BM_LibprotobufMasterWrite(benchmark::State& state) {
  const std::string& bytes = kavro::bench::MasterBytes();
  All all;
  if (!all.ParseFromString(bytes)) {
    state.SkipWithError("libprotobuf cannot parse the master data");
    return;
  }
  for (auto _ : state) {
    std::string out = all.SerializeAsString();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LibprotobufMasterWrite)->Unit(benchmark::kMillisecond);

}  // namespace
