// The master rules over a synthetic master of 100,000 rows (40,000 admirals, battlearks,
// level, cap and bond tables, passives, growth tunables) and a content catalog of 100,000
// addresses: keyed lookups, stats at a level and one unit's battle voices. On top of it 20,000
// stages (groups of 50, up to three release conditions each) with their waves, sortie-count
// groups, skills, skill relations and NPCs, and 5,000 player stage records: a wave's enemy
// units, a home-map level of 50 banners and the released stage list; and the economy rules: a
// gacha's odds table, the public gacha list and an odds row's percentage text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <unordered_set>

#include "data/battle_unit_status.h"
#include "data/data_context.h"
#include "data/master/probability_display.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace {

using namespace kavro::api::types::master;

constexpr int32_t kAdmirals = 40000;
constexpr int32_t kBattlearks = 20000;
constexpr int32_t kMiddle = kAdmirals / 2;
constexpr int32_t kGroups = 392;           // groups of 50 stages …
constexpr int32_t kBanners = 50;
constexpr int32_t kStages = 20000;         // … and 8 stages of their own: 20,000 rows
constexpr int32_t kClearedStages = 5000;   // player records
constexpr int32_t kLevelWave = 1;          // the six-slot wave in level mode
constexpr int32_t kHomeGroup = 101;        // the home-map level measured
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
    AddStages();
    context = std::make_unique<kavro::data::ScopedDataContext>(all, user);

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

  std::shared_ptr<kavro::api::types::user::All> user = std::make_shared<kavro::api::types::user::All>();

  // Groups 1 … kGroups; the stages of group g follow it with the orders 1 … 50. A stage needs the
  // one before it (and sometimes two more stages and a mission); every stage has a wave with two
  // slots, the first wave has six in level mode. Each group is one sortie-count group.
  void AddStages() {
    auto& stages = all->MutableStages().Items();
    auto& waves = all->MutableStageWaves().Items();
    auto& counts = all->MutableStageCount().Items();
    int32_t id = kGroups;
    for (int32_t g = 1; g <= kGroups; ++g) {
      auto group = std::make_shared<Stage>();
      group->SetId(g);
      group->SetType(StageType::Group);
      stages.push_back(group);
      auto count = std::make_shared<StageCount>();
      count->SetId(g);
      count->SetNotItemCount(3);
      count->SetUseItemCount(2);
      count->Stage().push_back(g);
      for (int32_t order = 1; order <= kBanners; ++order) {
        auto stage = std::make_shared<Stage>();
        stage->SetId(++id);
        stage->SetType(order % 3 ? StageType::Battle : StageType::Story);
        stage->SetParentId(g);
        stage->SetOrder(order);
        auto condition = [&](ReleaseType type, int32_t on) {
          auto c = std::make_shared<ReleaseCondition>();
          c->SetType(type);
          c->SetId(on);
          stage->ReleaseCondition().push_back(c);
        };
        if (order > 1) condition(ReleaseType::Stage, id - 1);
        if (order % 4 == 0) condition(ReleaseType::Mission, order);
        if (order % 5 == 0) condition(ReleaseType::Stage, id - 3);
        stages.push_back(stage);
        count->Stage().push_back(id);
        auto wave = std::make_shared<StageWave>();
        wave->SetId(id);
        wave->SetStageId(id);
        wave->SetNo(1);
        wave->SetHp(1000), wave->SetAtk(1000), wave->SetDef(1000), wave->SetAcc(1000), wave->SetAvd(1000);
        wave->SetEnemy1(Slot(id % kAdmirals + 1, 0));
        wave->SetEnemy2(Slot(id % kAdmirals + 2, 0));
        waves.push_back(wave);
      }
      counts.push_back(count);
    }
    while (id < kStages) {
      auto stage = std::make_shared<Stage>();
      stage->SetId(++id);
      stage->SetType(StageType::GuerrillaBattle);
      stages.push_back(stage);
    }
    auto level = std::make_shared<StageWave>(*waves.front());
    level->SetId(kStages + kLevelWave);
    level->SetStageId(0);
    level->SetHp(1200);
    level->SetEnemy1(Slot(kMiddle, 1500)), level->SetEnemy2(Slot(kMiddle + 2, 1200));
    level->SetEnemy3(Slot(kMiddle + 4, 1300)), level->SetEnemy4(Slot(kMiddle + 6, 1100));
    level->SetEnemy5(Slot(kMiddle + 8, 1000)), level->SetEnemy6(Slot(kMiddle + 10, 1400));
    waves.push_back(level);
    for (int32_t i = 1; i <= 5000; ++i) {
      auto skill = std::make_shared<Skill>();
      skill->SetId(i);
      skill->SetParams1MinValue(100), skill->SetParams1MaxValue(200);
      all->MutableSkills().Items().push_back(skill);
      auto relation = std::make_shared<SkillRelation>();
      relation->SetId(i);
      relation->SkillId() = {i, i % 5000 + 1, (i + 7) % 5000 + 1};
      all->MutableSkillRelations().Items().push_back(relation);
    }
    for (int32_t i = 1; i <= 1000; ++i) {
      auto npc = std::make_shared<NPC>();
      npc->SetId(i);
      npc->SetAdmiralId(i), npc->SetAdmiralLevel(50), npc->SetBattlearkId(i), npc->SetBattlearkLevel(50);
      all->MutableNpc().Items().push_back(npc);
    }
    // The player has cleared the first stages and sortied in every other group today.
    for (int32_t i = 1; i <= kClearedStages; ++i) {
      auto record = std::make_shared<kavro::api::types::user::Stage>();
      record->SetId(i);
      record->SetStageId(kGroups + i);
      record->SetIsClear(true);
      user->MutableStage().Items().push_back(record);
    }
    for (int32_t g = 1; g <= kGroups; g += 2) {
      auto record = std::make_shared<kavro::api::types::user::StageCount>();
      record->SetStageCountId(g);
      record->SetTotalClearCount(2);
      record->SetUpdatedAt(std::make_shared<kavro::wkt::Timestamp>());
      user->MutableStageCount().Items().push_back(record);
    }
  }
  std::shared_ptr<StageWaveEnemy> Slot(int32_t admiral, int32_t magnification) {
    auto slot = std::make_shared<StageWaveEnemy>();
    slot->SetMagnification(magnification);
    slot->SetAdmiralId(admiral), slot->SetAdmiralLevel(60);
    slot->SetBattlearkId(admiral % kBattlearks + 1), slot->SetBattlearkLevel(60);
    slot->SetHp(100), slot->SetShortAtk(50), slot->SetShortAcc(20), slot->SetShortCount(100);
    return slot;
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
    const auto& stages = *all->Stages();
    const auto units = (*all->StageWaves())[kStages + kLevelWave]->EnemyUnits();
    if (units.size() != 6 || units[0]->Hp <= 0 || units[0]->BattleVoicePaths.at("NextWave").size() != 3)
      Fail("unexpected enemy units");
    if (stages[kHomeGroup]->Child().size() != kBanners) Fail("unexpected home-map level");
    const auto released = stages.ReleaseStageList().size();
    if (released <= static_cast<size_t>(kClearedStages) || released >= static_cast<size_t>(kStages))
      Fail("unexpected released list");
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

// The battle scene's read of a wave: the first (a fresh row, nothing kept yet) and a later one.
void BM_EnemyUnitsFirstRead(benchmark::State& state) {
  const auto& level = *(*TheWorld().all->StageWaves())[kStages + kLevelWave];
  for (auto _ : state) {
    state.PauseTiming();
    auto fresh = std::make_shared<StageWave>(level);
    state.ResumeTiming();
    benchmark::DoNotOptimize(fresh->EnemyUnits());
    state.PauseTiming();
    fresh.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EnemyUnitsFirstRead)->Unit(benchmark::kMicrosecond);

void BM_EnemyUnitsLaterRead(benchmark::State& state) {
  const auto& level = *(*TheWorld().all->StageWaves())[kStages + kLevelWave];
  benchmark::DoNotOptimize(level.EnemyUnits());
  for (auto _ : state) benchmark::DoNotOptimize(level.EnemyUnits());
}
BENCHMARK(BM_EnemyUnitsLaterRead)->Unit(benchmark::kMicrosecond);

// One home-map level: every banner of a group with the members its layout binds.
void BM_HomeMapLevel(benchmark::State& state) {
  const auto group = (*TheWorld().all->Stages())[kHomeGroup];
  for (auto _ : state) {
    int32_t sum = 0;
    for (const auto& [order, banner] : group->Child())
      sum += banner->IsRelease() + banner->IsCleared() + banner->IsFlash() + banner->IsApDisplay() +
             banner->RemainSortieNumberLimit();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_HomeMapLevel)->Unit(benchmark::kMicrosecond);

void BM_ReleaseStageList(benchmark::State& state) {
  const auto& stages = *TheWorld().all->Stages();
  for (auto _ : state) benchmark::DoNotOptimize(stages.ReleaseStageList());
}
BENCHMARK(BM_ReleaseStageList)->Unit(benchmark::kMillisecond);
// The economy rules over the same master: a gacha whose odds name 1,000 units with 20
// pickups, and 200 public gachas (with as many rows out of their period or hidden).
std::shared_ptr<GachaProbabilityRecord> OddsRecord(int32_t rarity, int32_t probability, int32_t firstId,
                                                   int32_t units, int32_t pickups, int32_t stride) {
  auto r = std::make_shared<GachaProbabilityRecord>();
  r->SetRarity(rarity);
  r->SetProbability(probability);
  for (int32_t i = 0; i < units; ++i) {
    r->List().push_back(firstId + i * stride);
    r->ListWeight().push_back(1 + i % 3);
  }
  for (int32_t i = 0; i < pickups; ++i) {
    auto p = std::make_shared<Pickup>();
    p->SetId(firstId + i * stride);
    p->SetProbability(5000);
    r->Pickup().push_back(p);
  }
  return r;
}

std::shared_ptr<Gacha> OddsGacha() {
  auto p = std::make_shared<GachaProbability>();
  p->SetAdmiralProbability(70);
  p->SetBattlearkProbability(30);
  // 600 admirals in five records and 400 battlearks in four; 12 and 8 pickups.
  for (int32_t r = 0; r < 5; ++r) p->Admiral().push_back(OddsRecord(r + 1, 10 + r, 1 + r, 120, r < 2 ? 6 : 0, 60));
  for (int32_t r = 0; r < 4; ++r) p->Battleark().push_back(OddsRecord(r + 1, 20 - r, 1 + r, 100, r < 2 ? 4 : 0, 40));
  auto same = std::make_shared<GachaSameProbability>();
  same->SetProbability(p);
  auto g = std::make_shared<Gacha>();
  g->SetId(1);
  g->MutableDetail10().Item().push_back(same);
  return g;
}

std::shared_ptr<kavro::wkt::Timestamp> Seconds(int64_t s) {
  auto ts = std::make_shared<kavro::wkt::Timestamp>();
  ts->SetSeconds(s);
  return ts;
}

void BM_GachaProbabilityTableFirstRead(benchmark::State& state) {
  TheWorld();
  const auto proto = OddsGacha();
  size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto g = std::make_shared<Gacha>(*proto);  // a copy starts without its table
    state.ResumeTiming();
    const auto& t = *g->ProbabilityTable();
    rows = t.Admirals->size() + t.Battlearks->size() + t.AdmiralPickup->size() + t.BattlearkPickup->size();
    benchmark::DoNotOptimize(rows);
  }
  if (rows != 9 + 20) World::Fail("unexpected odds table");
}
BENCHMARK(BM_GachaProbabilityTableFirstRead)->Unit(benchmark::kMillisecond);

void BM_GetSortedPublicGachas(benchmark::State& state) {
  TheWorld();
  const int64_t now = 1'780'000'000;  // the world's clock (year 1 when unset) is moved here
  auto& context = *TheWorld().context;
  context.SetNow(::base::FromTimestamp({now, 0}));
  Gachas gachas;
  for (int32_t i = 0; i < 400; ++i) {
    auto g = std::make_shared<Gacha>();
    g->SetId(i + 1);
    g->SetCode("gacha_" + std::to_string((i * 7919) % 1000));
    g->SetActive(ActiveStatus::Publish);
    g->SetStartDate(Seconds(now - 3600));
    g->SetEndDate(Seconds(i % 2 == 0 ? now + 3600 : now - 60));  // every other row has ended
    gachas.Items().push_back(g);
  }
  size_t n = 0;
  for (auto _ : state) {
    auto list = gachas.GetSortedPublicGachas(101);
    n = list.size();
    benchmark::DoNotOptimize(list);
  }
  context.SetNow({});
  if (n != 200) World::Fail("unexpected public gachas");
}
BENCHMARK(BM_GetSortedPublicGachas)->Unit(benchmark::kMicrosecond);

void BM_ProbabilityDisplayProbability(benchmark::State& state) {
  const ProbabilityDisplay row("RARITY 5", 0.0175);
  for (auto _ : state) benchmark::DoNotOptimize(row.Probability());
}
BENCHMARK(BM_ProbabilityDisplayProbability);

}  // namespace
