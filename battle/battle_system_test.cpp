/*
 * Checks how BattleSystem drives distance, turns, waves, records and effect lifetimes, with a fake
 * host that counts its calls and a fake master with fixed tunables. The tests share a fixture of
 * one player unit against one enemy, each with a pool of 100, and open waves through its Wave
 * helper.
 */
#include "battle/battle_system.h"

#include <gtest/gtest.h>

#include "battle/battle_test_util.h"

namespace kavro::battle_system {
namespace {

using testing::FakeHost;
using testing::FakeMaster;
using testing::MakeStatus;

class BattleSystemTest : public ::testing::Test {
 protected:
  // Also called inside a test to start over with a new battle; the host keeps its counters and log
  // across that.
  void SetUp() override {
    battle = std::make_unique<BattleSystem>(std::vector{MakeStatus("P", 10, 0, 100)}, 0, -1,
                                            BattleServices{&master, &host, nullptr}, 1);
  }
  void Wave(int32_t distance) { battle->NextWave(testing::WaveParameter(distance), {MakeStatus("E", 10, 0, 100)}, 0); }
  // The battle holds plain pointers to master and host, so they are declared before it and
  // destroyed after it.
  FakeMaster master;
  FakeHost host;
  std::unique_ptr<BattleSystem> battle;
};

TEST_F(BattleSystemTest, DistanceFallsEachTurnToShortRange) {
  EXPECT_EQ(battle->Wave, 0);
  Wave(3);
  std::vector<int32_t> distances;
  // The raw distance runs 3, 2, 1, 0, 0, 0 and Distance() caps it at 2. Six turns from Turn 1 end
  // at 7.
  for (int t = 0; t < 6; ++t) {
    distances.push_back(battle->Distance());
    ASSERT_TRUE(battle->PlayerNextTurn());
  }
  EXPECT_EQ(distances, (std::vector<int32_t>{2, 2, 1, 0, 0, 0}));
  EXPECT_EQ(battle->RawDistance, 0);
  EXPECT_EQ(battle->Turn, 7);

  Wave(-4);
  EXPECT_EQ(battle->Distance(), 0);
  EXPECT_EQ(battle->PlayerFleet->Units[0]->DistanceAtk(), 10);
}

TEST_F(BattleSystemTest, DistanceNameFollowsTheRangeTheRulesUse) {
  const std::pair<int32_t, const char*> cases[] = {
      {-4, "短距離"}, {-1, "短距離"}, {0, "短距離"}, {1, "中距離"}, {2, "長距離"}, {3, "長距離"}};
  for (const auto& [distance, name] : cases) {
    Wave(distance);
    EXPECT_EQ(battle->DistanceName(), name) << distance;
    // ToString prints the raw distance beside the name, so -4 must appear as 短距離(-4), not as 0.
    EXPECT_NE(battle->ToString().find(std::string(name) + "(" + std::to_string(distance) + ")"), std::string::npos)
        << battle->ToString();
  }
}

TEST_F(BattleSystemTest, PlayerNextTurnStopsWhenTheFightIsOver) {
  Wave(2);
  BattleEffect effect;
  effect.HalfTurn = 2;
  effect.EndType_ = EndType::None;
  battle->PlayerFleet->Units[0]->ApplyEffect(effect);
  // ApplyEffect stores a clone, so Clone must return this type for the copy to keep the OnEndTurn
  // that ends it.
  struct EndsAtTurnEnd : BattleEffect {
    std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<EndsAtTurnEnd>(*this); }
    bool OnEndTurn(BattleUnit&) override { return false; }
  } ending;
  battle->PlayerFleet->Units[0]->ApplyEffect(ending);
  // Wave has already saved once, so the later check compares with this count instead of 0.
  const int savesBefore = host.saves;
  battle->EnemyFleet->Damage(1000);
  EXPECT_TRUE(battle->IsGameOver());
  EXPECT_FALSE(battle->PlayerNextTurn());
  EXPECT_EQ(battle->Turn, 1);
  EXPECT_EQ(battle->RawDistance, 2);
  EXPECT_EQ(host.saves, savesBefore);
  // The turn end still ran: the ending effect is gone and the gauge filled.
  EXPECT_EQ(battle->PlayerFleet->Units[0]->Effects().size(), 1u);
  EXPECT_EQ(battle->PlayerFleet->Units[0]->Skills[0]->Sp, 100);

  // With both fleets alive, a withdrawal alone must stop the turn too.
  SetUp();
  Wave(2);
  battle->IsWithdraw = true;
  EXPECT_FALSE(battle->PlayerNextTurn());
  EXPECT_EQ(battle->Turn, 1);
}

TEST_F(BattleSystemTest, WavesRecordTurnsAndWriteTheRecord) {
  // Set before the first wave, because NextWave writes its headers at once.
  host.keepLog = true;
  Wave(1);
  EXPECT_TRUE(host.waveTurns.empty());
  EXPECT_EQ(host.saves, 1);
  const std::string tail(69, '=');
  EXPECT_EQ(host.log, (std::vector<std::string>{"", "======Wave1開始" + tail, "", "======Turn1開始" + tail, ""}));
  battle->PlayerNextTurn();
  battle->PlayerNextTurn();
  EXPECT_EQ(host.continueClears, 2);
  // One save for the wave and one for each of the two turns.
  EXPECT_EQ(host.saves, 3);
  Wave(0);
  EXPECT_EQ(host.waveTurns, std::vector<int32_t>{3});
  EXPECT_EQ(battle->Wave, 2);
  EXPECT_EQ(battle->Turn, 1);
  EXPECT_EQ(battle->ToString(), "Battle2 / Turn1 / 短距離(0) [Landform= / Weather=]");
}

TEST_F(BattleSystemTest, WithTheLogOffNoHeaderOrShotIsWritten) {
  Wave(1);
  battle->PlayerNextTurn();
  for (const auto& unit : battle->PlayerFleet->Units) unit->Attack();
  // logCalls counts calls even with the log off, so 0 shows that callers ask BattleLogEnabled
  // first.
  EXPECT_EQ(host.logCalls, 0);
}

TEST_F(BattleSystemTest, AFullTurnCountsTwoHalfTurns) {
  Wave(0);
  BattleEffect oneTurn;
  oneTurn.HalfTurn = 2;
  // The returned pointer keeps the effect readable after the unit drops it. EnemyNextTurn uses up
  // the first half turn, PlayerNextTurn the second.
  auto kept = battle->PlayerFleet->Units[0]->ApplyEffect(oneTurn);
  battle->EnemyNextTurn();
  EXPECT_FALSE(kept->deleted);
  battle->PlayerNextTurn();
  EXPECT_TRUE(kept->deleted);
  EXPECT_TRUE(battle->PlayerFleet->Units[0]->Effects().empty());
}

TEST_F(BattleSystemTest, WaveEndRepairsAndExpiresPassives) {
  Wave(0);
  BattleEffect passive;
  passive.isPassive = true;
  passive.EndType_ = EndType::Wave;
  passive.EndCount = 1;
  auto kept = battle->PlayerFleet->Units[0]->ApplyEffect(passive);
  // The pool falls from 100 to 50, and closing the wave repairs 10.
  battle->PlayerFleet->Damage(50);
  Wave(0);
  EXPECT_TRUE(kept->deleted);
  EXPECT_EQ(battle->PlayerFleet->Hp, 60);  // repair 10
}

}  // namespace
}  // namespace kavro::battle_system
