#include "battle/skill/effect/battle_effect.h"

#include <gtest/gtest.h>

#include "battle/battle_serializer.h"
#include "battle/battle_test_util.h"
#include "battle/battle_unit.h"
#include "battle/skill/battle_skill_util.h"
#include "battle/skill/effect/stat_effect.h"

namespace kavro::battle_system {
namespace {

using testing::FakeHost;
using testing::FakeMaster;
using testing::MakeStatus;
using testing::TestAtkEffect;
using testing::TestMagnifierEffect;

class BattleEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::shared_ptr<BattleUnitStatus>> players, enemies;
    for (int i = 0; i < 2; ++i) players.push_back(MakeStatus("P" + std::to_string(i), 100, 0, 100));
    for (int i = 0; i < 2; ++i) enemies.push_back(MakeStatus("E" + std::to_string(i), 100, 0, 100));
    battle = std::make_unique<BattleSystem>(players, 0, -1, BattleServices{&master, &host, nullptr}, 1);
    battle->NextWave(testing::WaveParameter(0), enemies, 0);
  }
  BattleUnit& Player(int i) { return *battle->PlayerFleet->Units[i]; }
  BattleUnit& Enemy(int i) { return *battle->EnemyFleet->Units[i]; }
  std::shared_ptr<BattleEffect> Add(BattleUnit& unit, BattleEffect& effect) {
    auto kept = unit.ApplyEffect(effect);
    EXPECT_NE(kept, nullptr);
    return kept;
  }

  FakeMaster master;
  FakeHost host;
  std::unique_ptr<BattleSystem> battle;
};

TEST_F(BattleEffectTest, LifetimesByHalfTurnsAndWaves) {
  BattleEffect threeTurns;
  threeTurns.HalfTurn = 6;
  threeTurns.EffectId = 1;
  BattleEffect unlimited;
  unlimited.EffectId = 2;
  BattleEffect passive;
  passive.EffectId = 3;
  passive.isPassive = true;
  passive.EndType_ = EndType::Wave;
  passive.EndCount = 1;
  BattleUnit& u = Player(0);
  BattleEffect* a = u.ApplyEffect(threeTurns).get();
  u.ApplyEffect(unlimited);
  u.ApplyEffect(passive);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->TurnDisplay(), " / 3ターン");
  for (int i = 0; i < 5; ++i) u.CountTurn();
  EXPECT_EQ(u.Effects().size(), 3u);
  EXPECT_EQ(a->TurnDisplay(), " / 1ターン");
  u.CountTurn();
  EXPECT_EQ(u.Effects().size(), 2u);
  for (int i = 0; i < 20; ++i) u.CountTurn();
  EXPECT_EQ(u.Effects().size(), 2u);
  u.OnEndWave();
  // Ended at the wave end, removed at the next half-turn count.
  EXPECT_EQ(u.ActiveEffects().size(), 1u);
  EXPECT_EQ(u.Effects().size(), 2u);
  u.CountTurn();
  ASSERT_EQ(u.Effects().size(), 1u);
  EXPECT_EQ(u.Effects()[0]->EffectId, 2);
}

class EndsAtTurnStart : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<EndsAtTurnStart>(*this); }
  bool OnStartTurn(BattleUnit&) override { return false; }
  void OnDelete() override { ++deletes; }
  static inline int deletes = 0;
};

TEST_F(BattleEffectTest, DeletedAtTurnStartLeavesActiveAtOnceAndTheSetLater) {
  EndsAtTurnStart effect;
  BattleUnit& u = Player(0);
  u.ApplyEffect(effect);
  EXPECT_EQ(u.ActiveEffects().size(), 1u);
  EndsAtTurnStart::deletes = 0;
  u.OnStartTurn();
  EXPECT_EQ(EndsAtTurnStart::deletes, 1);
  EXPECT_TRUE(u.ActiveEffects().empty());
  EXPECT_EQ(u.Effects().size(), 1u);
  u.OnEndTurn();
  EXPECT_TRUE(u.Effects().empty());
}

// Rules of the tests' own: ExistTargets answers `exists` and counts the questions.
struct CountingRules : IBattleRules {
  bool exists = false;
  int asked = 0;
  bool ExistTargets(BattleSystem&, BattleUnit*, const std::vector<TagType>&, ConditionType, int32_t) override {
    ++asked;
    return exists;
  }
};

