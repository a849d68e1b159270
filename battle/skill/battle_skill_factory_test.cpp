/*
 * Checks how a numeric effect id becomes an effect object. The first test walks the ids from 0 to
 * 107 and compares kind, sign and flags with a table written out here; the second covers charge
 * scaling and the second parameter; the third builds effects from a skill row and a passive row
 * and checks what they carry over. The warnings are read from the host's log, which is cleared
 * before each id so that the counts stay exact.
 */
#include <gtest/gtest.h>

#include "battle/skill/battle_skill_util.h"
#include "battle/skill/effect/direct_attack_effect.h"
#include "battle/skill/effect/magnification_effect.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;
using K = BattleEffectKind;

// Sign is the sign the first value must have. An environment of 0 means the id belongs to no
// environment magnification and that check is skipped.
struct Expected {
  K kind;
  int32_t sign;
  bool target2 = false;
  bool attack = false;
  int32_t environment = 0;
};

// The mapping written out by hand, independent of the factory's own rules.
Expected ExpectedOf(int32_t id) {
  static const K kPairs[] = {K::Atk,    K::Def,        K::Avd,         K::Acc,    K::Rep,    K::Luk,   K::FireCount,
                             K::Critical, K::Param,    K::SkillGauge,  K::SkillCharge, K::Repair, K::Damage};
  // Each kind takes two ids, the odd one positive and the even one negative: id 3 gives index 1,
  // Def with +1, and id 4 gives Def with -1. Thirteen kinds cover ids 1 to 26.
  if (id <= 26) return {kPairs[(id - 1) / 2], id % 2 ? 1 : -1};
  if (id <= 32) {
    static const Expected kRest[] = {{K::RecoverHp, 1}, {K::TurnRecoverHp, 1}, {K::Bind, 1},
                                     {K::ShortDirectAttack, 1, false, true}, {K::Hp, 1}, {K::Hp, -1}};
    return kRest[id - 27];
  }
  // Ids 33 to 64 repeat 1 to 32 with the second target list required: id 34 maps to id 2, Atk with
  // -1. The attack flag is carried along, so id 62 is an attack like id 30.
  if (id <= 64) {
    Expected e = ExpectedOf(id - 32);
    e.target2 = true;
    return e;
  }
  static const std::map<int32_t, Expected> kOthers = {
      {65, {K::DamageDefense, -1}}, {66, {K::SpecialAtk, 1}}, {67, {K::RecoverHpFromRepair, 1}},
      {68, {K::Penetration, 1}}, {69, {K::SureHit, 1}}, {70, {K::ShortDirectAttack, 1, false, true}},
      {71, {K::PassiveMagnification, 1}}, {72, {K::LandFormMagnification, -1, false, false, 5}},
      {73, {K::LandFormMagnification, -1, false, false, 4}}, {74, {K::LandFormMagnification, -1, false, false, 3}},
      {75, {K::LandFormMagnification, -1, false, false, 2}}, {76, {K::SeaLevelMagnification, -1, false, false, 3}},
      {77, {K::SeaLevelMagnification, -1, false, false, 2}}, {78, {K::DayPartMagnification, -1, false, false, 4}},
      {79, {K::DayPartMagnification, -1, false, false, 3}}, {80, {K::DayPartMagnification, -1, false, false, 2}},
      {81, {K::DayPartMagnification, -1, false, false, 1}}, {82, {K::WeatherMagnification, -1, false, false, 8}},
      {83, {K::WeatherMagnification, -1, false, false, 7}}, {84, {K::WeatherMagnification, -1, false, false, 5}},
      {85, {K::WeatherMagnification, -1, false, false, 4}}, {86, {K::WeatherMagnification, -1, false, false, 3}},
      {87, {K::WeatherMagnification, -1, false, false, 2}}, {88, {K::MiddleDirectAttack, 1, false, true}},
      {89, {K::LongDirectAttack, 1, false, true}}, {106, {K::Switch, 1}},
  };
  if (auto it = kOthers.find(id); it != kOthers.end()) return it->second;
  // Id 90 becomes 72, landform 5, and 105 becomes 87, weather 2; both lie in the map, so the
  // recursion ends there.
  Expected e = ExpectedOf(id - 18);  // 90 … 105 mirror 72 … 87 with a positive value
  e.sign = 1;
  return e;
}

