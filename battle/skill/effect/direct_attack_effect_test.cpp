/*
 * Checks the curve attack as a pure function, then whole skill attacks inside a small battle. The
 * fixture clears whatever else could move the damage, and Fire creates an effect by id, applies it
 * to player 0 and collects the records of SkillAttack. The battle tests then compare damage, shot
 * count, delays, chosen defenders and the lifetime of the kept effect.
 */
#include "battle/skill/effect/direct_attack_effect.h"

#include <gtest/gtest.h>

#include "battle/skill/battle_skill_util.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
using T = TagType;

// The rarity 3 rows show the shape: 240 at level 1, 600 at level 90, and still 600 at level 200.
// Level 45 lies 44 of 89 steps up, 240 + 360 * 44 / 89 = 417.98, and the fraction is dropped.
// Rarities 0 and 7 cover both sides of the valid range.
TEST(DirectAttackEffectTest, CurveByRarityAndLevel) {
  struct Case {
    const DirectAttackEffect::RateTable* table;
    int32_t rarity, level, expected;
  } cases[] = {
      {&LongDirectAttackEffect::kAttackRateRare, 3, 1, 240},
      {&LongDirectAttackEffect::kAttackRateRare, 3, 90, 600},
      {&LongDirectAttackEffect::kAttackRateRare, 3, 200, 600},
      {&LongDirectAttackEffect::kAttackRateRare, 3, 45, 417},
      {&LongDirectAttackEffect::kAttackRateRare, 5, 110, 640},
      {&ShortDirectAttackEffect::kAttackRateRare, 0, 1, 149},
      {&ShortDirectAttackEffect::kAttackRateRare, 7, 70, 372},
      {&MiddleDirectAttackEffect::kAttackRateRare, 6, 0, 575},
      {&MiddleDirectAttackEffect::kAttackRateRare, 2, 36, 494},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectAttackEffect::CurveAttack(*c.table, c.rarity, c.level), c.expected) << c.rarity << " " << c.level;
  }
}

class DirectAttackBattle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cases compare exact damage, so a random critical would make them fail now and then.
    m.all->MutableSetting().Items().insert_or_assign("battle_critical_rate", "0");
    players = MakeSide("P", 6, 150, 30, 100000);
    enemies = MakeSide("E", 6, 100, 0, 100000);
    for (auto* side : {&players, &enemies}) {
      for (auto& s : *side) {
        s->Tags = {};
        s->Attribute = 0;
        s->Luk = 0;
      }
    }
    // The same curve point as in the curve test, so the long kind starts from 417 here too.
    players[0]->AdmiralRarity = 3;
    players[0]->AdmiralLevel = 45;
  }
  // A direct attack on player 0 from an effect id.
  std::vector<BattleAttackInfo> Fire(SkillBattle& b, int32_t id, ParamType type, int32_t value, int32_t shots,
                                     std::vector<T> target2, BattleUnit* defender = nullptr) {
    auto e = BattleSkillUtil::CreateBattleEffect(id, value, type, shots, ParamType::Fixed, "", 1000, m.data, host);
    // Both are set before ApplyEffect, because the unit keeps its own copy and later changes to
    // `e` would not reach it.
    e->Target2 = std::move(target2);
    e->SetTriggerUnit(&b.player(0));
    b.player(0).ApplyEffect(*e);
    if (defender) return b.player(0).SkillAttack(*defender);
    std::vector<BattleAttackInfo> all;
    // Without a given defender the records are grouped by enemy in fleet order, and an enemy
    // outside Target2 adds none.
    for (auto& u : b.system->EnemyFleet->Units) {
      auto part = b.player(0).SkillAttack(*u);
      all.insert(all.end(), part.begin(), part.end());
    }
    return all;
  }
  SkillMaster m;
  FakeHost host;
  std::vector<std::shared_ptr<BattleUnitStatus>> players, enemies;
};