// The active list of an unchanged set is taken again without asking while what its answers read
// stands; each change below must still reach it once the caches are cleared.
TEST_F(BattleEffectTest, AnUnchangedSetsActiveListFollowsWhatItsAnswersRead) {
  BattleUnit& u = Player(0);
  auto conditional = [&](std::vector<TagType> target2, ConditionType condition, int32_t value) {
    AtkEffect e(ParamType::Fixed, 5, ParamType::None, 0);
    e.EffectId = 40;
    e.ActiveWhenTarget2Exist = true;
    e.Target2 = std::move(target2);
    e.ConditionType_ = condition;
    e.ConditionValue = value;
    e.SetTriggerUnit(&u);
    return Add(u, e);
  };
  auto activeAfterClear = [&] {
    u.UpdateEffects();
    return u.ActiveEffects().size();
  };
  // The enemies' positions: none is in the back row until their fleet swaps.
  auto back = conditional({TagType::TargetEnemy, TagType::TargetBack}, ConditionType::None, 0);
  EXPECT_EQ(activeAfterClear(), 0u);
  EXPECT_EQ(activeAfterClear(), 0u);
  battle->EnemyFleet->SwapOrder();
  EXPECT_EQ(activeAfterClear(), 1u);
  back->Delete();
  EXPECT_EQ(activeAfterClear(), 0u);
  u.OnEndTurn();
  // The pools, for a fleet condition.
  conditional({TagType::TargetEnemy}, ConditionType::HpLower, 100);
  EXPECT_EQ(activeAfterClear(), 0u);
  battle->EnemyFleet->Hp = 50;
  EXPECT_EQ(activeAfterClear(), 1u);
  battle->EnemyFleet->Hp = 150;
  EXPECT_EQ(activeAfterClear(), 0u);

  // The set's order: a swap that re-sorts a set of effects that ask nothing, and changes none.
  BattleUnit& w = Player(1);
  auto byTrigger = [&](BattleUnit& trigger, int32_t id) {
    AtkEffect e(ParamType::Fixed, 5, ParamType::None, 0);
    e.EffectId = id;
    e.SetTriggerUnit(&trigger);
    return Add(w, e).get();
  };
  byTrigger(Player(1), 1);
  byTrigger(Enemy(0), 2);
  const std::vector<BattleEffect*> order = w.ActiveEffects();
  ASSERT_EQ(order.size(), 2u);
  battle->EnemyFleet->SwapOrder();
  w.OnEndTurn();
  ASSERT_EQ(w.Effects()[0].get(), order[1]);
  EXPECT_EQ(w.ActiveEffects(), (std::vector<BattleEffect*>{order[1], order[0]}));

  // Replaced rules are asked at every build.
  CountingRules rules;
  std::vector<std::shared_ptr<BattleUnitStatus>> players{MakeStatus("P", 100, 0, 100)};
  BattleSystem other(players, 0, -1, BattleServices{&master, &host, &rules}, 1);
  other.NextWave(testing::WaveParameter(0), {MakeStatus("E", 100, 0, 100)}, 0);
  BattleUnit& p = *other.PlayerFleet->Units[0];
  AtkEffect asked(ParamType::Fixed, 5, ParamType::None, 0);
  asked.ActiveWhenTarget2Exist = true;
  asked.Target2 = std::vector<TagType>{TagType::TargetEnemy};
  asked.SetTriggerUnit(&p);
  ASSERT_NE(p.ApplyEffect(asked), nullptr);
  EXPECT_TRUE(p.ActiveEffects().empty());
  rules.exists = true;
  const int before = rules.asked;
  p.UpdateEffects();
  EXPECT_EQ(p.ActiveEffects().size(), 1u);
  EXPECT_EQ(rules.asked, before + 1);
}