TEST(BattleSkillFactoryTest, EveryEffectId) {
  SkillMaster m;
  // Row 107 has an empty name, so its warning must fall back to the number; row 200 has a name,
  // which its warning uses.
  m.Effect(107, "");
  m.Effect(200, "謎の効果");
  FakeHost host;
  // Runs one past each end of the known ids, 1 to 106, so that both unknown borders are covered.
  for (int32_t id = 0; id <= 107; ++id) {
    host.log.clear();
    auto e = BattleSkillUtil::CreateBattleEffect(id, 30, ParamType::Fixed, 5, ParamType::Fixed, "icon", 1500, m.data, host);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->EffectId, id);
    EXPECT_EQ(e->BuffIconType, "icon");
    // An unknown id still yields an object, of the Plain kind, together with exactly one warning.
    if (id < 1 || id > 106) {
      EXPECT_EQ(e->Kind(), static_cast<int32_t>(K::Plain)) << id;
      ASSERT_EQ(host.log.size(), 1u) << id;
      EXPECT_EQ(host.log[0], id == 0 ? "データベースも在しない効果(None)は未実装のスキルです"
                                     : "データベースも在しない効果(107)は未実装のスキルです");
      continue;
    }
    const Expected want = ExpectedOf(id);
    EXPECT_TRUE(host.log.empty()) << id;
    EXPECT_EQ(e->Kind(), static_cast<int32_t>(want.kind)) << id;
    auto* p = dynamic_cast<BattleEffectWithParam*>(e.get());
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(p->RawValue1(), 45 * want.sign) << id;  // 30 x 1.5
    EXPECT_EQ(e->ActiveWhenTarget2Exist, want.target2) << id;
    EXPECT_EQ(e->IsAttackSkill, want.attack) << id;
    // Id 70 ignores the second parameter passed in and holds 2; the other ids keep the 5.
    EXPECT_EQ(p->Value2(), id == 70 ? 2 : 5) << id;
    if (want.environment) {
      auto* env = dynamic_cast<EnvironmentMagnificationEffect*>(e.get());
      ASSERT_NE(env, nullptr) << id;
      EXPECT_EQ(env->EnvironmentId(), want.environment) << id;
    }
    // The lookup without creation has to agree with the kind of the effect just created.
    const BattleSkillClass* kind = BattleSkillUtil::GetSkillClass(id, m.data, host);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Kind, want.kind);
  }
  // A named master row names the warning.
  host.log.clear();
  // Unlike CreateBattleEffect, the lookup answers null for an id it does not know.
  EXPECT_EQ(BattleSkillUtil::GetSkillClass(200, m.data, host), nullptr);
  EXPECT_EQ(host.log, std::vector<std::string>{"謎の効果は未実装のスキルです"});
}

TEST(BattleSkillFactoryTest, ChargeScalingAndShots) {
  SkillMaster m;
  FakeHost host;
  // The value is scaled by charge / 1000 and truncated: 7 at 1500 is 10.5 and becomes 10. The last
  // columns concern attacks: id 30 raises a second value of 0 to 1, id 70 turns 5 into 2, and id
  // 88 keeps its 3. Ids 2 and 34 show the sign applied after scaling.
  struct Case {
    int32_t id, value, charge, second, wantValue, wantSecond;
  } cases[] = {
      {1, 30, 1500, 0, 45, 0}, {1, 7, 1000, 0, 7, 0},  {1, 7, 1500, 0, 10, 0},   {2, 100, 1000, 0, -100, 0},
      {34, 100, 1000, 0, -100, 0}, {70, 10, 1000, 5, 10, 2}, {30, 10, 1000, 0, 10, 1}, {88, 10, 2000, 3, 20, 3},
  };
  for (const auto& c : cases) {
    auto e = BattleSkillUtil::CreateBattleEffect(c.id, c.value, ParamType::Fixed, c.second, ParamType::Fixed, "", c.charge,
                                                 m.data, host);
    auto* p = dynamic_cast<BattleEffectWithParam*>(e.get());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->RawValue1(), c.wantValue) << c.id;
    EXPECT_EQ(p->Value2(), c.wantSecond) << c.id;
  }
  // A Percent parameter is held per mille.
  auto e = BattleSkillUtil::CreateBattleEffect(1, 15, ParamType::Percent, 0, ParamType::None, "", 1000, m.data, host);
  // 15 percent becomes 150.
  EXPECT_EQ(dynamic_cast<BattleEffectWithParam*>(e.get())->RawValue1(), 150);
}

