/*
 * Checks the shot calculation against hand-worked numbers, then whole volleys as a unit's Attack
 * returns them. The fixture builds a battle from a fixed seed for each case, so the rolls repeat
 * from run to run. Where draws matter, a second generator is started from the battle's state just
 * before the attack and takes the expected draws by hand; equal states at the end show that the
 * engine took neither more nor fewer. The last tests cover the shot count on its own and the log
 * text and copying of a shot.
 */
#include "battle/battle_calc.h"

#include <gtest/gtest.h>

#include <limits>

#include "battle/battle_test_util.h"
#include "battle/battle_unit.h"

namespace kavro::battle_system {
namespace {

using testing::FakeHost;
using testing::FakeMaster;
using testing::MakeStatus;

// Gives each test a one-wave battle whose master and host can be adjusted while it runs.
class BattleCalcTest : public ::testing::Test {
 protected:
  // Replaces the battle, so references taken from Player or Enemy before a second call are no
  // longer valid. The master and host stay, along with any setting a test has changed on them.
  void Start(std::vector<std::shared_ptr<BattleUnitStatus>> players, std::vector<std::shared_ptr<BattleUnitStatus>> enemies,
             int32_t seed = 12345, int32_t distance = 0) {
    battle = std::make_unique<BattleSystem>(players, 0, -1, BattleServices{&master, &host, nullptr}, seed);
    battle->NextWave(testing::WaveParameter(distance), enemies, 0);
  }
  BattleUnit& Player(int i) { return *battle->PlayerFleet->Units[i]; }
  BattleUnit& Enemy(int i) { return *battle->EnemyFleet->Units[i]; }

  // A shot calculation between two units with flags forced after construction.
  int32_t Damage(BattleUnit& a, BattleUnit& d, bool weak, bool resist, bool critical, bool penetration = false) {
    // Each side's status is asked for with the other unit as its opponent, as the calculation
    // needs both views.
    BattleCalc calc(battle.get(), &a, &d, a.GetStatus(&d), d.GetStatus(&a));
    BattleCalcPrepare prepare(calc, true);
    // These two flags make the shot a hit without a roll; otherwise a miss would return 0 before
    // any arithmetic.
    prepare.IsAttackable = true;
    prepare.IsSureHit = true;
    // Set on the preparation before the shot is built, because CalcDamage reads both through its
    // pointer.
    prepare.IsCritical = critical;
    prepare.IsPenetration = penetration;
    BattleCalcDamage dmg(prepare);
    // The constructor has already set these from the units' factions and computed a damage with
    // them, so they are overridden here and the damage is calculated afresh.
    dmg.IsWeak = weak;
    dmg.IsResist = resist;
    return dmg.CalcDamage();
  }