TEST_F(BattleEffectTest, DeleteDuplicate) {
  auto make = [](int32_t id, bool passive, int32_t value) {
    auto e = std::make_shared<BattleEffectWithParam>(ParamType::Fixed, value, ParamType::None, 0);
    e->EffectId = id;
    e->isPassive = passive;
    return e;
  };
  // Small ids and ids far apart take different paths to the same answer.
  for (int32_t base : {1, 1000, -5}) {
    auto s100 = make(base, false, 100), s150 = make(base, false, 150), s150b = make(base, false, 150);
    auto b1 = make(base, true, 10), b2 = make(base, true, 20), other = make(base + 1, false, 5);
    auto plain = std::make_shared<BattleEffect>();
    plain->EffectId = base + 1;
    auto result = BattleSkillUtil::DeleteDuplicate(
        {s100.get(), b1.get(), plain.get(), s150.get(), other.get(), b2.get(), s150b.get()});
    // Groups in order of first member: skills of the id, passives of the id, skills of the next id.
    std::vector<BattleEffect*> expected{s150.get(), b1.get(), b2.get(), other.get()};
    EXPECT_EQ(result, expected) << base;
    // Without duplicates the list stays as it is.
    EXPECT_EQ(BattleSkillUtil::DeleteDuplicate({b1.get(), s100.get(), other.get()}),
              (std::vector<BattleEffect*>{b1.get(), s100.get(), other.get()}));
  }
  // More effects than the small path holds: a passive among many skill effects of one id.
  std::vector<std::shared_ptr<BattleEffectWithParam>> many;
  std::vector<BattleEffect*> list;
  for (int32_t i = 0; i < 300; ++i) {
    many.push_back(make(i % 2 == 0 ? 7 : 8, i == 5, i == 150 ? 1000 : i % 10));
    list.push_back(many.back().get());
  }
  EXPECT_EQ(BattleSkillUtil::DeleteDuplicate(list),
            (std::vector<BattleEffect*>{many[150].get(), many[9].get(), many[5].get()}));

  // Mixed lists: the small path answers as the general one, which an id far out takes the whole
  // list to (its effect is a group of its own, last).
  uint32_t seed = 7;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int round = 0; round < 200; ++round) {
    std::vector<std::shared_ptr<BattleEffect>> held;
    std::vector<BattleEffect*> mixed;
    for (uint32_t k = 0, n = next(24); k < n; ++k) {
      if (next(5) == 0) {
        held.push_back(std::make_shared<BattleEffect>());
        held.back()->EffectId = static_cast<int32_t>(next(4));
        held.back()->isPassive = next(2) == 0;
      } else {
        held.push_back(make(static_cast<int32_t>(next(4)), next(3) == 0, static_cast<int32_t>(next(3))));
      }
      mixed.push_back(held.back().get());
    }
    auto far = make(1000, false, 1);
    auto withFar = mixed;
    withFar.push_back(far.get());
    auto expected = BattleSkillUtil::DeleteDuplicate(withFar);
    ASSERT_EQ(expected.back(), far.get());
    expected.pop_back();
    EXPECT_EQ(BattleSkillUtil::DeleteDuplicate(mixed), expected) << round;
  }

  auto plain = std::make_shared<BattleEffect>();
  auto onlyPlain = BattleSkillUtil::DeleteDuplicate({plain.get()});
  EXPECT_EQ(onlyPlain, std::vector<BattleEffect*>{plain.get()});
  EXPECT_TRUE(BattleSkillUtil::DeleteDuplicate({}).empty());
}

TEST_F(BattleEffectTest, ParametersAndMagnifiedValue) {
  TestAtkEffect percent(ParamType::Percent, 15, ParamType::Percent, 3);
  EXPECT_EQ(percent.Type(), ParamType::Permill);
  EXPECT_EQ(percent.RawValue1(), 150);
  EXPECT_EQ(percent.Type2(), ParamType::Permill);
  EXPECT_EQ(percent.Value2(), 30);

  TestAtkEffect fixed(ParamType::Fixed, 200, ParamType::None, 0);
  fixed.EffectId = 1;
  auto* held = static_cast<TestAtkEffect*>(Add(Player(0), fixed).get());
  EXPECT_EQ(fixed.Value(), 200);  // without a holder the raw value, not stored
  EXPECT_FALSE(fixed.CalculatedValue().has_value());
  EXPECT_EQ(held->Value(), 200);
  EXPECT_EQ(Player(0).GetStatus(nullptr).Atk, 300);

  TestMagnifierEffect magnifier;
  magnifier.EffectId = 60;
  auto mag = Add(Player(0), magnifier);
  EXPECT_EQ(held->Value(), 300);
  EXPECT_EQ(Player(0).GetStatus(nullptr).Atk, 400);
  mag->Delete();
  EXPECT_EQ(held->Value(), 200);

  // The cache holds until a magnifier resets it, and a clone does not copy it.
  EXPECT_TRUE(held->CalculatedValue().has_value());
  auto clone = std::static_pointer_cast<BattleEffectWithParam>(held->Clone());
  EXPECT_FALSE(clone->CalculatedValue().has_value());
  EXPECT_EQ(clone->RawValue1(), 200);
}

