// The master rules over a synthetic master of 100,000 rows (40,000 admirals, battlearks,
// level, cap and bond tables, passives, growth tunables) and a content catalog of 100,000
// addresses: keyed lookups, stats at a level and one unit's battle voices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "data/data_context.h"
#include <unordered_set>

#include "kavro/types/master.msg.h"

namespace {

using namespace kavro::api::types::master;

constexpr int32_t kAdmirals = 40000;
constexpr int32_t kBattlearks = 20000;
constexpr int32_t kMiddle = kAdmirals / 2;
const char* const kKinds[] = {"BattleWin", "BattleLose", "AttackStart", "NextWave", "OutOfRange", "SkillExclusive", "SkillCommon"};

std::string VoiceAddress(int32_t id) { return "Voice/" + std::to_string(id) + "/"; }

struct World {
  std::shared_ptr<All> all = std::make_shared<All>();
  // The content catalog's addresses, answered through the data layer's content check.
  std::unordered_set<std::string> catalog;
  std::unique_ptr<kavro::data::ScopedDataContext> context;

  World() {
    for (int32_t i = 1; i <= kAdmirals; ++i) {
      auto a = std::make_shared<Admiral>();
      a->SetId(i);
      a->SetRarity(i % 6 + 1);
      a->SetGrowth(static_cast<GrowthType>(i % 6));
      a->SetMinHp(100), a->SetHp(1000), a->SetMinDef(10), a->SetDef(150), a->SetMinAvd(5), a->SetAvd(80);
      a->SetMinShortAtk(10), a->SetShortAtk(200), a->SetMinLongAcc(3), a->SetLongAcc(90), a->SetLuk(50);
      a->SetSmallShip(true), a->SetMediumShip(i % 2 == 0), a->SetLargeShip(i % 3 == 0);
      a->SetVoiceAddress(VoiceAddress(i));
      if (i % 2 == 0) a->ArmamentType() = {TagType::ArmamentArmament};
      for (int32_t n = 1; n <= 4; ++n) {
        auto line = std::make_shared<AdmiralVoice>();
        line->SetType(kavro::api::types::AdmiralVoiceType::Battle);
        line->SetNo(n);
        line->SetFileName(n % 2 ? "BattleStart0" + std::to_string(n) : "Win0" + std::to_string(n));
        line->SetText("line");
        a->VoiceNormal().push_back(line);
      }
      all->MutableAdmirals().Items().push_back(a);
    }
    for (int32_t i = 1; i <= kBattlearks; ++i) {
      auto b = std::make_shared<Battleark>();
      b->SetId(i);
      b->SetRarity(i % 6 + 1);
      b->SetGrowth(static_cast<GrowthType>(i % 6));
      b->SetMinHp(1000), b->SetHp(9000), b->SetMinShortCount(1), b->SetShortCount(4), b->SetMinAvd(10), b->SetAvd(60);
      all->MutableBattlearks().Items().push_back(b);
    }
    for (int32_t i = 0; i < 10000; ++i) {
      auto row = std::make_shared<LevelInfo>();
      row->SetRarity(i / 120 % 6 + 1), row->SetLevel(i % 120 + 1), row->SetCurrentLevelExperiment(i * 10);
      all->MutableAdmiralLevel().Items().push_back(row);
      all->MutableBattlearkLevel().Items().push_back(std::make_shared<LevelInfo>(*row));
    }
    for (int32_t i = 0; i < 2000; ++i) all->MutableAdmiralMaxLevel().Items().push_back(std::make_shared<MaxLevel>());
    for (int32_t i = 0; i < 8000; ++i) {
      auto row = std::make_shared<AdmiralBondLevelInfo>();
      row->SetBonds(i / 100), row->SetLevel(i % 100);
      all->MutableAdmiralBondLevel().Items().push_back(row);
    }
    for (int32_t i = 1; i <= 10000; ++i) {
      auto p = std::make_shared<Passive>();
      p->SetId(i);
      all->MutablePassives().Items().push_back(p);
    }
    for (const char* key : {"admiral_growth_very_early_coeff", "admiral_growth_early_coeff", "admiral_growth_late_coeff",
                            "admiral_growth_very_late_coeff", "battleark_growth_very_early_coeff",
                            "battleark_growth_early_coeff", "battleark_growth_late_coeff", "battleark_growth_very_late_coeff"})
      all->MutableSetting().Items().insert_or_assign(key, "1100");
    context = std::make_unique<kavro::data::ScopedDataContext>(all);

    // 100,000 addresses; the middle admiral (an armament form) has three files of each kind,
    // its first number as an armament file.
    int32_t added = 0;
    for (const char* kind : kKinds) {
      catalog.insert(VoiceAddress(kMiddle) + "Battle/Armament/" + kind + "01.wav");
      for (int n = 1; n <= 3; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%02d", n);
        catalog.insert(VoiceAddress(kMiddle) + "Battle/" + kind + number + ".wav");
        ++added;
      }
      ++added;
    }
    for (int32_t i = 0; added < 100000; ++i, ++added)
      catalog.insert(VoiceAddress(i % kAdmirals + 1) + "Home/Home" + std::to_string(i) + ".wav");
    context->SetAudioClipExists([this](const std::string& a) { return catalog.count(a) > 0; });
    Check();
  }