TEST(BattleSkillFactoryTest, SkillAndPassiveEffectsCarryTheirRows) {
  SkillMaster m;
  m.Effect(1, "攻撃力アップ", 4);
  m.IconType(4, "Icon/Buff/atk_up");
  m.IconType(9, "Icon/Passive/badge");
  // Skill 500 applies effect 1 with a first value of 10 for 2 turns. The later check of HalfTurn
  // for 4 shows that durations are counted in half turns.
  auto row = m.Row(500, 1, {TagType::TargetPlayer, TagType::TargetFront}, ParamType::Fixed, 10, 2);
  row->SetParams1MaxValue(100);
  row->Targets2() = {TagType::TargetEnemy};
  row->SetConditionType(ConditionType::HpUpper);
  row->SetConditionValue(5);
  SkillBattle b(m);
  // Level 4 of slot 0 blends 3/9 of the way; of slot 1, 3/5.
  auto e0 = BattleSkillUtil::CreateBattleSkillEffect(*b.system, 1000, *row, b.player(1), &b.player(0), "突撃", 4, 0);
  auto e1 = BattleSkillUtil::CreateBattleSkillEffect(*b.system, 1000, *row, b.player(1), &b.player(0), "突撃", 4, 1);
  // The first value runs from 10 to the maximum of 100: 10 + 90 x 3/9 = 40 for slot 0, and 10 + 90
  // x 3/5 = 64 for slot 1.
  EXPECT_EQ(dynamic_cast<BattleEffectWithParam*>(e0.get())->RawValue1(), 40);
  EXPECT_EQ(dynamic_cast<BattleEffectWithParam*>(e1.get())->RawValue1(), 64);
  // Effect row 1 points to icon type 4, and a skill effect takes that row's whole path.
  EXPECT_EQ(e0->BuffIconType, "Icon/Buff/atk_up");
  EXPECT_EQ(e0->HalfTurn, 4);
  EXPECT_EQ(e0->Name, "攻撃力アップ");
  EXPECT_EQ(e0->SkillName, "突撃");
  EXPECT_EQ(e0->TargetNameDisplay, "自軍 / 前衛");
  EXPECT_EQ(e0->Target2, std::vector<TagType>{TagType::TargetEnemy});
  EXPECT_EQ(e0->ConditionType_, ConditionType::HpUpper);
  EXPECT_EQ(e0->SkillId, 500);
  EXPECT_EQ(e0->Unit(), &b.player(1));
  EXPECT_EQ(e0->TriggerUnit(), &b.player(0));
  EXPECT_FALSE(e0->isPassive);

  auto passive = m.Passive(70, 2, {TagType::TargetSelf}, ParamType::Percent, 5);
  // The effect is created at level 3, so this 9 replaces the first value 5. As a percentage of the
  // negative effect id 2 it is held as -90.
  passive->SetParamsValueLevel3(9);
  // Type 9 selects the icon row added above; a passive keeps just the last part of its path,
  // "badge".
  passive->SetType(static_cast<master::SkillType>(9));
  auto p = BattleSkillUtil::CreateBattlePassiveEffect(*b.system, *passive, b.player(0), &b.player(0), 3);
  EXPECT_EQ(dynamic_cast<BattleEffectWithParam*>(p.get())->RawValue1(), -90);
  EXPECT_EQ(p->BuffIconType, "badge");
  EXPECT_EQ(p->EndType_, EndType::Wave);
  EXPECT_EQ(p->EndCount, 1);
  EXPECT_TRUE(p->isPassive);
  EXPECT_TRUE(p->isBadge);
  EXPECT_FALSE(p->isShowIcon);
  EXPECT_EQ(p->PassiveId, 70);
  EXPECT_EQ(p->SkillName, "passive70");
  // Without an icon row: empty icon texts.
  m.all->MutableIconTypes().Items().clear();
  // The trigger is null here as well, so creation has to work without one.
  EXPECT_EQ(BattleSkillUtil::CreateBattleSkillEffect(*b.system, 1000, *row, b.player(1), nullptr, "", 1, 0)->BuffIconType, "");
  EXPECT_EQ(BattleSkillUtil::CreateBattlePassiveEffect(*b.system, *passive, b.player(0), nullptr, 1)->BuffIconType, "");
}

}  // namespace
}  // namespace kavro::battle_system