  // Declared before the battle, which holds their addresses, so that they are destroyed after it.
  FakeMaster master;
  FakeHost host;
  std::unique_ptr<BattleSystem> battle;
};

// The expected values are raw results: attack 100 against defence 300 stays at -200 here, as the
// minimum damage belongs to a later step. With penetration the defence is left out and the same
// pair gives 100.
TEST_F(BattleCalcTest, DamageArithmetic) {
  struct Case {
    int32_t atk, def, attacker, defender;
    bool weak, resist, critical, penetration;
    int32_t expected;
  } cases[] = {
      // 0.08 x 800 + 1.2f x 800 = 1024; a critical volley truncates 1024 x 1.5.
      {1000, 200, 400, -400, true, false, false, false, 1024},
      {1000, 200, 400, -400, true, false, true, false, 1536},
      // 0.9f x 5 = 4.5 rounds away from zero.
      {105, 100, 0, 0, false, true, false, false, 5},
      {100, 300, 0, 0, false, false, false, false, -200},
      {100, 300, 0, 0, false, false, false, true, 100},
      // Same-sign or zero attributes give no bonus.
      {1000, 200, 400, 400, false, false, false, false, 800},
      {1000, 200, 0, -400, false, false, false, false, 800},
      // Critical of a small odd value truncates: 7 x 1.5 = 10.
      {7, 0, 0, 0, false, false, true, false, 10},
  };
  for (const auto& c : cases) {
    auto p = MakeStatus("P", c.atk, 0, 100);
    p->Attribute = c.attacker;
    auto e = MakeStatus("E", 0, c.def, 100);
    e->Attribute = c.defender;
    Start({p}, {e});
    EXPECT_EQ(Damage(Player(0), Enemy(0), c.weak, c.resist, c.critical, c.penetration), c.expected)
        << c.atk << " vs " << c.def;
  }
}

// Covers both directions of the three-way cycle, a pair of equal factions and a side without one.
// A side without a faction neither beats nor is beaten.
TEST_F(BattleCalcTest, FactionTriangle) {
  const TagType none = TagType::Unknown, all = TagType::FactionAll, elect = TagType::FactionElect,
                end = TagType::FactionEnd;
  struct Case {
    TagType a, d;
    bool weak, resist;
  } cases[] = {
      {all, elect, true, false}, {all, end, false, true},   {elect, end, true, false}, {elect, all, false, true},
      {end, all, true, false},   {end, elect, false, true}, {all, all, false, false},  {none, all, false, false},
      {elect, none, false, false},
  };
  for (const auto& c : cases) {
    auto p = MakeStatus("P", 100, 0, 100);
    auto e = MakeStatus("E", 100, 0, 100);
    // The leading tag is no faction, so the lookup has to pass over it to find the one that
    // counts.
    if (c.a != none) p->Tags = {TagType::SexMale, c.a};
    if (c.d != none) e->Tags = {c.d};
    Start({p}, {e});
    BattleCalc calc(battle.get(), &Player(0), &Enemy(0), Player(0).GetStatus(&Enemy(0)), Enemy(0).GetStatus(&Player(0)));
    BattleCalcPrepare prepare(calc, true);
    // The faction flags are set even when the shot misses, so no hit has to be forced here.
    BattleCalcDamage dmg(prepare);
    EXPECT_EQ(dmg.IsWeak, c.weak) << static_cast<int>(c.a) << "/" << static_cast<int>(c.d);
    EXPECT_EQ(dmg.IsResist, c.resist) << static_cast<int>(c.a) << "/" << static_cast<int>(c.d);
  }
  // The first faction tag in the order 101, 102, 103 decides.
  EXPECT_EQ(BattleCalcDamage::GetFaction({end, elect}), elect);
}

TEST_F(BattleCalcTest, PreparationRates) {
  auto p = MakeStatus("P", 100, 0, 100);
  // The same accuracy for each range, so the result does not depend on the distance.
  p->Acc = {900, 900, 900};
  p->Luk = 25;
  auto e = MakeStatus("E", 100, 0, 100);
  e->Avd = 800;
  Start({p}, {e});
  BattleCalc calc(battle.get(), &Player(0), &Enemy(0), Player(0).GetStatus(&Enemy(0)), Enemy(0).GetStatus(&Player(0)));
  BattleCalcPrepare prepare(calc, true);
  EXPECT_EQ(prepare.HitRate, 200);
  // Luck 25 adds 25 x 15 / 10 = 37 after truncation, on top of the base 50.
  EXPECT_EQ(prepare.CriticalRate, 87);
  EXPECT_EQ(prepare.CriticalDamageRate, 1500);

  // The unit shares this status object, so the change shows in the next GetStatus. Division
  // truncates towards zero: -375 / 10 is -37, which leaves 13 and not 12.
  p->Luk = -25;
  BattleCalc calc2(battle.get(), &Player(0), &Enemy(0), Player(0).GetStatus(&Enemy(0)), Enemy(0).GetStatus(&Player(0)));
  EXPECT_EQ(BattleCalcPrepare(calc2, true).CriticalRate, 50 - 37);
}

// Replays the generator beside the engine to pin where each draw is taken.
TEST_F(BattleCalcTest, DrawOrderOfOneVolley) {
  // A count of 2.5 means two certain shots and a third when the double drawn is below 0.5.
  auto p = MakeStatus("P", 300, 0, 1000, 2.5);
  std::vector<std::shared_ptr<BattleUnitStatus>> enemies;
  for (int i = 0; i < 6; ++i) enemies.push_back(MakeStatus("E" + std::to_string(i), 10, 50, 1000));
  // The attacker stands in the front middle; it reaches enemy 1 then enemy 4.
  std::vector<std::shared_ptr<BattleUnitStatus>> players(2, nullptr);
  // Fills position 0 so that the unit under test lands at position 1.
  players[0] = MakeStatus("Filler", 0, 0, 1000);
  players[1] = p;
  Start(players, enemies, 777);

  // Copied after the wave has started and before the attack, so both generators stand at the same
  // point.
  BattleRandom replay(battle->Generator().GetState());
  // The rates the preparation should reach: 800 to hit, and 50 + 150 / 10 = 65 for a critical.
  const int32_t hitRate = 900 - 100, criticalRate = 50 + 10 * 15 / 10;
  struct Expected {
    int32_t defender;
    bool critical;
    std::vector<bool> hits;
  };
  std::vector<Expected> expected;
  // Mirrors the engine's order: the six defenders in the first half, then the same six in the
  // second.
  for (bool firstHalf : {true, false}) {
    for (int d = 0; d < 6; ++d) {
      const bool critical = replay.Next(1000) < criticalRate;
      const int32_t shots = 2 + (replay.NextDouble() < 0.5 ? 1 : 0);
      const bool reachable = firstHalf ? d == 1 : d == 4;
      // Comes after the two preparation draws, because an unreachable defender still uses them up;
      // skipping earlier would shift each later roll.
      if (!reachable) continue;
      Expected e{d, critical, {}};
      for (int j = 0; j < shots; ++j) e.hits.push_back(replay.Next(1000) < hitRate);
      expected.push_back(e);
    }
  }
  auto shots = Player(1).Attack();
  // Runs on across the volleys, so the final check also catches shots that nobody expected.
  size_t k = 0;
  for (const auto& e : expected) {
    for (size_t j = 0; j < e.hits.size(); ++j, ++k) {
      ASSERT_LT(k, shots.size());
      EXPECT_EQ(shots[k].Defender.get(), &Enemy(e.defender));
      EXPECT_EQ(shots[k].Miss, !e.hits[j]);
      EXPECT_EQ(shots[k].Index, static_cast<int32_t>(j));
      EXPECT_EQ(shots[k].Count, static_cast<int32_t>(e.hits.size()));
      // The shots of a volley spread over one second: three start at 0, 333 and 666, two at 0 and
      // 500.
      EXPECT_EQ(shots[k].delayMilliSecond, static_cast<int32_t>(j * 1000 / e.hits.size()));
      EXPECT_EQ(shots[k].isFirstHalf, e.defender == 1);
      if (e.hits[j]) {
        EXPECT_EQ(shots[k].Critical, e.critical);
        // 300 - 50 = 250, and a critical makes it 250 x 1.5 = 375.
        EXPECT_EQ(shots[k].Damage, e.critical ? 375 : 250);
      }
    }
  }
  EXPECT_EQ(k, shots.size());
  EXPECT_EQ(battle->Generator().GetState(), replay.GetState());
}

TEST_F(BattleCalcTest, ReachFromRowsAndGaps) {
  // Enemies at 0 … 3: front columns 1 and 2 have no rear unit.
  std::vector<std::shared_ptr<BattleUnitStatus>> enemies;
  for (int i = 0; i < 4; ++i) enemies.push_back(MakeStatus("E" + std::to_string(i), 10, 0, 1000));
  std::vector<std::shared_ptr<BattleUnitStatus>> players;
  for (int i = 0; i < 6; ++i) players.push_back(MakeStatus("P" + std::to_string(i), 100, 0, 1000));
  Start(players, enemies);
  host.tutorial = true;  // every player shot hits
  // Lists each target with its half, folding consecutive shots at the same one together, so the
  // volley size plays no part.
  auto targets = [&](int attacker) {
    std::vector<std::pair<int32_t, bool>> seen;
    for (auto& s : Player(attacker).Attack()) {
      std::pair<int32_t, bool> t{s.Defender->Position, s.isFirstHalf};
      if (seen.empty() || seen.back() != t) seen.push_back(t);
    }
    return seen;
  };
  using V = std::vector<std::pair<int32_t, bool>>;
  // A front attacker moves on to the rear unit of its column in the second half.
  EXPECT_EQ(targets(0), (V{{0, true}, {3, false}}));
  // No rear unit stands behind enemy 1, so the second half yields nothing.
  EXPECT_EQ(targets(1), (V{{1, true}}));
  EXPECT_EQ(targets(2), (V{{2, true}}));
  // A rear attacker fires in the first half alone, at the front unit of its column.
  EXPECT_EQ(targets(3), (V{{0, true}}));
  EXPECT_EQ(targets(4), (V{{1, true}}));
}

TEST_F(BattleCalcTest, MinimumDamageAndTutorialHits) {
  auto p = MakeStatus("P", 100, 0, 1000);
  // Accuracy 0 against evasion 1000 would leave just the base hit rate, so a run without misses
  // can only come from the tutorial rule.
  p->Acc = {0, 0, 0};
  auto e = MakeStatus("E", 100, 300, 1000);
  e->Avd = 1000;
  Start({p}, {e}, 99);
  master.minimumDamage = 3;
  host.tutorial = true;
  for (int wave = 1; wave <= 3; ++wave) {
    if (wave > 1) battle->NextWave(testing::WaveParameter(0), {MakeStatus("E", 100, 300, 1000)}, 0);
    // The enemy of a later wave is a new status with the default evasion, so the value is set
    // again.
    battle->EnemyFleet->Units[0]->Status->Avd = 1000;
    for (auto& s : Player(0).Attack()) {
      EXPECT_FALSE(s.Miss);
      EXPECT_EQ(s.Damage, 3);  // -200 raised to the minimum
    }
  }
  // In wave 3 the enemy rolls normally at the base hit rate; earlier every shot hits.
  int misses = 0, shots = 0;
  // The battle is now in wave 3, past the waves in which enemy hits are forced. Forty attacks from
  // a fixed seed give misses room to appear.
  for (int i = 0; i < 40; ++i) {
    for (auto& s : Enemy(0).Attack()) {
      ++shots;
      misses += s.Miss;
    }
  }
  EXPECT_GT(shots, 0);
  EXPECT_GT(misses, 0);
}

// Changes the critical rate in the preparation hook, when the roll has already been drawn. The
// volley then has to be judged again with that roll.
class CriticalRateEffect : public BattleEffect {
 public:
  explicit CriticalRateEffect(int32_t rate) : _rate(rate) {}
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<CriticalRateEffect>(*this); }
  void OnPrepare(BattleUnit&, BattleCalcPrepare& prepare) override { prepare.CriticalRate = _rate; }