TEST_F(BattleEffectTest, CopyRuleAndRelinking) {
  BattleEffect e;
  e.Name = "n";
  e.HalfTurn = 4;
  e.EffectId = 7;
  e.Target1 = {TagType::FactionAll};
  e.deleted = true;
  e.isShowIcon = false;
  e.SetTriggerUnit(&Enemy(1));
  e.SetUnit(&Player(1));
  auto copy = e.Clone();
  EXPECT_EQ(copy->Name, "n");
  EXPECT_EQ(copy->HalfTurn, 4);
  EXPECT_EQ(copy->Target1, e.Target1);
  // Copies share their texts and lists until one is given new ones.
  e.Name = "m";
  e.Target1 = {TagType::TargetEnemy, TagType::TargetFront};
  EXPECT_EQ(copy->Name, "n");
  EXPECT_EQ(copy->Target1, std::vector<TagType>{TagType::FactionAll});
  EXPECT_EQ(e.Target1->size(), 2u);
  EXPECT_FALSE(copy->deleted);
  EXPECT_FALSE(copy->isShowIcon);
  EXPECT_EQ(copy->Unit(), &Player(1));
  EXPECT_EQ(copy->TriggerUnit(), &Enemy(1));

  // A new enemy fleet: the trigger is found again by side and index.
  battle->NextWave(testing::WaveParameter(0), {MakeStatus("N0", 1, 0, 1)}, 0);
  EXPECT_EQ(copy->TriggerUnit(), nullptr);
  battle->NextWave(testing::WaveParameter(0), {MakeStatus("N0", 1, 0, 1), MakeStatus("N1", 1, 0, 1)}, 0);
  EXPECT_EQ(copy->TriggerUnit(), battle->EnemyFleet->Units[1].get());
}

TEST_F(BattleEffectTest, ComparerOrder) {
  auto make = [&](BattleUnit& holder, int32_t priority, int32_t id) {
    BattleEffect e;
    e.Priority = priority;
    e.EffectId = id;
    return holder.ApplyEffect(e).get();
  };
  BattleEffect* p0 = make(Player(0), 0, 1);
  BattleEffect* e0 = make(Enemy(0), 0, 1);
  BattleEffect* p1 = make(Player(1), 0, 1);
  BattleEffect* high = make(Player(0), 5, 1);
  BattleEffect* id9 = make(Player(0), 0, 9);
  BattleEffect* later = make(Player(0), 0, 1);
  using C = BattleEffectComparer;
  EXPECT_LT(C::Compare(high, p1), 0);   // higher priority first
  EXPECT_LT(C::Compare(p1, p0), 0);     // higher position first
  EXPECT_LT(C::Compare(e0, p0), 0);     // enemy-held first at equal position
  EXPECT_GT(C::Compare(p0, e0), 0);
  EXPECT_LT(C::Compare(id9, p0), 0);    // higher effect id first
  EXPECT_LT(C::Compare(later, p0), 0);  // later identity first
  EXPECT_EQ(C::Compare(p0, p0), 0);
  EXPECT_EQ(C::Compare(nullptr, p0), -1);
  std::vector<BattleEffect*> expected{high, id9, later, p0};
  std::vector<BattleEffect*> actual;
  for (auto& e : Player(0).Effects()) actual.push_back(e.get());
  EXPECT_EQ(actual, expected);

  // Swapping rows changes the keys; the set is re-sorted at the next rebuild.
  battle->PlayerFleet->SwapOrder();
  EXPECT_LT(C::Compare(p0, e0), 0);
  Player(1).CountTurn();
  EXPECT_EQ(Player(1).Effects().size(), 1u);
}

