// The battle simulation scene's load step: five units and the support slot against three test
// waves of six, with the battle cheat panel present and its invincibility on, so that every wave
// runs its 100 turns and every shot is logged; then the two frame ends in which the panel shows
// the log and cuts it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "api/grpc_util.h"
#include "base/log.h"
#include "base/text.h"
#include "binding/data_binding.h"
#include "data/data_context.h"
#include "debug/battle/battle_debug.h"
#include "debug/battle/battle_simulation.h"
#include "engine/core/node.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/task/when_all.h"
#include "engine/ui/controls.h"
#include "framework/scene_state.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "messages/message.h"
#include "scenes/battle/battle_debug.h"
#include "testing/bench_world.h"

namespace {

namespace master = kavro::api::types::master;
namespace user = kavro::api::types::user;
using Hooks = kavro::scenes::battle::BattleDebug;
using kavro::battle_system::test::BattleTest;
using kavro::scenes::kavro_debug::BattleDebug;

// Equals the default StageId of BattleTest, which the bench leaves as it is. With another number
// here the scene would ask for a stage that Master() does not hold.
constexpr int kStage = 15;
constexpr int kWaves = 3;

// Builds the master tables in memory, tied together by ids: skill relations name skills, admirals
// name skills, wave enemies name admiral 2 and battleark 2, and waves name the stage. An id
// changed in one table has to be changed where the others name it.
std::shared_ptr<master::All> Master() {
  auto all = std::make_shared<master::All>();
  const std::pair<const char*, const char*> settings[] = {
      {"enemy_hp_scale", "1000"},         {"enemy_atk_scale", "1000"},        {"enemy_def_scale", "1000"},
      {"battle_critical_rate", "50"},     {"battle_critical_luk_rate", "15"}, {"battle_critical_damage_rate", "1500"},
      {"battle_base_hit_rate", "200"},    {"battle_minimum_damage", "1"},     {"battle_resist_rate", "900"},
      {"battle_weak_rate", "1200"},       {"battle_attribute_rate", "100"},
  };
  for (const auto& [key, value] : settings) all->MutableSetting().Items().insert_or_assign(key, value);

  // The player's admiral raises the fleet's attack and fires a direct shot; the enemies' fire it.
  auto atkUp = std::make_shared<master::Skill>();
  atkUp->SetId(1), atkUp->SetName("攻撃強化"), atkUp->SetType(master::SkillType::AtkUp), atkUp->SetRank(1);
  atkUp->SetEffectId(master::EffectId::AtkUp), atkUp->SetTurn(2);
  atkUp->Targets1() = {master::TagType::TargetPlayer};
  atkUp->SetParams1Type(master::ParamType::Permill), atkUp->SetParams1MinValue(100), atkUp->SetParams1MaxValue(300);
  auto shot = std::make_shared<master::Skill>();
  shot->SetId(2), shot->SetName("砲撃"), shot->SetType(master::SkillType::Attack), shot->SetRank(3);
  shot->SetEffectId(master::EffectId::DirectAtk);
  shot->Targets1() = {master::TagType::TargetEnemy};
  shot->Targets2() = {master::TagType::TargetEnemy};
  shot->SetParams1Type(master::ParamType::Permill), shot->SetParams1MinValue(1500), shot->SetParams1MaxValue(2500);
  all->MutableSkills().Items() = {atkUp, shot};
  // One relation per skill, under the skill's own id: relation 1 lists skill 1 as a buff, relation
  // 2 lists skill 2 as a direct attack.
  for (int id : {1, 2}) {
    auto relation = std::make_shared<master::SkillRelation>();
    relation->SetId(id);
    relation->SetRank(id == 1 ? master::SkillRankType::Buff : master::SkillRankType::DirectAttack);
    relation->SkillId() = {id};
    all->MutableSkillRelations().Items().push_back(relation);
  }

  // Pair 1 is the player's and pair 2 the enemies'. The formulas give rarity 3 and 4, battleark
  // hit points 4000 and 5000, and short counts 3 - 1/2 = 3 and 3 - 2/2 = 2 by integer division.
  for (int id : {1, 2}) {
    auto a = std::make_shared<master::Admiral>();
    a->SetId(id), a->SetName(id == 1 ? "アリア" : "ベルナ"), a->SetRarity(2 + id);
    a->SetSmallShip(true), a->SetMediumShip(true), a->SetLargeShip(true);
    a->SetHp(900), a->SetDef(100), a->SetAvd(80), a->SetRep(20), a->SetLuk(30);
    a->SetShortAtk(150), a->SetShortAcc(120), a->SetMiddleAtk(120), a->SetMiddleAcc(100);
    a->SetLongAtk(90), a->SetLongAcc(80);
    // Admiral 1 gets skill 1 and then skill 2; admiral 2 gets skill 2 alone, its second id staying
    // 0.
    a->SetSkill1Id(id == 1 ? 1 : 2), a->SetSkill1Charge(1), a->SetSkill2Id(id == 1 ? 2 : 0), a->SetSkill2Charge(1);
    all->MutableAdmirals().Items().push_back(a);
    auto b = std::make_shared<master::Battleark>();
    b->SetId(id), b->SetName(id == 1 ? "シルフ" : "グラウス"), b->SetRarity(2 + id);
    b->SetHp(3000 + 1000 * id), b->SetAvd(50), b->SetDef(100), b->SetRep(30);
    b->SetShortAtk(300), b->SetShortAcc(800), b->SetShortCount(3 - id / 2);
    b->SetMiddleAtk(250), b->SetMiddleAcc(700), b->SetMiddleCount(1);
    b->SetLongAtk(200), b->SetLongAcc(600);
    all->MutableBattlearks().Items().push_back(b);
  }

  auto stage = std::make_shared<master::Stage>();
  stage->SetId(kStage);
  all->MutableStages().Items().push_back(stage);
  for (int no = 1; no <= kWaves; ++no) {
    auto wave = std::make_shared<master::StageWave>();
    // Wave ids come from the stage and the number, here 1501 to 1503, so they stay distinct within
    // the stage.
    wave->SetId(kStage * 100 + no), wave->SetStageId(kStage), wave->SetNo(no), wave->SetFlagShip(1);
    wave->SetType(no == kWaves ? master::StageWaveType::Boss : master::StageWaveType::Normal);
    wave->SetLandformId(master::LandformId::Default), wave->SetWeatherId(master::WeatherId::Sunny);
    wave->SetSeaLevelId(master::SeaLevelId::Normal), wave->SetDayPartId(master::DayPartId::Noon);
    wave->SetDefaultPosition(3);
    auto pattern = std::make_shared<master::StageWavePatterns>();
    pattern->Items() = {master::StageWavePattern::Skill1FrontTop};
    // Two pattern lists: the first holds a single pattern, the second is empty.
    wave->Pattern() = {pattern, std::make_shared<master::StageWavePatterns>()};
    wave->SetHp(1000), wave->SetAcc(1000), wave->SetAtk(1000), wave->SetAvd(1000), wave->SetDef(1000);
    // Makes a new row on each call, so the six slots of a wave hold separate objects and not one
    // shared enemy.
    auto enemy = [] {
      auto e = std::make_shared<master::StageWaveEnemy>();
      e->SetAdmiralId(2), e->SetAdmiralLevel(1), e->SetBattlearkId(2), e->SetBattlearkLevel(1);
      e->SetHp(800), e->SetShortAtk(120), e->SetShortAcc(900), e->SetShortCount(2);
      e->SetMiddleAtk(100), e->SetMiddleAcc(850), e->SetMiddleCount(1), e->SetDef(50), e->SetAvd(100);
      return e;
    };
    wave->SetEnemy1(enemy()), wave->SetEnemy2(enemy()), wave->SetEnemy3(enemy());
    wave->SetEnemy4(enemy()), wave->SetEnemy5(enemy()), wave->SetEnemy6(enemy());
    all->MutableStageWaves().Items().push_back(wave);
  }
  return all;
}

// Deck 1: five units of admiral 1 on battleark 1; the sixth slot is the support slot.
std::shared_ptr<user::All> Player() {
  // The deck number set below matches the default DeckId of BattleTest, which the bench does not
  // change.
  auto player = std::make_shared<user::All>();
  player->SetUser(std::make_shared<user::User>());
  player->SetProfile(std::make_shared<user::Profile>());
  player->SetAdmirals(std::make_shared<user::Admirals>());
  player->SetBattlearks(std::make_shared<user::Battlearks>());
  player->SetDecks(std::make_shared<user::Decks>());
  auto deck = std::make_shared<user::Deck>();
  deck->SetDeckNo(1);
  for (int slot = 0; slot < 5; ++slot) {
    auto a = std::make_shared<user::Admiral>();
    // The player's own ids (11 to 15 here, 21 to 25 for battlearks) differ from the master id 1
    // that they point to. The deck is filled with the player's ids: slot 2 gets 13 and 23.
    a->SetId(11 + slot), a->SetAdmiralId(1), a->SetLevel(1), a->SetSkill1Level(1), a->SetSkill2Level(1);
    player->Admirals()->Items().push_back(a);
    auto b = std::make_shared<user::Battleark>();
    b->SetId(21 + slot), b->SetBattlearkId(1), b->SetLevel(1);
    player->Battlearks()->Items().push_back(b);
    deck->SetUnit(slot, 11 + slot, 21 + slot);
  }
  deck->SetFlagShip(0);
  player->Decks()->Items().push_back(deck);
  return player;
}

// Aborts the whole process, so a run that did other work than intended cannot report a time.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "battle_simulation_bench: %s\n", what.c_str());
  std::abort();
}

