#include "battle/skill/battle_skill.h"

#include <gtest/gtest.h>

#include <functional>

#include "battle/skill/battle_skill_info.h"
#include "battle/skill/battle_skill_util.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
using T = TagType;

class BattleSkillTest : public ::testing::Test {
 protected:
  // Gives player place 0 skill relation 1 (slot 0) and 2 (slot 1).
  std::vector<std::shared_ptr<BattleUnitStatus>> Players() {
    auto players = MakeSide("P", 6, 150, 30, 1000);
    players[0]->Skill1Id = 1;
    players[0]->Skill2Id = 2;
    players[0]->Skill2Level = 6;
    return players;
  }
  SkillMaster m;
};

TEST_F(BattleSkillTest, PlayerChargeAndEnemyActivation) {
  m.Row(10, 1, {T::TargetPlayer, T::TargetFront}, ParamType::Fixed, 30);
  m.Row(11, 3, {T::TargetSelf}, ParamType::Fixed, 20, 2);
  m.Relation(1, "突撃", {10, 11});
  auto enemies = MakeSide("E", 6, 100, 20, 1000);
  enemies[0]->Skill1Id = 1;
  SkillBattle b(m, Players(), enemies);
  BattleSkill& skill = *b.player(0).Skills[0];
  EXPECT_EQ(skill.Name, "突撃");

  struct Case {
    int32_t sp;
    int32_t atk;  // effective short attack of the front units after activation
  } cases[] = {{1499, 30}, {1500, 45}, {2000, 60}};
  for (const auto& c : cases) {
    skill.MaxSp = 3000;
    skill.Sp = c.sp;
    auto info = b.player(0).Skill(0);
    ASSERT_NE(info, nullptr) << c.sp;
    EXPECT_EQ(skill.Sp, 0);
    EXPECT_EQ(b.player(1).GetStatus(nullptr, 0).Atk, b.player(1).Status->Atk[0] + c.atk) << c.sp;
    // The info keeps each row's template with all its targets.
    ASSERT_EQ(info->Effects.size(), 2u);
    EXPECT_EQ(info->Effects[0].second.size(), 3u);
    EXPECT_EQ(info->Effects[1].second.size(), 1u);
    EXPECT_EQ(info->Effects[1].first->HalfTurn, 4);
    EXPECT_EQ(info->Trigger.get(), &b.player(0));
    for (auto& u : b.system->PlayerFleet->Units) {
      for (auto& e : u->Effects()) e->Delete();
    }
  }
  // Not enough gauge: nothing happens, the gauge is kept.
  skill.Sp = 999;
  EXPECT_EQ(b.player(0).Skill(0), nullptr);
  EXPECT_EQ(skill.Sp, 999);
  EXPECT_EQ(skill.DisableText(), BattleSkill::kSpShortageText);
  EXPECT_TRUE(skill.IsShortage());
  // Enemies charge 1000 and keep their gauge; the slot 2 of this unit is empty.
  BattleSkill& enemySkill = *b.enemy(0).Skills[0];
  EXPECT_TRUE(enemySkill.IsSpEnough());
  ASSERT_NE(b.enemy(0).Skill(0), nullptr);
  EXPECT_EQ(enemySkill.Sp, 0);
  EXPECT_EQ(b.enemy(1).GetStatus(nullptr, 0).Atk, b.enemy(1).Status->Atk[0] + 30);
  EXPECT_EQ(b.enemy(0).Skill(1), nullptr);
  // Activating notifies the fleets' hit-point bindings.
  EXPECT_EQ(b.host.notified.back(), "BattleSystem.PlayerFleet.Hp");
}

