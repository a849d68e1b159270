/*
 * Applies effects by id to units of a small battle and checks what they change: statuses, attack
 * preparation, damage, skill gauges, repair and fleet HP. Most tests go through Give, which fills
 * in an effect and hands it to the unit, then read the result from the unit or fleet. The later
 * tests cover magnifiers, which change the value of other effects, and the way a unit takes over
 * an effect that its creator drops.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/battle_calc.h"
#include "battle/skill/battle_skill_util.h"
#include "battle/skill/effect/magnification_effect.h"
#include "battle/skill/effect/prepare_effect.h"
#include "battle/skill/effect/stat_effect.h"
#include "battle/skill/skill_test_fixture.h"

namespace kavro::battle_system {
namespace {

using namespace testing;

class EffectKindsTest : public ::testing::Test {
 protected:
  // An effect of an id on a unit, from a trigger unit; answers the kept copy (null if it acted at once).
  std::shared_ptr<BattleEffect> Give(BattleUnit& unit, int32_t id, ParamType type, int32_t value, bool passive = false,
                                     BattleUnit* trigger = nullptr, std::vector<TagType> target2 = {},
                                     int32_t halfTurn = 4) {
    auto e = BattleSkillUtil::CreateBattleEffect(id, value, type, 0, ParamType::None, "", 1000, m.data, host);
    e->isPassive = passive;
    // A passive always carries passive id 10 here, which is what the magnifier tests select by; a
    // skill effect has passive id 0 and a skill id instead.
    e->PassiveId = passive ? 10 : 0;
    e->SkillId = passive ? 0 : 1;
    e->HalfTurn = halfTurn;
    e->Target2 = std::move(target2);
    e->SetUnit(&unit);
    e->SetTriggerUnit(trigger ? trigger : &unit);
    // All fields are set before this call, since the unit keeps a copy.
    return unit.ApplyEffect(*e);
  }
  SkillMaster m;
  FakeHost host;
};

TEST_F(EffectKindsTest, StatKindsAddToTheBaseOfTheUnit) {
  auto players = MakeSide("P", 6, 150, 30, 1000);
  // One attack and one shot count per distance; the second argument of GetStatus picks the entry.
  players[0]->Atk = {1000, 800, 600};
  players[0]->Count = {2.5, 0, 3};
  SkillBattle b(m, players);
  BattleUnit& u = b.player(0);
  Give(u, 1, ParamType::Permill, 200);
  // 200 permill of the 800 at distance 1 is 160, so 960.
  EXPECT_EQ(u.GetStatus(nullptr, 1).Atk, 960);
  // A second skill effect of the same id: only the strongest acts.
  Give(u, 1, ParamType::Permill, 200);
  EXPECT_EQ(u.GetStatus(nullptr, 1).Atk, 960);
  // Passives of the same id add up, on the unit's own base.
  Give(u, 1, ParamType::Permill, 200, true);
  Give(u, 1, ParamType::Permill, 200, true);
  // The one acting skill effect and the two passives each add 160 to the base: 800 + 3 * 160 =
  // 1280. Compounding them would give 1382.
  EXPECT_EQ(u.GetStatus(nullptr, 1).Atk, 1280);
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, 1600);

  BattleUnit& v = b.player(1);
  Give(v, 17, ParamType::Fixed, 7);   // attack and defence
  Give(v, 6, ParamType::Fixed, 40);   // evasion down
  Give(v, 11, ParamType::Permill, 500);
  const BattleStatus s = v.GetStatus(nullptr, 0);
  EXPECT_EQ(s.Atk, v.Status->Atk[0] + 7);
  EXPECT_EQ(s.Def, v.Status->Def + 7);
  EXPECT_EQ(s.Avd, v.Status->Avd - 40);
  EXPECT_EQ(s.Luk, v.Status->Luk * 3 / 2);

  // Shot counts: a unit that can fire keeps one shot; one that cannot stays at 0.
  Give(u, 14, ParamType::Fixed, 3);
  // 2.5 - 3 would be below zero, so the count stops at 1. The entry that starts at 0 is not lifted
  // to 1.
  EXPECT_DOUBLE_EQ(u.GetStatus(nullptr, 0).Count, 1.0);
  EXPECT_DOUBLE_EQ(u.GetStatus(nullptr, 1).Count, 0.0);
  BattleUnit& w = b.player(2);
  Give(w, 13, ParamType::Permill, 250);
  EXPECT_DOUBLE_EQ(w.GetStatus(nullptr, 0).Count, w.Status->Count[0] * 1.25);
}

TEST_F(EffectKindsTest, SpecialKindsNeedATarget2Unit) {
  SkillBattle b(m);
  BattleUnit& u = b.player(0);
  const int32_t base = u.Status->Atk[0];
  Give(u, 66, ParamType::Fixed, 50, false, &u, {TagType::TargetEnemy, TagType::ShiptypeS});
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, base);
  b.enemy(3).Status->ShipType = {TagType::ShiptypeS};
  // The tag of a live enemy has changed, so the layout change is reported and the effects are
  // updated before the attack is read again. The effect that added nothing now adds its 50.
  b.system->ChangedLayout();
  u.UpdateEffects();
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, base + 50);
  // The Target2-bound twins (33 …) are not active without such a unit either.
  BattleUnit& v = b.player(1);
  Give(v, 33, ParamType::Fixed, 50, false, &v, {TagType::TargetEnemy, TagType::ShiptypeL});
  EXPECT_EQ(v.GetStatus(nullptr, 0).Atk, v.Status->Atk[0]);
}

TEST_F(EffectKindsTest, PreparationKinds) {
  auto players = MakeSide("P", 6, 150, 30, 1000);
  // Set on the status before the battle is built; the last check of this test relies on it.
  players[1]->ResistBind = true;
  SkillBattle b(m, players);
  BattleUnit& u = b.player(0);
  BattleUnit& enemy = b.enemy(0);
  // Runs the preparation hooks of the attacker's active effects by hand on a fresh calculation, so
  // each call shows the effects held at that moment.
  auto prepare = [&](BattleUnit& attacker) {
    BattleCalc calc(b.system.get(), &attacker, &enemy, attacker.GetStatus(&enemy), enemy.GetStatus(&attacker));
    BattleCalcPrepare p(calc, true);
    p.CriticalRate = 150;
    auto active = attacker.ActiveList();
    for (BattleEffect* e : *active) e->OnPrepare(attacker, p);
    return p;
  };
  for (auto [value, want] : {std::pair{200, 180}, {-200, 120}}) {
    auto e = BattleSkillUtil::CreateBattleEffect(15, value, ParamType::Permill, 0, ParamType::None, "", 1000, m.data, host);
    // This effect is never applied to a unit, so its holder has to be set by hand.
    e->SetUnit(&u);
    BattleCalc calc(b.system.get(), &u, &enemy, u.GetStatus(&enemy), enemy.GetStatus(&u));
    BattleCalcPrepare p(calc, true);
    p.CriticalRate = 150;
    e->OnPrepare(u, p);
    // 200 permill of 150 is 30, which gives 180 or 120.
    EXPECT_EQ(p.CriticalRate, want);
    // Not the attacker: nothing.
    p.CriticalRate = 150;
    e->OnPrepare(enemy, p);
    EXPECT_EQ(p.CriticalRate, 150);
  }
  Give(u, 68, ParamType::Fixed, 1);
  Give(u, 69, ParamType::Fixed, 1);
  Give(u, 31, ParamType::Fixed, 100);
  const auto p = prepare(u);
  EXPECT_TRUE(p.IsPenetration);
  EXPECT_TRUE(p.IsSureHit);
  EXPECT_TRUE(p.IsAttackable);
  Give(u, 29, ParamType::Fixed, 1);
  // The unit could attack in the previous preparation; the added effect alone turns that off.
  EXPECT_FALSE(prepare(u).IsAttackable);
  // Binding a unit that resists it does nothing.
  Give(b.player(1), 29, ParamType::Fixed, 1);
  EXPECT_TRUE(b.player(1).ActiveEffects().empty());
}

TEST_F(EffectKindsTest, DamageKinds) {
  SkillBattle b(m);
  BattleUnit& u = b.player(0);
  BattleUnit& enemy = b.enemy(0);
  BattleUnit& other = b.enemy(1);
  Give(enemy, 65, ParamType::Permill, 300, false, &enemy, {TagType::TargetEnemy, TagType::TargetSelfRow});
  Give(u, 25, ParamType::Fixed, 10);
  // Hit and attackability are forced and the damage starts at exactly 1000, so only the damage
  // hooks can move it.
  auto shot = [&](BattleUnit& attacker, BattleUnit& defender) {
    BattleCalc calc(b.system.get(), &attacker, &defender, attacker.GetStatus(&defender), defender.GetStatus(&attacker));
    BattleCalcPrepare p(calc, true);
    p.IsAttackable = true;
    p.IsSureHit = true;
    BattleCalcDamage d(p);
    d.Damage = 1000;
    BattleUnit::DamageHookOrder order;
    attacker.RunDamageHooks(defender, d, order);
    return d.Damage;
  };
  // Damage up first (effect order), then the defence against a listed attacker (same column).
  EXPECT_EQ(shot(u, enemy), 710);
  // Player 1 holds no damage effect and is not in the column that the defence lists, so nothing
  // changes.
  EXPECT_EQ(shot(b.player(1), enemy), 1000);
  EXPECT_EQ(shot(u, other), 1010);
}

TEST_F(EffectKindsTest, GaugeChargeAndRepairKinds) {
  m.Growth(1, 120);
  auto players = MakeSide("P", 6, 150, 30, 1000);
  // The second skill is set on the status before the battle is built, as the test then uses
  // Skills[1].
  players[1]->Skill2Id = 1;
  players[1]->Skill2OverCharge = 50;
  SkillBattle b(m, players);
  BattleUnit& u = b.player(1);
  u.Skills[0]->Sp = 900;
  u.Skills[1]->Sp = 200;
  EXPECT_EQ(Give(u, 19, ParamType::Fixed, 300), nullptr);
  // 900 + 300 stops at 1000, while the second gauge takes the full 300. One effect moves the
  // gauges of both skills.
  EXPECT_EQ(u.Skills[0]->Sp, 1000);
  EXPECT_EQ(u.Skills[1]->Sp, 500);
  // Down: never below 0.
  Give(u, 20, ParamType::Fixed, 800);
  EXPECT_EQ(u.Skills[0]->Sp, 200);
  // 500 - 800 ends at 0.
  EXPECT_EQ(u.Skills[1]->Sp, 0);
  u.Skills[1]->Sp = 100;
  Give(u, 20, ParamType::Permill, 1500);
  EXPECT_EQ(u.Skills[1]->Sp, 0);

  // The turn charge passes the holder's charge effects, then doubles in the rear row.
  BattleUnit& front = b.player(0);
  BattleUnit& rear = b.player(4);
  for (BattleUnit* x : {&front, &rear}) x->Skills[0]->Sp = 0;
  front.Skills[0]->TurnCharge();
  rear.Skills[0]->TurnCharge();
  EXPECT_EQ(front.Skills[0]->Sp, 120);
  EXPECT_EQ(rear.Skills[0]->Sp, 240);
  Give(front, 21, ParamType::Permill, 500);
  Give(rear, 21, ParamType::Fixed, 30);
  front.Skills[0]->TurnCharge();
  rear.Skills[0]->TurnCharge();
  // 120 raised by 500 permill is 180.
  EXPECT_EQ(front.Skills[0]->Sp, 120 + 180);
  // The fixed 30 is added before the rear row doubles: (120 + 30) * 2 = 300. Doubling first would
  // give 270.
  EXPECT_EQ(rear.Skills[0]->Sp, 240 + 300);

  const int32_t repair = front.Repair();
  Give(front, 23, ParamType::Fixed, 5);
  EXPECT_EQ(front.Repair(), repair + 5);
  // Reading the amount again does not add the effect a second time.
  EXPECT_EQ(front.Repair(), repair + 5);  // kept
}

TEST_F(EffectKindsTest, RecoveryKinds) {
  SkillBattle b(m);
  BattleFleet& fleet = *b.system->PlayerFleet;
  // Lowered so that the heals below are not cut off by the full HP.
  fleet.Hp = 1000;
  // Heals once, through the trigger unit's own entry, and is never kept.
  EXPECT_EQ(Give(b.player(1), 27, ParamType::Permill, 100, false, &b.player(0)), nullptr);
  // The holder is not the trigger unit, so this application heals nothing and the fleet is not
  // healed once per target.
  EXPECT_EQ(fleet.Hp, 1000);
  EXPECT_EQ(Give(b.player(0), 27, ParamType::Permill, 100, false, &b.player(0)), nullptr);
  // 100 permill adds 600, so it is taken from a base of 6000 and not from the current 1000.
  EXPECT_EQ(fleet.Hp, 1600);
  // At every turn end, per holder.
  Give(b.player(0), 28, ParamType::Fixed, 10);
  Give(b.player(1), 28, ParamType::Fixed, 10);
  fleet.OnEndTurn();
  // Two holders with 10 each.
  EXPECT_EQ(fleet.Hp, 1620);
  // From the repair amount: a one-turn row heals at once and is not kept; a longer one is.
  const int32_t repair = b.player(2).Repair();
  // Two half turns make one turn, so the heal is done at once and null comes back.
  EXPECT_EQ(Give(b.player(2), 67, ParamType::Fixed, 50, false, nullptr, {}, 2), nullptr);
  EXPECT_EQ(fleet.Hp, 1670);
  auto kept = Give(b.player(2), 67, ParamType::Permill, 1000, false, nullptr, {}, 4);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(fleet.Hp, 1670 + repair);
  // With one turn left, the next turn start heals a last time and marks the effect deleted.
  kept->HalfTurn = 2;
  fleet.OnStartTurn();
  EXPECT_EQ(fleet.Hp, 1670 + 2 * repair);
  EXPECT_TRUE(kept->deleted);
  // A beaten fleet is not healed.
  fleet.Hp = 0;
  Give(b.player(0), 27, ParamType::Fixed, 100, false, &b.player(0));
  EXPECT_EQ(fleet.Hp, 0);
}

TEST(EffectTurnHooksTest, KindsTellTheTurnHooksTheyHave) {
  struct Case {
    std::shared_ptr<BattleEffect> effect;
    uint8_t hooks;
  } cases[] = {
      {std::make_shared<TurnRecoverHpEffect>(), BattleEffect::kEndTurnHook},
      {std::make_shared<RecoverHpFromRepairEffect>(), BattleEffect::kStartTurnHook},
      {std::make_shared<DamageEffect>(), 0},
      {std::make_shared<BattleEffect>(), BattleEffect::kAllTurnHooks},  // any class that is no kind
  };
  // The hooks are compared as a whole value, so a kind that reports one too many fails as well.
  for (const auto& c : cases) EXPECT_EQ(c.effect->TurnHooks(), c.hooks) << c.effect->Kind();
}

TEST_F(EffectKindsTest, MagnifiersScaleTheEffectsTheySelect) {
  m.Weather(WeatherId::Rain, "雨", {10, 11});
  SkillBattle b(m);
  BattleUnit& u = b.player(0);
  const int32_t base = u.Status->Atk[0];
  auto rainPassive = Give(u, 1, ParamType::Fixed, 100, true);  // passive id 10
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, base + 100);
  auto magnifier = Give(u, 104, ParamType::Fixed, 500);         // rain, +500
  ASSERT_NE(magnifier, nullptr);
  // The magnification starts at 1000 permill and gains 500, so the passive's 100 counts as 150.
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, base + 150);
  magnifier->Delete();
  // Deleting the magnifier must also drop the scaled value cached in the passive, or the attack
  // would stay at base + 150.
  u.UpdateEffects();
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, base + 100);
  // A strong negative magnifier stops at 0; a passive magnifier selects by its second parameter.
  Give(u, 86, ParamType::Fixed, 2000);
  // 1000 - 2000 is held at 0, so the passive adds nothing; without the limit it would lower the
  // attack.
  EXPECT_EQ(u.GetStatus(nullptr, 0).Atk, base);
  BattleUnit& v = b.player(1);
  Give(v, 1, ParamType::Fixed, 100, true);
  // The second parameter, 10, matches the passive id that Give sets, and 1000 + 1000 doubles the
  // 100 to 200.
  auto e = BattleSkillUtil::CreateBattleEffect(71, 1000, ParamType::Fixed, 10, ParamType::Fixed, "", 1000, m.data, host);
  e->SkillId = 3;
  e->HalfTurn = 4;
  v.ApplyEffect(*e);
  EXPECT_EQ(v.GetStatus(nullptr, 0).Atk, v.Status->Atk[0] + 200);
}

TEST_F(EffectKindsTest, AnEnvironmentMagnifierSelectsEveryListedPassiveWhateverTheListOrder) {
  m.Weather(WeatherId::Rain, "雨", {30, 10, 20});
  SkillBattle b(m);
  BattleUnit& u = b.player(0);
  WeatherMagnificationEffect magnifier(static_cast<int32_t>(WeatherId::Rain), &m.data, ParamType::Fixed, 500,
                                       ParamType::None, 0);
  EXPECT_EQ(magnifier.Ids(), (std::vector<int32_t>{30, 10, 20}));
  BattleEffect plain;
  // 15 lies between the smallest and largest listed id but is not in the list, so a range test
  // alone would wrongly select it. 0 and 31 lie outside the range.
  for (int32_t id : {10, 15, 20, 30, 31, 0}) {
    plain.PassiveId = id;
    const bool listed = id == 10 || id == 20 || id == 30;
    int32_t magnification = 1000;
    magnifier.OnGetEffectValueMagnification(u, plain, magnification);
    EXPECT_EQ(magnification, listed ? 1500 : 1000) << id;
  }
  auto copy = magnifier.Clone();
  plain.PassiveId = 20;
  int32_t magnification = 1000;
  copy->OnGetEffectValueMagnification(u, plain, magnification);
  EXPECT_EQ(magnification, 1500);
}

// A unit keeps a copy of an effect its creator drops. One that only the creator holds becomes the
// copy itself, and must read as a copy made anew: no cached value, not deleted, the links found
// again, the environment list read from the master.
TEST_F(EffectKindsTest, ADroppedEffectIsKeptAsACopyOfIt) {
  m.Weather(WeatherId::Rain, "雨", {30, 10, 20});
  SkillBattle b(m);
  // One effect without a list of its own and one whose ids come from the master.
  const std::vector<std::function<std::shared_ptr<BattleEffectWithParam>()>> makers = {
      [] { return MakeEffect<AtkEffect>(ParamType::Fixed, 200, ParamType::None, 0); },
      [&] {
        return MakeEffect<WeatherMagnificationEffect>(static_cast<int32_t>(WeatherId::Rain), &m.data, ParamType::Fixed,
                                                      500, ParamType::None, 0);
      },
  };
  for (size_t k = 0; k < makers.size(); ++k) {
    SCOPED_TRACE(k);
    // Six enemies, so that enemy(5) exists as the trigger; the later wave has only five and leaves
    // the link without a unit.
    b.system->NextWave(WaveParameter(0), MakeSide("E", 6, 100, 20, 1000), 0);
    BattleUnit& u = b.player(static_cast<int>(k));
    std::shared_ptr<BattleEffect> alone, shared;
    for (auto* e : {&alone, &shared}) {
      auto made = makers[k]();
      made->SetUnit(&u);
      made->SetTriggerUnit(&b.enemy(5));
      // The serial, the deleted flag and the cached value are marks that must not survive in the
      // kept effect.
      made->SetSerial(99);
      made->deleted = true;
      made->Value();
      ASSERT_TRUE(made->CalculatedValue().has_value());
      *e = made;
    }
    // The trigger leaves before the effects are kept.
    b.system->NextWave(WaveParameter(0), MakeSide("E", 5, 100, 20, 1000), 0);
    const BattleEffect* aloneAt = alone.get();
    // A second owner keeps the use count above one, so the unit has to make a real copy of
    // `shared`.
    const auto holder = shared;
    auto keptAlone = u.ApplyDroppedEffect(std::move(alone));
    auto keptShared = u.ApplyDroppedEffect(shared);
    ASSERT_TRUE(keptAlone && keptShared);
    // The same address shows that the effect with a single owner was taken over in place.
    EXPECT_EQ(keptAlone.get(), aloneAt);
    EXPECT_NE(keptShared.get(), holder.get());
    for (const auto* kept : {keptAlone.get(), keptShared.get()}) {
      const auto& p = static_cast<const BattleEffectWithParam&>(*kept);
      EXPECT_FALSE(p.CalculatedValue().has_value());
      EXPECT_FALSE(kept->deleted);
      EXPECT_EQ(kept->Unit(), &u);
      EXPECT_FALSE(kept->HasTriggerUnit());
      EXPECT_EQ(kept->TriggerUnitIndex(), 0);
      EXPECT_NE(kept->Serial(), 99);
      if (const auto* w = dynamic_cast<const WeatherMagnificationEffect*>(kept)) {
        EXPECT_EQ(w->Ids(), (std::vector<int32_t>{30, 10, 20}));
      }
    }
    // Both ways of keeping draw the next serial, in the order of application.
    EXPECT_EQ(keptShared->Serial(), keptAlone->Serial() + 1);
  }
}

}  // namespace
}  // namespace kavro::battle_system
