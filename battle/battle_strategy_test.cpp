/*
 * Runs the enemy and automatic strategy phases against a host that finishes each step at once and
 * notes it as text. The tests compare those notes with the expected order of swaps, skills and the
 * final start. They also check which pattern list a turn selects, and that the effecting flag is
 * raised once and lowered again, even when a step fails or stays pending.
 */
#include <gtest/gtest.h>

#include "battle/skill/battle_skill_info.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
using P = StageWavePattern;

// Completes every step at once and writes what the phase did.
class StrategyHost : public FakeHost {
 public:
  std::vector<std::string> steps;
  std::vector<bool> effecting;
  bool failSwap = false;
  engine::Task<void> SwapOrder(BattleFleet& fleet) override {
    steps.push_back(fleet.IsPlayer() ? "swap player" : "swap enemy");
    // Noted before failing, and handed back as a faulted task, so the error reaches the phase at
    // its co_await.
    if (failSwap) return engine::TaskFromException(std::make_exception_ptr(std::runtime_error("view gone")));
    // The base class does the real swap, which the Position checks rely on.
    return IBattleHost::SwapOrder(fleet);
  }
  engine::Task<void> SetSkillEffect(std::optional<int32_t> admiralId, std::shared_ptr<BattleSkillInfo> info,
                                    bool momentarilyStart) override {
    BattleUnit* owner = info->Trigger.get();
    // Gives texts such as "p0 slot 1 admiral 70". The enemy phase passes no admiral, so its notes
    // end after the slot; a player's admiral 0 is still written.
    steps.push_back(std::string(owner->IsPlayer ? "p" : "e") + std::to_string(owner->Index) + " slot " +
                    std::to_string(info->Skill->Index) + (admiralId ? " admiral " + std::to_string(*admiralId) : "") +
                    (momentarilyStart ? "" : " later"));
    return engine::CompletedTask();
  }
  engine::Task<void> StartSkillEffect() override {
    steps.push_back("start");
    return engine::CompletedTask();
  }
  void SetEffecting(bool value) override { effecting.push_back(value); }
};

class BattleStrategyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skills 1 and 2 both lead to row 10, so the notes tell them apart by slot and not by effect.
    m.Row(10, 1, {TagType::TargetSelf});
    m.Relation(1, "一", {10});
    m.Relation(2, "二", {10});
  }
  std::unique_ptr<BattleSystem> Battle(std::vector<std::shared_ptr<BattleUnitStatus>> players,
                                       std::vector<std::shared_ptr<BattleUnitStatus>> enemies, BattleParameter wave) {
    // The battle points to the fixture's master and host and must not outlive them.
    auto b = std::make_unique<BattleSystem>(players, 0, -1, BattleServices{&m.data, &host, nullptr}, 3);
    b->NextWave(wave, enemies, 0);
    return b;
  }
  SkillMaster m;
  StrategyHost host;
};

TEST_F(BattleStrategyTest, PatternListOfEachTurn) {
  // With 3 lists, offsets 3 and -1 are out of range. Turns 1 to 3 never look at the offset; turns
  // 4 to 7 each warn and stay on the last list, hence 4 warnings.
  struct Case {
    size_t lists;
    int32_t offset;
    std::vector<size_t> expected;  // turns 1 to 7
    int warnings;
  } cases[] = {
      {3, 1, {0, 1, 2, 1, 2, 1, 2}, 0},
      {3, 0, {0, 1, 2, 0, 1, 2, 0}, 0},
      {1, 0, {0, 0, 0, 0, 0, 0, 0}, 0},
      {3, 3, {0, 1, 2, 2, 2, 2, 2}, 4},
      {3, -1, {0, 1, 2, 2, 2, 2, 2}, 4},
      {2, 1, {0, 1, 1, 1, 1, 1, 1}, 0},
  };
  for (const auto& c : cases) {
    auto b = Battle(MakeSide("P", 1, 10, 0, 100), MakeSide("E", 1, 10, 0, 100), WaveParameter(0));
    // The lists are empty, since only their number matters to PatternIndex.
    b->EnemyPattern.assign(c.lists, {});
    b->PatternRepeatOffset = c.offset;
    // The host is shared by all cases, so earlier warnings must go before counting.
    host.log.clear();
    for (int32_t t = 1; t <= 7; ++t) {
      b->Turn = t;
      EXPECT_EQ(b->PatternIndex(), c.expected[static_cast<size_t>(t - 1)]) << c.lists << "/" << c.offset << " turn " << t;
    }
    EXPECT_EQ(host.log.size(), static_cast<size_t>(c.warnings));
    if (c.warnings) {
      EXPECT_EQ(host.log[0], "PatternRepeatの値が不正です。");
    }
  }
  auto b = Battle(MakeSide("P", 1, 10, 0, 100), MakeSide("E", 1, 10, 0, 100), WaveParameter(0));
  EXPECT_EQ(b->PatternIndex(), std::nullopt);
}