// Each activation's effects read the row, its effect row and the skill name as they are then.
TEST_F(BattleSkillTest, LaterActivationsReadTheRowsAnew) {
  auto row = m.Row(10, 1, {T::TargetPlayer, T::TargetFront}, ParamType::Fixed, 30);
  m.Row(11, 0, {T::TargetSelf});
  m.Relation(1, "突撃", {10, 11});
  m.Effect(1, "攻撃");
  SkillBattle b(m, Players());
  BattleSkill& skill = *b.player(0).Skills[0];
  auto activate = [&] {
    skill.Sp = 1000;
    auto info = b.player(0).Skill(0);
    if (!info || info->Effects.size() != 2) throw std::logic_error("no activation");
    return info->Effects[0].first;
  };
  struct Step {
    std::function<void()> change;
    const char* name;
    const char* skillName;
    const char* text;
    std::vector<T> target1, target2;
  } steps[] = {
      {[] {}, "攻撃", "突撃", "自軍 / 前衛", {T::TargetPlayer, T::TargetFront}, {}},
      {[] {}, "攻撃", "突撃", "自軍 / 前衛", {T::TargetPlayer, T::TargetFront}, {}},
      {[&] { row->Targets1() = {T::TargetPlayer, T::TargetBack}; }, "攻撃", "突撃", "自軍 / 後衛",
       {T::TargetPlayer, T::TargetBack}, {}},
      {[&] { row->Targets2() = {T::TargetEnemy}; }, "攻撃", "突撃", "自軍 / 後衛", {T::TargetPlayer, T::TargetBack},
       {T::TargetEnemy}},
      {[&] { m.all->MutableEffects().Items()[0]->SetName("強撃"); }, "強撃", "突撃", "自軍 / 後衛",
       {T::TargetPlayer, T::TargetBack}, {T::TargetEnemy}},
      {[&] { skill.Name = "猛攻"; }, "強撃", "猛攻", "自軍 / 後衛", {T::TargetPlayer, T::TargetBack}, {T::TargetEnemy}},
      // A direct attack names its second list.
      {[&] { row->SetEffectId(static_cast<master::EffectId>(88)); }, "", "猛攻", "敵軍", {T::TargetPlayer, T::TargetBack},
       {T::TargetEnemy}},
  };
  for (const auto& step : steps) {
    step.change();
    const size_t warnings = b.host.log.size();
    auto effect = activate();
    EXPECT_EQ(effect->Name, step.name) << step.skillName;
    EXPECT_EQ(effect->SkillName, step.skillName);
    EXPECT_EQ(effect->TargetNameDisplay, step.text) << step.skillName;
    EXPECT_EQ(effect->Target1, step.target1);
    EXPECT_EQ(effect->Target2, step.target2);
    // The row without a kind warns at every activation: in the check, at its creation and for its text.
    EXPECT_EQ(b.host.log.size() - warnings, 3u) << step.skillName;
  }
}

TEST_F(BattleSkillTest, CachedRowsSurviveAMasterSync) {
  m.Row(10, 1, {T::TargetSelf}, ParamType::Fixed, 30);
  m.Relation(1, "突撃", {10});
  m.Passive(20, 3, {T::TargetSelf}, ParamType::Fixed, 4);
  auto players = Players();
  players[0]->PersonalBadges = std::vector<int32_t>{20};
  SkillBattle b(m, players);
  BattleSkill& skill = *b.player(0).Skills[0];
  ASSERT_TRUE(skill.IsActivatable() || skill.Sp < 1000);
  // A sync replaces every table; the rows the battle holds stay.
  m.all = std::make_shared<master::All>();
  skill.Sp = 1000;
  ASSERT_NE(b.player(0).Skill(0), nullptr);
  EXPECT_EQ(b.player(0).GetStatus(nullptr, 0).Atk, b.player(0).Status->Atk[0] + 30);
  EXPECT_NE(b.player(0).PersonalBadges[0]->Passive(), nullptr);
}

TEST_F(BattleSkillTest, SecondSlotBlendsOverSixLevels) {
  auto row = m.Row(10, 1, {T::TargetSelf}, ParamType::Fixed, 0);
  row->SetParams1MaxValue(100);
  m.Relation(2, "二番", {10});
  SkillBattle b(m, Players());
  BattleSkill& skill = *b.player(0).Skills[1];
  skill.Sp = 1000;
  ASSERT_NE(b.player(0).Skill(1), nullptr);
  // Level 6 of the second slot is its maximum; of the first slot it would be 5/9 of the way.
  EXPECT_EQ(b.player(0).GetStatus(nullptr, 0).Atk, b.player(0).Status->Atk[0] + 100);
}

