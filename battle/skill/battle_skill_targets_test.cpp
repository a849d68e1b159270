#include <gtest/gtest.h>

#include "battle/skill/battle_skill_util.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
using T = TagType;

// Targets as "p0" / "e3" names, player units first.
std::string Names(const std::vector<BattleUnit*>& units) {
  std::string out;
  for (BattleUnit* u : units) {
    if (!out.empty()) out += " ";
    out += (u->IsPlayer ? "p" : "e") + std::to_string(u->Index);
  }
  return out;
}

TEST(BattleSkillTargetsTest, TagGroups) {
  SkillMaster m;
  auto players = MakeSide("P", 6, 150, 30, 1000);
  players[1]->Tags = {T::FactionElect, T::SexFemale, static_cast<T>(205)};
  players[2]->ShipType = {T::ShiptypeS};
  players[2]->Count = {0, 1, 1};
  players[3]->ShipType = {T::ShiptypeS};
  players[4]->ResistBind = true;
  BattleParameter wave = WaveParameter(0);
  wave.Weather = WeatherId::Rain;
  SkillBattle b(m, players, {}, wave);
  b.system->PlayerFleet->Flagship = 2;

  struct Case {
    const char* name;
    std::vector<T> targets;
    int trigger;  // player place; -1 none
    const char* expected;
  } cases[] = {
      {"empty reaches all", {}, 0, "p0 p1 p2 p3 p4 p5 e0 e1 e2 e3 e4 e5"},
      {"enemy front", {T::TargetEnemy, T::TargetFront}, 0, "e0 e1 e2"},
      {"both sides", {T::TargetPlayer, T::TargetEnemy}, 0, "p0 p1 p2 p3 p4 p5 e0 e1 e2 e3 e4 e5"},
      {"self", {T::TargetSelf}, 3, "p3"},
      {"self and a tag of no group", {T::TargetSelf, T::Arcana22}, 3, "p3"},
      {"four ways around position 4", {T::TargetSelfCenterEvery}, 4, "p1 p3 p4 p5"},
      {"others", {T::TargetOther}, 0, "p1 p2 p3 p4 p5"},
      {"flagship", {T::TargetFlagship}, 0, "p2"},
      {"flagship four ways", {T::TargetFlagshipCenterEvery}, 0, "p0 p1 p2 p5"},
      {"own rear row", {T::TargetPlayer, T::TargetBack}, 0, "p3 p4 p5"},
      {"trigger's line", {T::TargetPlayer, T::TargetSelfLine}, 4, "p3 p4 p5"},
      {"flagship's column", {T::TargetPlayer, T::TargetFlagshipRow}, 0, "p2 p5"},
      {"column alternatives", {T::TargetEnemy, T::TargetHigh, T::TargetLow}, 0, "e0 e2 e3 e5"},
      {"choice enemy", {T::TargetChoiceEnemy}, 4, "e1"},
      {"short weapon needs a shot there", {T::TargetPlayer, T::TargetShortWeapon}, 0, "p3"},
      {"ship type", {T::ShiptypeS}, 0, "p2 p3"},
      {"faction and sex", {T::FactionElect, T::SexFemale}, 0, "p1"},
      {"arcana", {static_cast<T>(205), static_cast<T>(206)}, 0, "p1"},
      {"rain reaches", {T::TargetPlayer, T::TargetRain}, 0, "p0 p1 p2 p3 p4 p5"},
      {"strong wind alone, in rain", {T::TargetStrongWind}, 0, ""},
      {"no trigger: side tags reach nobody", {T::TargetPlayer, T::TargetRain}, -1, ""},
      {"no trigger: other groups still select", {T::TargetRain, T::ShiptypeS}, -1, "p2 p3"},
      {"no trigger: choice and relative tags", {T::TargetSelfRow}, -1, ""},
  };
  for (const auto& c : cases) {
    BattleUnit* trigger = c.trigger < 0 ? nullptr : &b.player(c.trigger);
    EXPECT_EQ(Names(BattleSkillUtil::GetTargets(*b.system, trigger, c.targets, ConditionType::None, 0)), c.expected)
        << c.name;
    EXPECT_EQ(BattleSkillUtil::ExistTargets(*b.system, trigger, c.targets, ConditionType::None, 0),
              std::string(c.expected) != "")
        << c.name;
  }
  EXPECT_FALSE(BattleSkillUtil::IsTarget(nullptr, {}, &b.player(0), ConditionType::None, 0));

  b.system->Weather = std::make_shared<BattleWeather>(b.system.get(), static_cast<int32_t>(WeatherId::StrongWind));
  EXPECT_EQ(Names(BattleSkillUtil::GetTargets(*b.system, &b.player(0), {T::TargetStrongWind}, ConditionType::None, 0)),
            "p0 p1 p2 p3 p4 p5 e0 e1 e2 e3 e4 e5");
}