 private:
  int32_t _rate;
};

// Opens an attack that the preparation had closed, whether by stats or by position, and makes its
// shots hit without a roll.
class SureHitEffect : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<SureHitEffect>(*this); }
  void OnPrepare(BattleUnit&, BattleCalcPrepare& prepare) override {
    prepare.IsSureHit = true;
    prepare.IsAttackable = true;
  }
};

TEST_F(BattleCalcTest, CriticalRateEffectsDecideWithTheSameRoll) {
  // Rolls run from 0 to 999, so a rate of 1000 makes each hit critical and a rate of 0 makes none.
  for (int32_t rate : {1000, 0}) {
    Start({MakeStatus("P", 100, 0, 1000, 3.0)}, {MakeStatus("E", 10, 0, 1000)}, 5);
    // Taken before the effect is applied, so a draw made while applying it would show as well.
    BattleRandom replay(battle->Generator().GetState());
    CriticalRateEffect effect(rate);
    Player(0).ApplyEffect(effect);
    auto shots = Player(0).Attack();
    ASSERT_FALSE(shots.empty());
    for (auto& s : shots) {
      if (!s.Miss) {
        EXPECT_EQ(s.Critical, rate == 1000);
      }
    }
    // Same draws as without the effect: 2 per pair and half, 1 per shot.
    for (int i = 0; i < 2; ++i) {
      replay.Next(1000);
      replay.NextDouble();
    }
    // The replay takes the hit rolls last, while the volley takes them between the two pairs; the
    // check compares the resulting state, not the order.
    for (size_t i = 0; i < shots.size(); ++i) replay.Next(1000);
    EXPECT_EQ(battle->Generator().GetState(), replay.GetState());
  }
}

