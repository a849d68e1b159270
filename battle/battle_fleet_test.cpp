/*
 * Tests the shared hit-point pool and the row swap of a fleet inside a small battle. Damage and
 * recovery are checked at the pool's edges, under the tutorial and invincibility switches of the
 * fake host, and across a wave end and a continue. Cases that change the pool build a fresh
 * battle, so no hit points carry over between them.
 */
#include "battle/battle_fleet.h"

#include <gtest/gtest.h>
#include <limits>

#include "battle/battle_test_util.h"

namespace kavro::battle_system {
namespace {

using testing::MakeStatus;

// A player fleet of units with the given hit points.
struct Battle : testing::TestBattle {
  explicit Battle(std::vector<int32_t> hps, int32_t supportship = -1) : TestBattle(Units(hps), supportship) {}
  static std::vector<std::shared_ptr<BattleUnitStatus>> Units(const std::vector<int32_t>& hps) {
    std::vector<std::shared_ptr<BattleUnitStatus>> units;
    for (int32_t hp : hps) units.push_back(MakeStatus("P", 10, 0, hp));
    return units;
  }
};

TEST(BattleFleetTest, DamageAndTheTutorialFloor) {
  struct Case {
    bool tutorial;
    int32_t wave, turn, damage, expected;
  } cases[] = {
      {false, 1, 1, 40, 60},   {false, 1, 1, 150, 0}, {true, 1, 1, 150, 1},
      {true, 1, 2, 150, 0},    {true, 2, 1, 150, 0},
      // Exactly emptied stays beaten, also in the tutorial's first turn.
      {true, 1, 1, 100, 0},
  };
  for (const auto& c : cases) {
    // The pool is 60 + 40 = 100, so 150 damage overshoots by 50 and reaches the floor rule, while
    // 40 leaves 60.
    Battle b({60, 40});
    b.host.tutorial = c.tutorial;
    b.system->Wave = c.wave;
    b.system->Turn = c.turn;
    b.fleet().Damage(c.damage);
    EXPECT_EQ(b.fleet().Hp, c.expected) << c.damage << " wave " << c.wave << " turn " << c.turn;
    EXPECT_EQ(b.fleet().IsDead(), c.expected < 1);
  }
  Battle b({100});
  b.host.invincible = true;
  b.fleet().Damage(500);
  // The switch protects both sides, not just the player's.
  b.system->EnemyFleet->Damage(500);
  EXPECT_EQ(b.fleet().Hp, 100);
  EXPECT_EQ(b.system->EnemyFleet->Hp, 100);
}

TEST(BattleFleetTest, RecoverAndRepairNeverReviveOrOverfill) {
  Battle b({100});
  b.fleet().Damage(30);
  b.fleet().Recover(10);
  EXPECT_EQ(b.fleet().Hp, 80);
  b.fleet().Recover(500);
  EXPECT_EQ(b.fleet().Hp, 100);
  // Emptied exactly, the side is beaten, and from here neither recovery nor the wave-end repair
  // may raise it above 0.
  b.fleet().Damage(100);
  b.fleet().Recover(50);
  EXPECT_EQ(b.fleet().Hp, 0);
  b.fleet().OnEndWave();  // repair 10 of the unit
  EXPECT_EQ(b.fleet().Hp, 0);
}

// After 30 damage the pool is 70: damage of -10 heals to 80 and -50 stops at 100. The int32 limits
// are included because 70 minus the minimum does not fit in 32 bits and would overflow without
// wider arithmetic.
TEST(BattleFleetTest, NegativeDamageAndRecoveryStayWithinThePool) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t startDamage;
    bool recover;
    int32_t amount, expected;
  } cases[] = {
      {30, false, -10, 80}, {30, false, -50, 100}, {0, false, -1, 100}, {30, false, kMin, 100},
      {30, true, -50, 20},  {30, true, -70, 0},    {30, true, kMin, 0}, {30, true, kMax, 100},
  };
  for (const auto& c : cases) {
    Battle b({100});
    b.fleet().Damage(c.startDamage);
    if (c.recover) {
      b.fleet().Recover(c.amount);
    } else {
      b.fleet().Damage(c.amount);
    }
    EXPECT_EQ(b.fleet().Hp, c.expected) << (c.recover ? "recover " : "damage ") << c.amount;
  }
}

TEST(BattleFleetTest, SwapMovesUnitsFlagshipAndSupport) {
  Battle b({10, 10, 10, 10, 10}, 4);
  BattleFleet& f = b.fleet();
  f.SwapOrder();
  EXPECT_EQ(f.Units[0]->Position, 3);
  EXPECT_EQ(f.Units[4]->Position, 1);
  EXPECT_EQ(f.Flagship, 3);
  EXPECT_EQ(f.Supportship, 1);
  // Support status follows the unit from position 4 to 1, while its Index, checked below, keeps
  // the original slot.
  EXPECT_TRUE(f.Units[4]->IsSupportShip());
  EXPECT_EQ(f.FlagShipUnitStatus(), f.Units[0]->Status.get());
  f.SwapOrder();
  EXPECT_EQ(f.Supportship, 4);
  EXPECT_EQ(f.Units[4]->Index, 4);

  Battle none({10});
  none.fleet().SwapOrder();
  none.fleet().SwapOrder();
  // -1 means no support ship and must survive swaps unchanged.
  EXPECT_EQ(none.fleet().Supportship, -1);
  // Flagship is a position, not a list index; no unit stands at 5, so the lookup gives null.
  none.fleet().Flagship = 5;
  EXPECT_EQ(none.fleet().FlagShipUnitStatus(), nullptr);
}

TEST(BattleFleetTest, ContinueRefillsThePlayerAndChargesSkills) {
  Battle b({100, 50});
  b.fleet().Damage(150);
  b.system->EnemyFleet->Damage(30);
  b.system->Continue();
  EXPECT_EQ(b.fleet().Hp, 150);
  // Only the player's side is refilled and charged: the enemy keeps its 100 - 30 = 70 and a gauge
  // of 0.
  EXPECT_EQ(b.system->EnemyFleet->Hp, 70);
  EXPECT_EQ(b.fleet().Units[0]->Skills[0]->Sp, 500);
  EXPECT_EQ(b.system->EnemyFleet->Units[0]->Skills[0]->Sp, 0);
}

}  // namespace
}  // namespace kavro::battle_system