// Owns the setting of the measurement: the constructor fills the global stores, switches the panel
// on and creates the scene object, Load() is the step being timed, and the destructor clears the
// global state again so that another Simulation can be built in the same process.
struct Simulation {
  Simulation() {
    kavro::testing::FreshBenchWorld();
    Hooks::Reset();
    // The run prints its whole log: not the subject here.
    previousSink = base::SetLogSink([](base::Level, std::string_view) {});
    // The same two objects go into the RPC store and the data context, so code reading through
    // either one sees the same tables.
    auto masterAll = Master();
    auto player = Player();
    auto store = std::make_shared<kavro::api::types::RpcResult>();
    store->SetMaster(masterAll);
    store->SetUser(player);
    kavro::api::GrpcUtil::SetRpcResult(store);
    context = std::make_unique<kavro::data::ScopedDataContext>(masterAll, player);
    // A constant seed makes each load play the same battle, so the iterations do equal work and
    // their times can be compared.
    BattleTest::SeedSource() = [] { return 4242; };

    panel = kavro::scenes::kavro_debug::BuildBattleDebugPanel(engine::Node::Create("KavroDebug"));
    // One frame passes before the toggles are set and two after. The check below then confirms
    // that this panel is the live instance and that its invincibility has reached the hooks;
    // without that, waves could end before their turn limit.
    engine::MainLoop::Tick(1.0 / 60);
    panel->InvincibleToggle->SetIsOn(true);
    panel->BattleLogToggle->SetIsOn(true);
    engine::MainLoop::Tick(1.0 / 60);
    engine::MainLoop::Tick(1.0 / 60);
    if (BattleDebug::Instance() != panel || !Hooks::IsInvincible()) Fail("the panel is not live");
    // The component is created directly on a node and not through the navigator, so the bench has
    // to supply the scene state that LoadAsync takes.
    test = engine::Node::Create(BattleTest::kSceneName)->AddComponent<BattleTest>();
    state = std::make_shared<core::SceneState>(BattleTest::kSceneName, std::make_shared<core::SceneData>());
  }
  ~Simulation() {
    engine::World::Reset();
    core::binding::DataBinding::Reset();
    Hooks::Reset();
    kavro::api::GrpcUtil::SetRpcResult(nullptr);
    context.reset();
    engine::MainLoop::Reset();
    // Restored last, so that whatever the steps above log still goes to the silent sink.
    base::SetLogSink(previousSink);
  }