TEST_F(BattleSkillTest, ActivationChecksAndDisableTexts) {
  struct Case {
    const char* name;
    int32_t effectId;
    std::vector<T> targets1, targets2;
    int32_t turn;
    int32_t distance;
    bool fullHp;
    const char* expected;  // "" for none
  } cases[] = {
      {"common", 1, {T::TargetSelf}, {}, 1, 0, true, ""},
      {"nobody", 1, {T::TargetSelf, T::TargetBack}, {}, 1, 0, true, "対象になるユニットがいないため発動できません。"},
      {"special needs both", 66, {T::TargetSelf}, {T::TargetEnemy, T::ShiptypeL}, 1, 0, true,
       "対象になるユニットがいないため発動できません。"},
      {"bind, nobody", 29, {T::TargetChoiceEnemy, T::TargetBack}, {}, 1, 0, true,
       "対象になるユニットがいないため発動できません。"},
      {"bind, all resist", 29, {T::TargetEnemy, T::TargetHigh}, {}, 1, 0, true,
       "対象のユニットが耐性を持つため発動できません。"},
      {"bind, one does not", 29, {T::TargetEnemy}, {}, 1, 0, true, ""},
      {"recover, full", 27, {T::TargetSelf}, {}, 1, 0, true, "これ以上HPを回復できません。"},
      {"recover, hurt", 27, {T::TargetSelf}, {}, 1, 0, false, ""},
      {"repair recovery, one turn full", 67, {T::TargetSelf}, {}, 1, 0, true, "これ以上HPを回復できません。"},
      {"repair recovery, two turns full", 67, {T::TargetSelf}, {}, 2, 0, true, ""},
      {"short attack, short", 30, {T::TargetSelf}, {T::TargetEnemy}, 1, 0, true, ""},
      {"short attack, middle", 30, {T::TargetSelf}, {T::TargetEnemy}, 1, 1, true, "射程外のため発動できません。"},
      {"short attack, no second target", 30, {T::TargetSelf}, {T::TargetEnemy, T::ShiptypeL}, 1, 0, true,
       "対象になるユニットがいないため発動できません。"},
      {"middle attack, middle", 88, {T::TargetSelf}, {T::TargetEnemy}, 1, 1, true, ""},
      {"middle attack, long", 88, {T::TargetSelf}, {T::TargetEnemy}, 1, 2, true, "射程外のため発動できません。"},
      {"long attack, short", 89, {T::TargetSelf}, {T::TargetEnemy}, 1, 0, true, "射程外のため発動できません。"},
      {"long attack, far", 89, {T::TargetSelf}, {T::TargetEnemy}, 1, 5, true, ""},
      {"no kind", 107, {T::TargetSelf}, {}, 1, 0, true, ""},
  };
  auto enemies = MakeSide("E", 6, 100, 20, 1000);
  enemies[0]->ResistBind = true;
  enemies[3]->ResistBind = true;
  SkillBattle b(m, Players(), enemies);
  BattleUnit& u = b.player(0);
  for (const auto& c : cases) {
    b.system->RawDistance = c.distance;
    b.system->PlayerFleet->Hp = c.fullHp ? b.system->PlayerFleet->MaxHp : 10;
    auto text = BattleSkillUtil::DisableText(&u, c.effectId, c.targets1, c.targets2, ConditionType::None, 0, c.turn);
    EXPECT_EQ(std::string(text.value_or("")), c.expected) << c.name;
    EXPECT_EQ(BattleSkillUtil::Activatable(&u, c.effectId, c.targets1, c.targets2, ConditionType::None, 0, c.turn),
              !text)
        << c.name;
  }
  EXPECT_EQ(BattleSkillUtil::DisableText(nullptr, 1, {}, {}, ConditionType::None, 0, 1), std::nullopt);

  // The skill reports the first row's text, and its flags by that text.
  m.Row(10, 1, {T::TargetSelf});
  m.Row(11, 89, {T::TargetSelf});
  m.Row(12, 27, {T::TargetSelf});
  m.all->MutableSkills().Items()[1]->Targets2() = {T::TargetEnemy};
  m.Relation(1, "遠撃", {10, 11, 12});
  SkillBattle c(m, Players(), enemies);
  BattleSkill& skill = *c.player(0).Skills[0];
  skill.Sp = 1000;
  c.system->RawDistance = 0;
  EXPECT_EQ(skill.DisableText(), BattleSkillUtil::DisableText_Range);
  EXPECT_TRUE(skill.OutRange());
  EXPECT_FALSE(skill.IsActivatable());
  EXPECT_FALSE(skill.IsPossible());
  c.system->RawDistance = 1;
  EXPECT_TRUE(skill.HPFull());
  c.system->PlayerFleet->Hp = 5;
  EXPECT_TRUE(skill.IsActivatable());
  EXPECT_EQ(skill.DisableText(), std::nullopt);
  EXPECT_FALSE(skill.NoTarget());
}

