// The master data parse and write benchmark with libprotobuf's standard generated code, on
// the same synthetic rows as messages/master_parse_bench.cpp.
#include <benchmark/benchmark.h>

#include "kavro/types/master.pb.h"

namespace {

using namespace kavro::api::types::master;

std::string Synthesize() {
  All all;
  for (int i = 0; i < 40000; ++i) {
    Admiral* a = all.mutable_admirals()->add_items();
    a->set_id(i + 1);
    a->set_name("提督" + std::to_string(i));
    a->set_english_name("ADMIRAL" + std::to_string(i));
    a->set_image_id("Admiral/" + std::to_string(i) + "/Default/");
    a->set_rarity(i % 6 + 1);
    a->set_cost(i % 20);
    a->set_hp(900 + i % 100);
    a->set_def(100);
    a->set_avd(-5);
    a->set_skill1_id(i * 7);
    a->add_sex(static_cast<TagType>(i % 3));
    a->add_faction(static_cast<TagType>(101));
    a->add_faction(static_cast<TagType>(102));
    a->set_active(true);
  }
  for (int i = 0; i < 20000; ++i) {
    Stage* s = all.mutable_stages()->add_items();
    s->set_id(i + 1);
    s->set_name("Stage " + std::to_string(i));
    s->set_label("1-" + std::to_string(i));
    s->set_next_stage_id(i + 2);
    s->set_address("Stage/" + std::to_string(i));
  }
  for (int i = 0; i < 20000; ++i) {
    Skill* k = all.mutable_skills()->add_items();
    k->set_id(i + 1);
    k->set_name("Skill " + std::to_string(i));
    k->set_description("A skill that does something useful for the fleet, number " + std::to_string(i));
    k->set_priority(i % 10);
    k->set_rank(i % 5);
  }
  for (int i = 0; i < 20000; ++i) {
    Item* t = all.mutable_items()->add_items();
    t->set_id(i + 1);
    t->set_name("Item " + std::to_string(i));
    t->set_code("ITEM" + std::to_string(i));
    t->set_image_id("Item/" + std::to_string(i));
    t->set_limit(9999);
  }
  (*all.mutable_setting()->mutable_items())["stamina_recover_seconds"] = "300";
  return all.SerializeAsString();
}

const std::string& Bytes() {
  static const std::string bytes = Synthesize();
  return bytes;
}

void BM_LibprotobufMasterParse(benchmark::State& state) {
  const std::string& bytes = Bytes();
  for (auto _ : state) {
    All all;
    bool ok = all.ParseFromString(bytes);
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LibprotobufMasterParse)->Unit(benchmark::kMillisecond);

void BM_LibprotobufMasterWrite(benchmark::State& state) {
  All all;
  all.ParseFromString(Bytes());
  for (auto _ : state) {
    std::string out = all.SerializeAsString();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Bytes().size()));
}
BENCHMARK(BM_LibprotobufMasterWrite)->Unit(benchmark::kMillisecond);

}  // namespace
