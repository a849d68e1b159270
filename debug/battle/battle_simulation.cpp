/*
 * Plays a stage's waves with a deck from the user data and reports the outcome as text.
 * InitializeAsync syncs the data stores, then LoadAsync builds one BattleSystem, feeds it the
 * waves in order and does not return until the run is over. PlayWave drives the turns of a wave
 * and Fire applies one fleet's shots to the other. The same battle object serves all waves, and
 * the run stops early once the player's fleet is dead. The log written during the run comes out
 * first, followed by one summary line per wave.
 */
#include "debug/battle/battle_simulation.h"

#include <algorithm>

#include "api/data_manager.h"
#include "battle/battle_fleet.h"
#include "battle/battle_parameter.h"
#include "battle/battle_system.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill.h"
#include "binding/data_binding.h"
#include "data/user/unit.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/reflect/registry.h"
#include "framework/debug.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "scenes/battle/battle_debug.h"

namespace kavro::battle_system::test {
namespace {

using Hooks = scenes::battle::BattleDebug;
using api::DataManager;

std::string Hp(const std::shared_ptr<BattleFleet>& fleet) {
  return fleet ? std::to_string(fleet->Hp) + "/" + std::to_string(fleet->MaxHp) : std::string("-");
}

}  // namespace

bool BattleTest::Host::IsInvincible() const { return Hooks::IsInvincible(); }
bool BattleTest::Host::BattleLogEnabled() const { return Hooks::LogEnabled(); }
void BattleTest::Host::AddBattleLog(std::string_view text) { Hooks::AddBattleLog(text); }

// Master and user data are looked up through functions, so each use gets the stores current at
// that time, not those from construction.
BattleTest::BattleTest()
    : _master([] { return DataManager::Master(); }, [] { return DataManager::User(); }) {}
BattleTest::~BattleTest() = default;

// Hands out a reference to the one shared function, so a caller can assign another that returns a
// fixed seed. LoadAsync calls it once per run.
std::function<int32_t()>& BattleTest::SeedSource() {
  static std::function<int32_t()> source = [] { return BattleSystem::DrawSeed(); };
  return source;
}

engine::Task<void> BattleTest::InitializeAsync() {
  co_await core::SceneBehaviour::InitializeAsync();
  // A failed sync answers false and leaves the stores as they were: the scene goes on.
  co_await DataManager::SyncMasterAllAsync(false);
  co_await DataManager::SyncUserAllAsync(false);
  core::binding::DataBinding::Set("Scene", engine::reflect::Ref(*this), false);
}

engine::Task<void> BattleTest::LoadAsync(core::SceneState& state) {
  co_await core::SceneBehaviour::LoadAsync(state);
  _battle.reset();
  _waveLines.clear();
  auto user = DataManager::User();
  auto deck = user && user->Decks() ? (*user->Decks())[DeckId] : nullptr;
  if (!deck) {
    core::Debug::LogError("Deck Error");
    co_return;
  }
  std::vector<std::shared_ptr<BattleUnitStatus>> units;
  // An empty slot is filled with the support status, so the list keeps one entry per deck slot.
  for (const auto& unit : deck->Units()) {
    units.push_back(unit && unit->HasUnit() ? unit->GetUnitStatus()
                                                               : api::types::user::Deck::GetSupportStatus());
  }
  // Remembers where the log stood, so that earlier entries are not printed again as part of this
  // run.
  const size_t logStart = Hooks::BattleLog().size();
  _battle = std::make_shared<BattleSystem>(units, deck->FlagShip(), deck->Supportship(),
                                           BattleServices{&_master, &_host, nullptr}, SeedSource()());
  std::shared_ptr<api::types::master::Stage> stage;
  auto master = DataManager::Master();
  if (master && master->Stages()) {
    for (const auto& s : master->Stages()->Items()) {
      if (s && s->Id() == StageId) {
        stage = s;
        break;
      }
    }
  }
  if (!stage) {
    core::Debug::LogError("Stage Error");
    co_return;
  }
  const auto waves = stage->TestStageWaves();
  const int32_t count = stage->TestWaveCount();
  // Bounded by both numbers: a count of 5 with 3 waves present plays 3.
  for (int32_t i = 0; i < count && static_cast<size_t>(i) < waves.size(); ++i) {
    const auto& wave = waves[static_cast<size_t>(i)];
    BattleParameter parameter;
    parameter.Distance = wave->DefaultPosition();
    parameter.Weather = wave->WeatherId();
    parameter.LandForm = wave->LandformId();
    parameter.DayPart = wave->DayPartId();
    parameter.SeaLevel = wave->SeaLevelId();
    for (const auto& pattern : wave->Pattern()) {
      parameter.Pattern.push_back(pattern ? pattern->Items() : std::vector<StageWavePattern>{});
    }
    parameter.PatternRepeat = wave->PatternRepeat();
    // The wave counts its flagship from 1 and the battle from 0, so 1 becomes index 0.
    _battle->NextWave(parameter, wave->EnemyUnits(), wave->FlagShip() - 1);
    const int32_t turns = PlayWave();
    _waveLines.push_back("wave " + std::to_string(i + 1) + " (" + std::to_string(wave->Id()) + "): " +
                         std::to_string(turns) + " turns, player " + Hp(_battle->PlayerFleet) + ", enemy " +
                         Hp(_battle->EnemyFleet));
    if (_battle->PlayerFleet->IsDead()) break;
  }
  if (!_battle->EnemyFleet) core::Debug::LogError("ウェーブが一つもない");
  // The run's output: the log it wrote (all of it when a panel cut it meanwhile), then the waves.
  const std::string& log = Hooks::BattleLog();
  if (!log.empty()) core::Debug::Log(log.size() >= logStart ? log.substr(logStart) : log);
  for (const auto& line : _waveLines) core::Debug::Log("BattleTest: " + line);
}

// Returns the number of turns begun, including the one in which the wave ended, and at most
// kTurnLimit.
int32_t BattleTest::PlayWave() {
  BattleSystem& battle = *_battle;
  int32_t played = 0;
  while (played < kTurnLimit) {
    ++played;
    const int32_t turn = battle.Turn;
    if (turn % 6 == 0) {
      battle.EnemyFleet->SwapOrder();
      battle.PlayerFleet->SwapOrder();
    }
    for (BattleFleet* fleet : {battle.EnemyFleet.get(), battle.PlayerFleet.get()}) {
      for (const auto& unit : fleet->Units) {
        // A unit uses at most one skill a turn, the first when both are at 1000 or more.
        if (unit->Skills[0] && unit->Skills[0]->Sp >= 1000) {
          unit->Skill(0);
        } else if (unit->Skills[1] && unit->Skills[1]->Sp >= 1000) {
          unit->Skill(1);
        }
      }
    }
    // On a turn such as 12, divisible by 6 and by 4, the player's order is swapped twice and the
    // enemy's once.
    if (turn % 4 == 0) battle.PlayerFleet->SwapOrder();
    Fire(*battle.PlayerFleet, *battle.EnemyFleet);
    // Checked between the volleys, so an enemy fleet destroyed by the player's shots does not fire
    // back.
    if (battle.PlayerFleet->IsDead() || battle.EnemyFleet->IsDead()) break;
    Fire(*battle.EnemyFleet, *battle.PlayerFleet);
    if (!battle.PlayerNextTurn()) break;
    battle.EnemyNextTurn();
  }
  return played;
}

void BattleTest::Fire(BattleFleet& attackers, BattleFleet& defenders) {
  for (const auto& unit : attackers.Units) {
    for (const auto& shot : unit->Attack()) defenders.Damage(shot.Damage);
  }
}

void RegisterBattleTestScene() {
  const auto& names = engine::SceneManager::BuildSceneNames();
  // Registering again does nothing, so the scene list holds the name once.
  if (std::find(names.begin(), names.end(), BattleTest::kSceneName) != names.end()) return;
  engine::SceneManager::RegisterScene(BattleTest::kSceneName, [](engine::Scene&) {
    engine::Node::Create(BattleTest::kSceneName)->AddComponent<BattleTest>();
  });
}

}  // namespace kavro::battle_system::test