TEST_F(BattleEffectTest, ASwapReSortsTheSetsWhoseKeysReadTheSwappedSide) {
  struct Case {
    const char* name;
    bool secondByEnemy;  // else by Player(0)
    bool swapPlayer;
  } cases[] = {{"enemy swap, enemy trigger", true, false},
               {"player swap, enemy trigger", true, true},
               {"enemy swap, player triggers only", false, false},
               {"player swap, player triggers only", false, true}};
  for (const auto& c : cases) {
    SetUp();
    auto give = [&](BattleUnit& trigger) {
      BattleEffect e;
      e.EffectId = 1;
      e.SetTriggerUnit(&trigger);
      Player(0).ApplyEffect(e);
    };
    give(Player(1));
    give(c.secondByEnemy ? Enemy(0) : Player(0));
    auto inOrder = [&] {
      auto sorted = Player(0).Effects();
      BattleEffectComparer::Sort(sorted);
      return Player(0).Effects() == sorted;
    };
    ASSERT_TRUE(inOrder()) << c.name;
    (c.swapPlayer ? battle->PlayerFleet : battle->EnemyFleet)->SwapOrder();
    Player(0).CountTurn();
    EXPECT_TRUE(inOrder()) << c.name;
    // A later effect is placed among them as a full sort would place it.
    give(Enemy(1));
    EXPECT_TRUE(inOrder()) << c.name;
    (c.swapPlayer ? battle->EnemyFleet : battle->PlayerFleet)->SwapOrder();
    // Added right after a swap, before any removal has sorted the set again.
    give(Enemy(1));
    EXPECT_TRUE(inOrder()) << c.name;
    Player(0).CountTurn();
    EXPECT_TRUE(inOrder()) << c.name;
  }
}

TEST_F(BattleEffectTest, APositionWrittenDirectlyReordersTheSetOnceTheLayoutIsReported) {
  auto give = [&](BattleUnit& trigger) {
    BattleEffect e;
    e.EffectId = 1;
    e.SetTriggerUnit(&trigger);
    return Player(0).ApplyEffect(e).get();
  };
  BattleEffect* byPlayer = give(Player(1));
  BattleEffect* byEnemy = give(Enemy(0));
  auto order = [&] {
    std::vector<BattleEffect*> out;
    for (const auto& e : Player(0).Effects()) out.push_back(e.get());
    return out;
  };
  ASSERT_EQ(order(), (std::vector<BattleEffect*>{byPlayer, byEnemy}));
  // The enemy trigger now stands higher: its effect comes first in the saved order.
  Enemy(0).Position = 5;
  battle->ChangedLayout();
  BattleSerializer::Save(*battle);
  EXPECT_EQ(order(), (std::vector<BattleEffect*>{byEnemy, byPlayer}));
}

TEST_F(BattleEffectTest, SortingKeepsTheInputOrderOfEqualKeys) {
  // Effects outside any battle have no serial: equal keys stay in the order they came in.
  std::vector<std::shared_ptr<BattleEffect>> effects;
  for (int32_t priority : {0, 0, 3, 0, 3, 1}) {
    effects.push_back(std::make_shared<BattleEffect>());
    effects.back()->Priority = priority;
  }
  const auto in = effects;
  BattleEffectComparer::Sort(effects);
  EXPECT_EQ(effects, (std::vector<std::shared_ptr<BattleEffect>>{in[2], in[4], in[5], in[0], in[1], in[3]}));
  // An ordered list stays as it is.
  BattleEffectComparer::Sort(effects);
  EXPECT_EQ(effects, (std::vector<std::shared_ptr<BattleEffect>>{in[2], in[4], in[5], in[0], in[1], in[3]}));
}

TEST_F(BattleEffectTest, AnEffectWithoutTriggerUnitSortsAfterThoseWithOne) {
  // Triggered at positions 1 and 0 with ids 1 and 9, and one of the environment (no trigger) with
  // id 5: the order is one order, whatever order the effects come in.
  auto make = [&](BattleUnit* trigger, int32_t id) {
    BattleEffect e;
    e.EffectId = id;
    e.SetTriggerUnit(trigger);
    return Player(0).ApplyEffect(e).get();
  };
  BattleEffect* fromOne = make(&Player(1), 1);
  BattleEffect* environment = make(nullptr, 5);
  BattleEffect* fromZero = make(&Player(0), 9);
  using C = BattleEffectComparer;
  EXPECT_LT(C::Compare(fromOne, fromZero), 0);
  EXPECT_LT(C::Compare(fromZero, environment), 0);
  EXPECT_LT(C::Compare(fromOne, environment), 0);
  std::vector<BattleEffect*> list{environment, fromZero, fromOne};
  for (int i = 0; i < 6; ++i) {
    std::stable_sort(list.begin(), list.end(), C{});
    EXPECT_EQ(list, (std::vector<BattleEffect*>{fromOne, fromZero, environment}));
    std::next_permutation(list.begin(), list.end());
  }
}

}  // namespace
}  // namespace kavro::battle_system