TEST_F(BattleStrategyTest, EnemyEntriesNameArrayPlaces) {
  // Five enemies leave place 5 empty, which the Skill1RearBottom entry asks for.
  auto enemies = MakeSide("E", 5, 100, 20, 1000);
  for (auto& e : enemies) e->Skill1Id = 1;
  enemies[0]->Skill2Id = 0;
  BattleParameter wave = WaveParameter(0);
  // The value 13 lies just past the last skill entry and must be passed over without a step.
  wave.Pattern = {{P::Swap, P::Skill1FrontTop, P::Skill2FrontTop, P::Skill1RearMiddle, P::Skill1RearBottom,
                   static_cast<P>(13)}};
  auto b = Battle(MakeSide("P", 6, 10, 0, 100), enemies, wave);
  const int32_t turnBefore = b->Turn;
  auto task = b->EnemyStrategy();
  ASSERT_TRUE(task.IsCompletedSuccessfully());
  // The swap moved place 0 to the rear row; its slot 1 still answers, slot 2 is empty, and
  // place 5 does not exist.
  EXPECT_EQ(host.steps, (std::vector<std::string>{"swap enemy", "e0 slot 0", "e4 slot 0", "start"}));
  EXPECT_EQ(b->EnemyFleet->Units[0]->Position, 3);
  EXPECT_EQ(host.effecting, (std::vector<bool>{true, false}));
  EXPECT_EQ(b->Turn, turnBefore);  // the enemy's turn rolls over; the battle's turn counts on the player's

  // An empty pattern plays an empty queue.
  host.steps.clear();
  b->EnemyPattern.clear();
  auto empty = b->EnemyStrategy();
  EXPECT_EQ(host.steps, std::vector<std::string>{"start"});
}

TEST_F(BattleStrategyTest, AutoStrategySwapsOnEvenTurnsAndUsesOneSkillPerUnit) {
  auto players = MakeSide("P", 3, 100, 20, 1000);
  players[0]->AdmiralId = 70;
  players[0]->Skill2Id = 2;
  players[1]->Skill1Id = 0;
  players[1]->Skill2Id = 2;
  players[1]->AdmiralId = 71;
  auto b = Battle(players, MakeSide("E", 3, 100, 20, 1000), WaveParameter(0));
  // The gauges are filled once, before all three turns, so each turn works with what the last one
  // left. The host's steps touch no gauge; the spending happens within AutoStrategy.
  for (auto& u : b->PlayerFleet->Units) {
    for (auto& s : u->Skills) s->Sp = 1000;
  }
  for (int32_t turn : {1, 2, 3}) {
    host.steps.clear();
    b->Turn = turn;
    auto task = b->AutoStrategy();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    if (turn == 1) {
      EXPECT_EQ(host.steps, (std::vector<std::string>{"p0 slot 0 admiral 70", "p1 slot 1 admiral 71",
                                                      "p2 slot 0 admiral 0", "start"}));
    } else if (turn == 2) {
      // Gauges of slot 1 are spent; unit 0 falls back to its second slot.
      EXPECT_EQ(host.steps, (std::vector<std::string>{"swap player", "p0 slot 1 admiral 70", "start"}));
    } else {
      EXPECT_EQ(host.steps, std::vector<std::string>{"start"});
    }
  }
  // Only turn 2 swapped, so unit 0 has moved once, to the rear.
  EXPECT_EQ(b->PlayerFleet->Units[0]->Position, 3);
}

TEST_F(BattleStrategyTest, EffectingIsClearedWhenAStepFails) {
  auto b = Battle(MakeSide("P", 2, 10, 0, 100), MakeSide("E", 2, 10, 0, 100), WaveParameter(0));
  host.failSwap = true;
  // An even turn makes the swap the first step, so the failure comes before any skill.
  b->Turn = 2;
  auto task = b->AutoStrategy();
  EXPECT_TRUE(task.IsFaulted());
  EXPECT_EQ(host.effecting, (std::vector<bool>{true, false}));
  // A pending step: the flag stays set until the step ends.
  class PendingHost : public StrategyHost {
   public:
    engine::TaskCompletionSource<void> swap;
    engine::Task<void> SwapOrder(BattleFleet&) override { return swap.GetTask(); }
  } pending;
  // Built by hand because the Battle helper always connects the fixture's own host.
  auto c = std::make_unique<BattleSystem>(MakeSide("P", 2, 10, 0, 100), 0, -1, BattleServices{&m.data, &pending, nullptr}, 3);
  c->NextWave(WaveParameter(0), MakeSide("E", 2, 10, 0, 100), 0);
  c->Turn = 2;
  auto waiting = c->AutoStrategy();
  EXPECT_FALSE(waiting.IsCompleted());
  EXPECT_EQ(pending.effecting, std::vector<bool>{true});
  // Ending the pending step resumes the phase within this call, so the fault and the cleared flag
  // can be checked right away.
  pending.swap.SetException(std::make_exception_ptr(std::runtime_error("gone")));
  EXPECT_TRUE(waiting.IsFaulted());
  EXPECT_EQ(pending.effecting, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace kavro::battle_system
