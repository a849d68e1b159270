#pragma once

// Fakes and a small turn driver shared by the engine's tests and benchmark.

#include <memory>
#include <string>
#include <vector>

#include "base/int32.h"
#include "battle/battle_calc.h"
#include "battle/battle_serializer.h"
#include "battle/battle_system.h"

namespace kavro::battle_system::testing {

class FakeHost : public IBattleHost {
 public:
  bool tutorial = false;
  bool invincible = false;
  std::vector<std::string> log;
  std::vector<std::string> notified;
  std::vector<int32_t> waveTurns;
  int saves = 0;
  int continueClears = 0;
  bool keepLog = false;
  int logCalls = 0;  // every AddBattleLog, also with the log off

  bool IsTutorialStage() const override { return tutorial; }
  bool IsInvincible() const override { return invincible; }
  bool BattleLogEnabled() const override { return keepLog; }
  void AddBattleLog(std::string_view text) override {
    ++logCalls;
    if (keepLog) log.emplace_back(text);
  }
  void LogWarning(std::string_view text) override { log.emplace_back(text); }
  void Notify(std::string_view path) override { notified.emplace_back(path); }
  void AppendWaveTurn(int32_t turn) override { waveTurns.push_back(turn); }
  void ClearContinue() override { ++continueClears; }
  void SaveRecord() override { ++saves; }
};

class FakeMaster : public IBattleMaster {
 public:
  int32_t minimumDamage = 1;
  int32_t criticalRate = 50;
  int32_t skillCharge = 100;
  int32_t BattleMinimumDamage() const override { return minimumDamage; }
  int32_t BattleCriticalRate() const override { return criticalRate; }
  std::optional<int32_t> SkillGrowthCharge(int32_t growthId, int32_t) const override {
    if (growthId == 0) return std::nullopt;
    return skillCharge;
  }
};

inline std::shared_ptr<BattleUnitStatus> MakeStatus(std::string name, int32_t atk, int32_t def, int32_t hp,
                                                    double count = 1.0) {
  auto s = std::make_shared<BattleUnitStatus>();
  s->Name = std::move(name);
  s->Atk = {atk, atk, atk};
  s->Acc = {900, 800, 700};
  s->Avd = 100;
  s->Count = {count, count, count};
  s->Def = def;
  s->Rep = 10;
  s->Hp = hp;
  s->Luk = 10;
  s->FireType = 1;
  s->ShipType = {TagType::ShiptypeM};
  s->Skill1Id = 1;
  s->Skill1Charge = 1;
  return s;
}

inline std::vector<std::shared_ptr<BattleUnitStatus>> MakeSide(const std::string& prefix, int n, int32_t atk,
                                                                int32_t def, int32_t hp, double count = 1.5) {
  std::vector<std::shared_ptr<BattleUnitStatus>> side;
  static const TagType kFactions[] = {TagType::FactionAll, TagType::FactionElect, TagType::FactionEnd};
  for (int i = 0; i < n; ++i) {
    auto s = MakeStatus(prefix + std::to_string(i), atk + 7 * i, def + 3 * i, hp, count + 0.1 * i);
    s->Tags = {kFactions[i % 3]};
    s->Attribute = (i % 2 == 0 ? 1 : -1) * (100 + 50 * i);
    side.push_back(std::move(s));
  }
  return side;
}

// Adds Value to Atk (Fixed) or Atk x Value / 1000 (Permill).
class TestAtkEffect : public BattleEffectWithParam {
 public:
  static constexpr int32_t kKind = 9001;
  using BattleEffectWithParam::BattleEffectWithParam;
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<TestAtkEffect>(*this); }
  int32_t Kind() const override { return kKind; }
  void OnStatus(BattleUnit&, BattleUnit*, int32_t, BattleStatus& status) override {
    if (Type() == ParamType::Permill) {
      status.Atk = base::WrapAdd(status.Atk, base::WrapMul(status.Atk, Value()) / 1000);
    } else {
      status.Atk = base::WrapAdd(status.Atk, Value());
    }
  }
};

// Raises the magnification of the holder's other parameterised effects by 500 per mille.
class TestMagnifierEffect : public BattleEffect {
 public:
  static constexpr int32_t kKind = 9002;
  using BattleEffect::BattleEffect;
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<TestMagnifierEffect>(*this); }
  int32_t Kind() const override { return kKind; }
  void OnGetEffectValueMagnification(BattleUnit&, BattleEffect& effect, int32_t& magnification) override {
    if (&effect != this) magnification += 500;
  }
  bool Initialize(BattleUnit& unit) override {
    ResetAll(unit);
    return true;
  }
  void OnDelete() override {
    if (BattleUnit* u = Unit()) ResetAll(*u);
  }
  static void ResetAll(BattleUnit& unit) {
    for (auto& e : unit.Effects()) {
      if (auto* p = dynamic_cast<BattleEffectWithParam*>(e.get())) p->ResetCalculatedValue();
    }
  }
};

inline void RegisterTestKinds() {
  BattleEffectRegistry::Register(TestAtkEffect::kKind, [] { return std::make_shared<TestAtkEffect>(); });
  BattleEffectRegistry::Register(TestMagnifierEffect::kKind, [] { return std::make_shared<TestMagnifierEffect>(); });
}