// A permill value scales the curve, a fixed one replaces it, and the distance factor follows: 500
// * 0.64 = 320 for the long kind at distance 1, and 500 / 2 = 250 for the middle kind at distance
// 0. A shot count of 0 still gives one record, and id 70 gives two although 7 is passed.
TEST_F(DirectAttackBattle, FactorsShotsAndDelays) {
  struct Case {
    const char* name;
    int32_t id;
    ParamType type;
    int32_t value, shots, distance;
    int32_t damage;
    size_t records;
  } cases[] = {
      {"long curve at long range", 89, ParamType::Permill, 1000, 3, 2, 417, 3},
      {"long at middle range", 89, ParamType::Fixed, 500, 1, 1, 320, 1},
      {"middle at short range", 88, ParamType::Fixed, 500, 2, 0, 250, 2},
      {"middle at middle range", 88, ParamType::Fixed, 500, 2, 1, 500, 2},
      {"short, fixed", 30, ParamType::Fixed, 1000, 0, 0, 1000, 1},
      {"id 70 fires two", 70, ParamType::Fixed, 300, 7, 0, 300, 2},
      {"permill factor on the curve", 30, ParamType::Permill, 500, 1, 0, 0, 1},
  };
  for (const auto& c : cases) {
    BattleParameter wave = WaveParameter(c.distance);
    SkillBattle b(m, players, enemies, wave);
    auto shots = Fire(b, c.id, c.type, c.value, c.shots, {T::TargetEnemy}, &b.enemy(0));
    // The assertion stops the test before shots[0] is read from an empty list.
    ASSERT_EQ(shots.size(), c.records) << c.name;
    for (size_t i = 0; i < shots.size(); ++i) {
      const auto& s = shots[i];
      EXPECT_TRUE(s.Hit && !s.Miss && s.isSkill && s.isFirstHalf) << c.name;
      EXPECT_EQ(s.Index, static_cast<int32_t>(i));
      EXPECT_EQ(s.Count, static_cast<int32_t>(c.records));
      // The shots share 500 ms in whole numbers, so three of them start at 0, 166 and 333.
      EXPECT_EQ(s.delayMilliSecond, static_cast<int32_t>(i * 500 / c.records));
      EXPECT_FALSE(s.isStartFireAnimation || s.isStartHitAnimation);
    }
    if (c.id == 30 && c.type == ParamType::Permill) {
      // The short curve of rarity 3 at level 45, halved.
      EXPECT_EQ(shots[0].Damage, DirectAttackEffect::CurveAttack(ShortDirectAttackEffect::kAttackRateRare, 3, 45) / 2);
    } else {
      EXPECT_EQ(shots[0].Damage, c.damage) << c.name;
    }
  }
  BattleParameter wave = WaveParameter(0);
  SkillBattle b(m, players, enemies, wave);
  auto three = Fire(b, 30, ParamType::Fixed, 100, 3, {T::TargetEnemy}, &b.enemy(0));
  EXPECT_EQ(three[1].delayMilliSecond, 166);
  EXPECT_EQ(three[2].delayMilliSecond, 333);
}

TEST_F(DirectAttackBattle, SecondListPicksTheDefenders) {
  enemies[1]->ShipType = {T::ShiptypeS};
  enemies[2]->ShipType = {T::ShiptypeS};
  enemies[4]->ShipType = {T::ShiptypeS};
  SkillBattle b(m, players, enemies);
  auto shots = Fire(b, 30, ParamType::Fixed, 100, 2, {T::TargetEnemy, T::ShiptypeS});
  // Three matching enemies with two shots each, so indices 0, 2 and 4 are the first shot at each
  // defender.
  ASSERT_EQ(shots.size(), 6u);
  EXPECT_EQ(shots[0].Defender.get(), &b.enemy(1));
  EXPECT_EQ(shots[2].Defender.get(), &b.enemy(2));
  EXPECT_EQ(shots[4].Defender.get(), &b.enemy(4));
  // Binding does not stop it, and the minimum damage holds for a hit.
  SkillBattle c(m, players, enemies);
  auto bind = BattleSkillUtil::CreateBattleEffect(29, 1, ParamType::Fixed, 0, ParamType::None, "", 1000, m.data, host);
  bind->HalfTurn = 4;
  c.player(0).ApplyEffect(*bind);
  auto bound = Fire(c, 30, ParamType::Fixed, 0, 1, {T::TargetEnemy}, &c.enemy(0));
  ASSERT_EQ(bound.size(), 1u);
  EXPECT_EQ(bound[0].Damage, 1);
  // The effect is hidden and lasts one half turn.
  std::shared_ptr<BattleEffect> held;
  for (auto& e : c.player(0).Effects()) {
    if (e->IsAttackSkill) held = e;
  }
  ASSERT_NE(held, nullptr);
  EXPECT_FALSE(held->isShowIcon);
  EXPECT_EQ(held->HalfTurn, 1);
  // One count uses up the single half turn. `held` shares ownership, so the flag can still be read
  // afterwards.
  c.system->OnCountTurn();
  EXPECT_TRUE(held->deleted);
}

}  // namespace
}  // namespace kavro::battle_system