TEST_F(BattleSkillTest, GaugeDisplay) {
  m.Row(10, 1, {T::TargetEnemy, T::TargetFront}, ParamType::Fixed, 30, 3);
  m.Relation(1, "突撃", {10});
  SkillBattle b(m, Players());
  BattleSkill& skill = *b.player(0).Skills[0];
  struct Case {
    int32_t maxSp, sp;
    float meter;
    std::vector<float> view;
    const char* first;
    const char* last;
  } cases[] = {
      {1000, 0, 0.0f, {}, "20%", "100%"},
      {1000, 500, 2.5f, {1, 1, 0.5f}, "20%", "100%"},
      {1500, 1200, 4.0f, {1, 1, 1, 1}, "30%", "150%"},
      {2000, 2000, 5.0f, {1, 1, 1, 1, 1}, "40%", "200%"},
      {2500, 10, 0.02f, {0.02f}, "50%", "250%"},
      {3000, 3000, 5.0f, {1, 1, 1, 1, 1}, "60%", "300%"},
      {3010, 1000, 5.0f, {1, 1, 1, 1, 1}, "20%", "100%"},
  };
  for (const auto& c : cases) {
    skill.MaxSp = c.maxSp;
    skill.Sp = c.sp;
    EXPECT_FLOAT_EQ(skill.SkillMeter(), c.meter) << c.maxSp << " " << c.sp;
    EXPECT_EQ(skill.SkillMeterView(), c.view) << c.maxSp << " " << c.sp;
    EXPECT_EQ(skill.MeterPercentDisplay().front(), c.first);
    EXPECT_EQ(skill.MeterPercentDisplay().back(), c.last);
  }
  skill.Sp = 1234;
  skill.MaxSp = 1500;
  EXPECT_EQ(skill.SpView(), 123);
  EXPECT_EQ(skill.MaxSpView(), 150);
  EXPECT_EQ(skill.TurnDisplay(), " / 3ターン");
  EXPECT_EQ(skill.TargetNameDisplay(), "敵軍 / 前衛");
  // An empty slot: no texts, never enough gauge for a player.
  BattleSkill& empty = *b.player(1).Skills[1];
  empty.Sp = 1000;
  EXPECT_EQ(empty.TurnDisplay(), "");
  EXPECT_EQ(empty.TargetNameDisplay(), "");
  EXPECT_FALSE(empty.IsSpEnough());
}

TEST_F(BattleSkillTest, ParameterAndTargetTexts) {
  struct Case {
    int32_t effectId;
    ParamType type;
    int32_t value;
    std::vector<T> targets1, targets2;
    std::optional<std::string> param, target;
  } cases[] = {
      {1, ParamType::Percent, 15, {T::TargetEnemy, T::TargetFront}, {}, "15.0%", "敵軍 / 前衛"},
      {1, ParamType::Fixed, 150, {T::TargetFront, T::TargetPlayer}, {}, "150", "自軍 / 前衛"},
      {1, ParamType::Permill, 155, {T::TargetSelf, T::TargetRain}, {}, "15.5%", "自身"},
      {1, ParamType::None, 155, {}, {}, "", ""},
      {7, ParamType::Permill, 150, {T::TargetPlayer, T::TargetPlayer}, {}, "1.150倍", "自軍"},
      {7, ParamType::Percent, 15, {static_cast<T>(221), static_cast<T>(201), T::FactionEnd}, {}, "1.150倍",
       "終末派 / 愚者 / 世界"},
      {7, ParamType::Fixed, 50, {}, {}, "5.0%", ""},
      {20, ParamType::Permill, -150, {}, {}, "0.850倍", ""},
      {29, ParamType::Fixed, 1, {T::TargetEnemy}, {}, "", "敵軍"},
      {89, ParamType::Fixed, 1000, {T::TargetSelf}, {T::TargetEnemy, T::TargetChoiceEnemy}, "1000", "敵軍 / 敵軍 / 単体"},
      {0, ParamType::Fixed, 1, {T::TargetSelf}, {}, std::nullopt, std::nullopt},
  };
  FakeHost host;
  for (const auto& c : cases) {
    master::Skill row;
    row.SetEffectId(static_cast<master::EffectId>(c.effectId));
    row.SetParams1Type(c.type);
    row.SetParams1MinValue(c.value);
    row.SetParams1MaxValue(c.value);
    row.Targets1() = c.targets1;
    row.Targets2() = c.targets2;
    EXPECT_EQ(BattleSkillUtil::DisplayParamText(row, 1, 0, m.data, host), c.param) << c.effectId;
    EXPECT_EQ(BattleSkillUtil::TargetText(row, m.data, host), c.target) << c.effectId;
  }
  const auto names = BattleSkillUtil::TargetNameTable();
  const auto order = BattleSkillUtil::TargetOrderTable();
  EXPECT_EQ(names.size(), 50u);
  EXPECT_EQ(order.size(), 50u);
  EXPECT_EQ(names.at(T::TargetChoiceEnemy), "敵軍 / 単体");
  EXPECT_EQ(order.at(static_cast<T>(221)), 91);
  EXPECT_EQ(names.count(T::Arcana22), 0u);
  EXPECT_EQ(names.count(T::TargetRain), 0u);
}

}  // namespace
}  // namespace kavro::battle_system