// Gives every unit of a fleet a short attack buff and a magnifier that ends with the wave.
inline void ApplyWaveEffects(BattleFleet& fleet, BattleUnit* trigger) {
  for (auto& u : fleet.Units) {
    TestAtkEffect buff(ParamType::Percent, 20, ParamType::None, 0);
    buff.EffectId = 1;
    buff.HalfTurn = 4;
    buff.SetTriggerUnit(trigger);
    u->ApplyEffect(buff);
    TestMagnifierEffect magnifier;
    magnifier.EffectId = 60;
    magnifier.isPassive = true;
    magnifier.EndType_ = EndType::Wave;
    magnifier.EndCount = 1;
    magnifier.SetTriggerUnit(trigger);
    u->ApplyEffect(magnifier);
  }
}

inline BattleParameter WaveParameter(int32_t distance) {
  BattleParameter p;
  p.Weather = WeatherId::Sunny;
  p.LandForm = LandformId::Default;
  p.DayPart = DayPartId::Noon;
  p.SeaLevel = SeaLevelId::Normal;
  p.Distance = distance;
  return p;
}

// Rules that give every unit of both sides the wave effects when the weather is activated.
class WaveEffectRules : public IBattleRules {
 public:
  void ActivatePassive(BattleSystem& battle, BattlePassive& passive, BattleUnit*) override {
    if (passive.Kind() != BattlePassiveKind::Weather) return;
    BattleUnit* enemyFlagship = battle.EnemyFleet->Units.empty() ? nullptr : battle.EnemyFleet->Units[0].get();
    ApplyWaveEffects(*battle.PlayerFleet, enemyFlagship);
    ApplyWaveEffects(*battle.EnemyFleet, battle.PlayerFleet->Units[0].get());
  }
};

// A host that writes the battle at every record point, as the scene does.
class RecordingHost : public FakeHost {
 public:
  BattleSystem* battle = nullptr;
  std::string* trace = nullptr;
  std::vector<std::string> records;
  std::vector<size_t> traceAt;
  void SaveRecord() override {
    FakeHost::SaveRecord();
    if (!battle) return;
    records.push_back(BattleSerializer::Save(*battle));
    traceAt.push_back(trace ? trace->size() : 0);
  }
};

inline std::vector<std::shared_ptr<BattleUnitStatus>> EnemyWave(int32_t wave) {
  return MakeSide("W" + std::to_string(wave) + "E", 6, 70 + 20 * wave, 20, 700 + 150 * wave, 1.3);
}

// A battle in its first wave against one enemy, with fakes.
struct TestBattle {
  FakeMaster master;
  FakeHost host;
  std::unique_ptr<BattleSystem> system;
  explicit TestBattle(std::vector<std::shared_ptr<BattleUnitStatus>> players, int32_t supportship = -1) {
    system = std::make_unique<BattleSystem>(players, 0, supportship, BattleServices{&master, &host, nullptr}, 1);
    system->NextWave(WaveParameter(0), {MakeStatus("E", 10, 0, 100)}, 0);
  }
  BattleFleet& fleet() { return *system->PlayerFleet; }
  BattleUnit& unit(int i = 0) { return *system->PlayerFleet->Units[i]; }
};

enum class TurnResult { Continue, WaveWon, Lost };

// One side's volley: every unit's shots are decided before any lands on the target. Each shot is
// appended to `trace`.
inline void PlayVolley(BattleFleet& side, BattleFleet& target, std::string* trace) {
  std::vector<BattleAttackInfo> shots;
  {
    // As the fleet view does: every unit answers before any shot lands.
    BattleSystem::AttackScope scope(side.GetBattleSystem());
    for (auto& u : side.Units) {
      auto part = u->Attack();
      shots.insert(shots.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
  }
  for (auto& s : shots) {
    target.Damage(s.Damage);
    if (trace) *trace += s.ToString() + "\n";
  }
}

// One turn in the scene's order: the player's phase, its volley, the enemy's phase and volley, the
// turn's end. Every shot and the pools are appended to `trace`.
template <class PlayerPhase, class EnemyPhase>
TurnResult PlayPhases(BattleSystem& b, std::string* trace, PlayerPhase playerPhase, EnemyPhase enemyPhase) {
  playerPhase();
  PlayVolley(*b.PlayerFleet, *b.EnemyFleet, trace);
  if (trace) *trace += "E" + std::to_string(b.EnemyFleet->Hp) + "\n";
  if (b.EnemyFleet->IsDead()) {
    b.PlayerNextTurn();
    b.OnCountTurn();
    return TurnResult::WaveWon;
  }
  enemyPhase();
  PlayVolley(*b.EnemyFleet, *b.PlayerFleet, trace);
  if (trace) *trace += "P" + std::to_string(b.PlayerFleet->Hp) + "\n";
  if (b.PlayerFleet->IsDead()) return TurnResult::Lost;
  b.PlayerNextTurn();
  return TurnResult::Continue;
}

// A turn without strategies: the player swaps rows on even turns, as the automatic strategy does.
inline TurnResult PlayTurn(BattleSystem& b, std::string* trace) {
  return PlayPhases(
      b, trace, [&] { if (b.Turn % 2 == 0) b.PlayerFleet->SwapOrder(); }, [&] { b.EnemyNextTurn(); });
}

inline TurnResult PlayTurn(BattleSystem& b, std::string& trace) { return PlayTurn(b, &trace); }

// Plays from the current point to the end of a three-wave battle (at most 30 turns a wave).
inline void PlayOut(BattleSystem& b, std::string& trace) {
  for (int guard = 0; guard < 90; ++guard) {
    TurnResult r = PlayTurn(b, trace);
    if (r == TurnResult::Lost) return;
    if (r == TurnResult::WaveWon) {
      if (b.Wave >= 3) return;
      b.NextWave(WaveParameter(3 - b.Wave), EnemyWave(b.Wave + 1), 0);
    }
  }
}

}  // namespace kavro::battle_system::testing