// The battle's kept answers agree with the targeting read afresh after every kind of change.
TEST(BattleSkillTargetsTest, KeptAnswersFollowEveryChange) {
  SkillMaster m;
  BattleParameter wave = WaveParameter(0);
  wave.Weather = WeatherId::Rain;
  SkillBattle b(m, {}, {}, wave);
  BattleSystem& s = *b.system;
  const std::vector<std::vector<T>> lists = {
      {},
      {T::TargetPlayer, T::TargetFront},
      {T::TargetEnemy, T::TargetChoiceEnemy},
      {T::TargetPlayer, T::TargetSelfCenterEvery},
      {T::TargetFlagship},
      {T::TargetEnemy, T::ShiptypeS},
      {T::TargetRain, T::TargetSelf},
      {T::TargetEnemy, T::TargetNight, T::TargetBack},
  };
  const std::pair<ConditionType, int32_t> conditions[] = {
      {ConditionType::None, 0}, {ConditionType::HpUpper, 5000}, {ConditionType::HpLower, 5500}};
  auto agree = [&](const char* step) {
    for (BattleUnit* trigger : {&b.player(0), &b.player(4), &b.enemy(1), static_cast<BattleUnit*>(nullptr)}) {
      for (const auto& targets : lists) {
        for (const auto& [type, value] : conditions) {
          const auto fresh = BattleSkillUtil::GetTargets(s, trigger, targets, type, value);
          // Asked twice: the second answer is the kept one.
          for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(Names(s.GetTargets(trigger, targets, type, value)), Names(fresh))
                << step << " list " << ::testing::PrintToString(targets) << " condition " << static_cast<int>(type);
            EXPECT_EQ(s.ExistTargets(trigger, targets, type, value), !fresh.empty()) << step;
          }
        }
      }
    }
  };
  agree("start");
  s.PlayerFleet->SwapOrder();
  agree("player rows swapped");
  s.EnemyFleet->Damage(1500);
  agree("enemy pool below the bounds");
  s.PlayerFleet->Damage(600);
  agree("player pool below the upper bound");
  s.Weather = std::make_shared<BattleWeather>(&s, static_cast<int32_t>(WeatherId::Sunny));
  s.DayPart = std::make_shared<BattleDayPart>(&s, static_cast<int32_t>(DayPartId::Night));
  agree("environment replaced");
  s.PlayerFleet->Flagship = 4;
  b.enemy(2).Status->ShipType = {T::ShiptypeS};
  b.enemy(0).Position = 5;
  b.enemy(5).Position = 0;
  s.ChangedLayout();
  agree("flagship, ship type and places written");
  s.NextWave(WaveParameter(1), MakeSide("F", 4, 100, 20, 1000), 1);
  agree("next wave");
}

TEST(BattleSkillTargetsTest, FleetCondition) {
  SkillMaster m;
  SkillBattle b(m);
  b.system->EnemyFleet->Hp = 0;
  struct Case {
    ConditionType type;
    int32_t value;
    const char* expected;
  } cases[] = {
      {ConditionType::HpLower, 0, "e0 e1 e2 e3 e4 e5"},
      {ConditionType::HpUpper, 6000, "p0 p1 p2 p3 p4 p5"},
      {ConditionType::HpUpper, 6001, ""},
      {ConditionType::HpLower, 5999, "e0 e1 e2 e3 e4 e5"},
      {static_cast<ConditionType>(3), 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Names(BattleSkillUtil::GetTargets(*b.system, &b.player(0), {}, c.type, c.value)), c.expected)
        << static_cast<int>(c.type) << " " << c.value;
  }
  EXPECT_TRUE(BattleSkillUtil::In({T::TargetSelf, T::TargetEnemy}, T::TargetEnemy));
  EXPECT_TRUE(BattleSkillUtil::NotIn({T::TargetSelf}, {T::TargetEnemy, T::TargetFront}));
  EXPECT_FALSE(BattleSkillUtil::NotIn({T::TargetSelf}, {T::TargetEnemy, T::TargetSelf}));
}

}  // namespace
}  // namespace kavro::battle_system