  // The indexer answers as a walk does, and sees a change made through the live accessor.
  void Check() {
    auto& admirals = *all->Admirals();
    for (int32_t id : {1, kMiddle, kAdmirals, kAdmirals + 1}) {
      std::shared_ptr<Admiral> walked;
      for (const auto& a : admirals.Items())
        if (a->GetKey() == id) {
          walked = a;
          break;
        }
      if (admirals[id] != walked) Fail("indexer and walk differ");
    }
    auto twin = std::make_shared<Admiral>();
    twin->SetId(kMiddle);
    auto& rows = all->MutableAdmirals().Items();
    auto old = rows[10];
    rows[10] = twin;  // same length, an earlier row with the key
    if (admirals[kMiddle] != twin) Fail("a change through Items() was not seen");
    all->MutableAdmirals().Items()[10] = old;
    if (admirals[kMiddle]->Id() != kMiddle || admirals[kMiddle] == twin) Fail("the row put back was not seen");
    const auto* middle = admirals[kMiddle].get();
    if (middle->GetVoicePathList("NextWave").size() != 3 || middle->GetBattleStartVoiceList().size() != 2)
      Fail("unexpected voice lists");
  }
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "master_rules_bench: %s\n", what);
    std::abort();
  }
};

World& TheWorld() {
  static World world;
  return world;
}

void BM_AdmiralsIndexer(benchmark::State& state) {
  const auto& admirals = *TheWorld().all->Admirals();
  const int32_t id = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(admirals[id]);
}
BENCHMARK(BM_AdmiralsIndexer)->Arg(kAdmirals)->Arg(kMiddle);

void BM_BattlearksIndexer(benchmark::State& state) {
  const auto& battlearks = *TheWorld().all->Battlearks();
  const int32_t id = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(battlearks[id]);
}
BENCHMARK(BM_BattlearksIndexer)->Arg(kBattlearks)->Arg(kBattlearks / 2);

void BM_AdmiralGetStatus(benchmark::State& state) {
  auto admiral = (*TheWorld().all->Admirals())[kMiddle + 3];
  for (auto _ : state) benchmark::DoNotOptimize(admiral->GetStatus(55, -1));
}
BENCHMARK(BM_AdmiralGetStatus);

void BM_BattlearkGetStatus(benchmark::State& state) {
  auto battleark = (*TheWorld().all->Battlearks())[kBattlearks / 2 + 3];
  for (auto _ : state) benchmark::DoNotOptimize(battleark->GetStatus(55, -1));
}
BENCHMARK(BM_BattlearkGetStatus);

// What one enemy unit's status takes of the voices: the battle-start list and the seven kinds.
void BM_UnitBattleVoices(benchmark::State& state) {
  auto admiral = (*TheWorld().all->Admirals())[kMiddle];
  for (auto _ : state) {
    benchmark::DoNotOptimize(admiral->GetBattleStartVoiceList());
    for (const char* kind : kKinds) benchmark::DoNotOptimize(admiral->GetVoicePathList(kind));
  }
}
BENCHMARK(BM_UnitBattleVoices);

}  // namespace