  // The load step, then the frame end that shows the log and the next one, which cuts it.
  void Load() {
    // The task is not awaited: the battles are played inside the load step, and the two ticks
    // serve the panel.
    engine::Forget(test->LoadAsync(*state));
    engine::MainLoop::Tick(1.0 / 60);
    // Has to be read between the two ticks: after the first the view holds the full log, after the
    // second it has been cut. The size is in bytes.
    shown = panel->BattleLogText->text.size();
    engine::MainLoop::Tick(1.0 / 60);
  }

  // Every wave ran its turn limit, the view showed the whole log and the stored log was cut.
  void Check() const {
    // Guards the measurement: fewer waves, shorter waves or an unlogged run would make the load
    // look faster than it is.
    if (test->WaveLines().size() != static_cast<size_t>(kWaves)) Fail("not three waves");
    // The text searched for contains the value of BattleTest::kTurnLimit, so a change of that
    // limit has to be made here too.
    for (const auto& line : test->WaveLines())
      if (line.find(": 100 turns,") == std::string::npos) Fail("a wave ended early: " + line);
    if (shown < 100000) Fail("the view did not show the whole log");
    // The bound counts characters (the log is mostly Japanese: three bytes a character).
    if (base::Utf16Length(Hooks::BattleLog()) > BattleDebug::kLogCharacters + 1000) Fail("the log was not cut");
  }

  base::LogSink previousSink;
  std::unique_ptr<kavro::data::ScopedDataContext> context;
  // Plain pointers to components that sit on engine nodes; this struct does not own or delete
  // them.
  BattleDebug* panel = nullptr;
  BattleTest* test = nullptr;
  std::shared_ptr<core::SceneState> state;
  // Bytes in the log view at the last load, reported as a counter.
  size_t shown = 0;
};

// Setup, a first load and a check come before the timed loop, so a wrong setup stops the run
// before anything is measured and the timed loads start from a panel that has already shown and
// cut a log. The second check covers the state the last timed load left. The library may call this
// function several times with different iteration counts, and each call builds its own Simulation.
void BM_BattleTestLoad(benchmark::State& state) {
  Simulation s;
  s.Load();
  s.Check();
  for (auto _ : state) s.Load();
  s.Check();
  state.counters["log_bytes_shown"] = static_cast<double>(s.shown);
}
BENCHMARK(BM_BattleTestLoad)->Unit(benchmark::kMillisecond);

}  // namespace