TEST_F(BattleCalcTest, SureHitTakesNoHitDrawsAndForcesOneShot) {
  // Count 0 and Atk 0: out of reach by stats, made attackable by the effect.
  Start({MakeStatus("P", 0, 0, 1000, 0.0)}, {MakeStatus("E", 10, 0, 1000)}, 8);
  BattleRandom replay(battle->Generator().GetState());
  SureHitEffect effect;
  Player(0).ApplyEffect(effect);
  auto shots = Player(0).Attack();
  // The lone enemy stands in front, so by position only the first half could reach it; the effect
  // adds the second.
  ASSERT_EQ(shots.size(), 2u);  // one shot in each half
  for (auto& s : shots) {
    EXPECT_FALSE(s.Miss);
    // The count of 0 is raised to one shot, and the damage of 0 - 0 to the minimum of 1.
    EXPECT_EQ(s.Count, 1);
    EXPECT_EQ(s.Damage, 1);
  }
  for (int i = 0; i < 2; ++i) {
    replay.Next(1000);
    replay.NextDouble();
  }
  // Two shots were fired, yet only the preparation draws were taken.
  EXPECT_EQ(battle->Generator().GetState(), replay.GetState());
}

TEST(BattleStatusTest, AttackCountAlwaysDraws) {
  FakeHost host;
  BattleSystem battle({MakeStatus("P", 1, 0, 1)}, 0, -1, BattleServices{nullptr, &host, nullptr}, 3);
  BattleStatus status;
  // Whole counts draw too, though nothing hangs on the result. A count of 0.4 gives one shot or
  // none, and 2.3 gives a third shot when the draw is below 0.3.
  for (double count : {2.0, 0.0, 0.4, 2.3}) {
    BattleRandom replay(battle.Generator().GetState());
    status.Count = count;
    const int32_t shots = status.CalcAttackCount(battle);
    const double draw = replay.NextDouble();
    EXPECT_EQ(shots, static_cast<int32_t>(count) + (draw < count - static_cast<int32_t>(count) ? 1 : 0));
    EXPECT_EQ(battle.Generator().GetState(), replay.GetState());
  }
  // Beyond the int32 range the count saturates instead of overflowing.
  status.Count = 3e9;
  EXPECT_EQ(status.CalcAttackCount(battle), std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace kavro::battle_system

namespace kavro::battle_system {
namespace {

// The index counts from 0 but is printed from 1, so index 1 of 3 reads 2/3.
TEST(BattleAttackInfoTest, LogTextAndCopy) {
  testing::TestBattle b({testing::MakeStatus("P", 1, 0, 1)});
  BattleAttackInfo info;
  info.Attacker = b.system->PlayerFleet->Units[0];
  info.Defender = b.system->EnemyFleet->Units[0];
  info.Index = 1;
  info.Count = 3;
  info.Damage = 42;
  info.Critical = true;
  info.isSkill = true;
  info.delayMilliSecondHit = 250;
  EXPECT_EQ(info.ToString(), "P->E [Hit] 42 (2/3) Critical Skill");
  info.Miss = true;
  info.isSkill = false;
  // A miss leaves out the damage and the critical mark, although both are still set; the space
  // after the count remains.
  EXPECT_EQ(info.ToString(), "P->E [Miss] (2/3) ");
  BattleAttackInfo copy(info);
  // The impact delay of 250 is the one value that the copy does not take over.
  EXPECT_EQ(copy.delayMilliSecondHit, 0);
  EXPECT_EQ(copy.Index, 1);
  EXPECT_TRUE(copy.Miss);
}

}  // namespace
}  // namespace kavro::battle_system
