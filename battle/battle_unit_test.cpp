/*
 * Builds small battles from stat blocks made by MakeStatus and checks what a unit reports:
 * rounding, gauges, positions, repair, effects and sprite names. Rules that run through effects
 * are tested with local BattleEffect subclasses, whose hooks change a value through a reference or
 * answer with a bool. Several hooks apply further effects to their own holder in mid-walk, so the
 * exact expected numbers also fix which effects a walk may see.
 */
#include "battle/battle_unit.h"

#include <gtest/gtest.h>

#include "battle/battle_test_util.h"

namespace kavro::battle_system {
namespace {

using testing::MakeStatus;

using Battle = testing::TestBattle;

// Halves round to the even neighbour: 2.5 gives 2 while 3.5 gives 4. A unit needs a rounded count
// above zero and some attack to be attackable; the last battle shows that an attack skill makes up
// for zero attack.
TEST(BattleUnitTest, DistanceCountAndAttackable) {
  struct Case {
    double count;
    int32_t atk, expectedCount;
    bool attackable;
  } cases[] = {{2.5, 10, 2, true}, {3.5, 10, 4, true}, {0.4, 10, 0, false}, {2.0, 0, 2, false}};
  for (const auto& c : cases) {
    Battle b({MakeStatus("P", c.atk, 0, 10, c.count)});
    EXPECT_EQ(b.unit().DistanceCount(), c.expectedCount) << c.count;
    EXPECT_EQ(b.unit().IsAttackable(), c.attackable) << c.count;
  }
  Battle b({MakeStatus("P", 0, 0, 10)});
  BattleEffect skill;
  skill.IsAttackSkill = true;
  b.unit().ApplyEffect(skill);
  EXPECT_TRUE(b.unit().IsAttackable());
}

TEST(BattleUnitTest, SpecialBadges) {
  auto count = MakeStatus("P", 10, 0, 10);
  count->Count = {2, 0, 1.5};
  count->SpecialBadgeId = SpecialBadge::Count;
  count->SpecialBadgeLevel = 2;
  Battle a({count});
  // The factor is computed in float and only then widened, so it is 1.4f rather than the double
  // 1.4, and EXPECT_EQ demands that exact value. Building the battle has already scaled the shared
  // status in place.
  const double factor = static_cast<double>(1.0f + 0.2f * 2.0f);
  EXPECT_EQ(count->Count[0], 2 * factor);
  EXPECT_EQ(count->Count[1], 0);
  EXPECT_EQ(count->Count[2], 1.5 * factor);
  EXPECT_NEAR(count->Count[0], 2.8, 1e-6);
  EXPECT_EQ(static_cast<double>(1.0f + 0.2f * 1.0f), 1.2000000476837158);

  auto start = MakeStatus("P", 10, 0, 10);
  start->Skill1OverCharge = 20;
  start->Skill2OverCharge = 20;
  start->SpecialBadgeId = SpecialBadge::StartCharge;
  start->SpecialBadgeLevel = 3;
  Battle b({start});
  // Equal overcharges of 20 give different caps: 2700 for the first skill, 1200 for the second.
  // The starting 30 Sp goes to both.
  EXPECT_EQ(b.unit().Skills[0]->MaxSp, 1000 + 10 * 170);
  EXPECT_EQ(b.unit().Skills[1]->MaxSp, 1000 + 10 * 20);
  EXPECT_EQ(b.unit().Skills[0]->Sp, 30);
  EXPECT_EQ(b.unit().Skills[1]->Sp, 30);
}

TEST(BattleUnitTest, RowAndColumnSetters) {
  Battle b({MakeStatus("P0", 1, 0, 1), MakeStatus("P1", 1, 0, 1)});
  // Positions count three columns per row, front first: unit 1 moves to 1 + 3 = 4, then to 3 + 2 =
  // 5, and back to 2. Changing one axis must keep the other.
  BattleUnit& u = b.unit(1);
  u.SetRow(PositionRow::Rear);
  EXPECT_EQ(u.Position, 4);
  u.SetColumn(PositionColumn::Down);
  EXPECT_EQ(u.Position, 5);
  u.SetRow(PositionRow::Front);
  EXPECT_EQ(u.Position, 2);
  EXPECT_EQ(u.Column(), PositionColumn::Down);
}

TEST(BattleUnitTest, SkillNotifiesEvenWhenNothingActivates) {
  Battle b({MakeStatus("P", 1, 0, 1)});
  EXPECT_EQ(b.unit().Skill(1), nullptr);
  EXPECT_EQ(b.host.notified, (std::vector<std::string>{"BattleSystem.EnemyFleet.HpDisplay", "BattleSystem.EnemyFleet.Hp",
                                                       "BattleSystem.PlayerFleet.HpDisplay", "BattleSystem.PlayerFleet.Hp"}));
}

class RepairDown : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<RepairDown>(*this); }
  bool OnRepair(BattleUnit&, int32_t& repair) override {
    repair -= 100;
    // False ends the effect after this one use, so the second Repair returns the full 10; the
    // first is 10 - 100, raised to 0.
    return false;
  }
};

TEST(BattleUnitTest, RepairNeverNegativeAndEndsTheEffect) {
  Battle b({MakeStatus("P", 1, 0, 1)});
  RepairDown effect;
  auto kept = b.unit().ApplyEffect(effect);
  EXPECT_EQ(b.unit().Repair(), 0);
  EXPECT_TRUE(kept->deleted);
  EXPECT_EQ(b.unit().Repair(), 10);
}

TEST(BattleUnitTest, TurnChargeDoublesInTheRearRow) {
  Battle b({MakeStatus("P0", 1, 0, 1), MakeStatus("P1", 1, 0, 1), MakeStatus("P2", 1, 0, 1), MakeStatus("P3", 1, 0, 1)});
  b.system->PlayerFleet->OnEndTurn();
  EXPECT_EQ(b.unit(0).Skills[0]->Sp, 100);
  EXPECT_EQ(b.unit(3).Skills[0]->Sp, 200);
  EXPECT_EQ(b.unit(0).Skills[1]->Sp, 0);  // no growth row: no charge
  // With the first call that makes 21 turns at 200, or 4200 in sum, so the gauge must stop at
  // MaxSp.
  for (int i = 0; i < 20; ++i) b.system->PlayerFleet->OnEndTurn();
  EXPECT_EQ(b.unit(3).Skills[0]->Sp, b.unit(3).Skills[0]->MaxSp);
}

// Adds 7 to every charge it sees.
class ChargeUp : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<ChargeUp>(*this); }
  void OnSkillCharge(BattleUnit&, int32_t& charge) override { charge += 7; }
};

// Adds 1, and the first time gives its holder one more ChargeUp, which clears the active list.
// (Effect ids differ so that duplicate removal keeps every one.)
class ChargeUpThenGrow : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<ChargeUpThenGrow>(*this); }
  void OnSkillCharge(BattleUnit& self, int32_t& charge) override {
    charge += 1;
    if (grown) return;
    // Limits the growth to one ChargeUp. The new effect misses the walk that adds it and counts
    // from the next one, here the second skill's.
    grown = true;
    ChargeUp more;
    more.EffectId = 50;
    self.ApplyEffect(more);
  }
  bool grown = false;
};

TEST(BattleUnitTest, BothSkillsChargeAsEachSkillInTurn) {
  struct Case {
    const char* name;
    int ups;
    bool grows;
  } cases[] = {{"no hooks", 0, false}, {"two hooks", 2, false}, {"a hook that clears the list", 1, true}};
  for (const auto& c : cases) {
    int32_t sp[2][2] = {};
    // sp[0] holds the separate calls, sp[1] the merged one. Both passes build a new status and
    // battle, as gauges and grown effects would otherwise carry over.
    for (int merged = 0; merged < 2; ++merged) {
      auto status = MakeStatus("P", 1, 0, 1);
      // Gives the second skill a charge per turn; without it both passes would leave 0 there and
      // the comparison would prove nothing.
      status->Skill2Charge = 1;
      Battle b({MakeStatus("P0", 1, 0, 1), MakeStatus("P1", 1, 0, 1), MakeStatus("P2", 1, 0, 1), status});
      BattleUnit& u = b.unit(3);
      for (int i = 0; i < c.ups; ++i) {
        ChargeUp up;
        up.EffectId = 1 + i;
        u.ApplyEffect(up);
      }
      if (c.grows) {
        ChargeUpThenGrow grow;
        grow.EffectId = 100;
        u.ApplyEffect(grow);
      }
      if (merged) {
        BattleSkill::TurnCharge(*u.Skills[0], *u.Skills[1]);
      } else {
        u.Skills[0]->TurnCharge();
        u.Skills[1]->TurnCharge();
      }
      sp[merged][0] = u.Skills[0]->Sp;
      sp[merged][1] = u.Skills[1]->Sp;
    }
    EXPECT_EQ(sp[1][0], sp[0][0]) << c.name;
    EXPECT_EQ(sp[1][1], sp[0][1]) << c.name;
  }
  // Rear row: (100 + 7 + 1) x 2 for the first, with the grown hook (100 + 15) x 2 for the second.
  auto status = MakeStatus("P", 1, 0, 1);
  status->Skill2Charge = 1;
  Battle b({MakeStatus("P0", 1, 0, 1), MakeStatus("P1", 1, 0, 1), MakeStatus("P2", 1, 0, 1), status});
  ChargeUp up;
  up.EffectId = 1;
  b.unit(3).ApplyEffect(up);
  ChargeUpThenGrow grow;
  grow.EffectId = 100;
  b.unit(3).ApplyEffect(grow);
  BattleSkill::TurnCharge(*b.unit(3).Skills[0], *b.unit(3).Skills[1]);
  EXPECT_EQ(b.unit(3).Skills[0]->Sp, 216);
  EXPECT_EQ(b.unit(3).Skills[1]->Sp, 230);
}

// A hook that changes the unit's effects while the active list is being walked.
class ClearsCachesOnStatus : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<ClearsCachesOnStatus>(*this); }
  void OnStatus(BattleUnit& self, BattleUnit*, int32_t, BattleStatus& status) override {
    status.Atk += 1;
    BattleEffect more;
    more.EffectId = EffectId + 1;
    // Only id 1 grows, adding a plain effect with id 2; id 5 adds none. Two calls make 10 + 2 =
    // 12, and three effects remain.
    if (EffectId < 3) self.ApplyEffect(more);
    self.UpdateEffects();
  }
};

TEST(BattleUnitTest, HooksMayChangeEffectsWhileTheListIsWalked) {
  Battle b({MakeStatus("P", 10, 0, 1)});
  ClearsCachesOnStatus effect;
  effect.EffectId = 1;
  b.unit().ApplyEffect(effect);
  ClearsCachesOnStatus second;
  second.EffectId = 5;
  b.unit().ApplyEffect(second);
  EXPECT_EQ(b.unit().GetStatus(nullptr).Atk, 12);
  EXPECT_EQ(b.unit().Effects().size(), 3u);
}

// At its turn start gives its holder one more of its kind; counts the calls of all of them.
class GrowsAtTurnStart : public BattleEffect {
 public:
  std::shared_ptr<BattleEffect> Clone() const override { return std::make_shared<GrowsAtTurnStart>(*this); }
  bool OnStartTurn(BattleUnit& unit) override {
    ++*calls;
    // The copy carries the calls pointer, so all copies raise one counter, and the id offset keeps
    // it clear of ids 1 to 40.
    GrowsAtTurnStart more(*this);
    more.EffectId = EffectId + 1000;
    unit.ApplyEffect(more);
    return true;
  }
  int* calls = nullptr;
};

TEST(BattleUnitTest, LifecycleWalksSeeTheSetAsItWasWhenTheyStarted) {
  // Small sets are held in the walk itself, large ones in the unit's buffer.
  for (int n : {3, 40}) {
    Battle b({MakeStatus("P", 1, 0, 1)});
    int calls = 0;
    for (int i = 0; i < n; ++i) {
      GrowsAtTurnStart e;
      e.EffectId = i + 1;
      e.calls = &calls;
      b.unit().ApplyEffect(e);
    }
    b.unit().OnStartTurn();
    EXPECT_EQ(calls, n) << n;
    EXPECT_EQ(b.unit().Effects().size(), static_cast<size_t>(2 * n)) << n;
  }
}

TEST(BattleUnitTest, SpriteNames) {
  // Fire types 2 and 5 pick the letters B and E, while 9 falls back to A. A tag that is no ship
  // size gives Medium, and colour None gives Black.
  struct Case {
    TagType ship;
    int32_t fire;
    AdmiralColor color;
    const char* hit;
    const char* skillHit;
    bool warns;
  } cases[] = {
      {TagType::ShiptypeS, 2, AdmiralColor::Red, "HitSmallB", "SkillHitARed", false},
      {TagType::ShiptypeL, 5, AdmiralColor::YellowGreen, "HitMediumE", "SkillHitAYellowGreen", false},
      {TagType::SexMale, 9, AdmiralColor::None, "HitMediumA", "SkillHitABlack", true},
  };
  for (const auto& c : cases) {
    auto s = MakeStatus("P", 1, 0, 1);
    s->ShipType = {c.ship};
    s->FireType = c.fire;
    s->AdmiralImageColor = c.color;
    Battle b({s});
    // Drops whatever building the battle logged, so that only the two name calls count.
    b.host.log.clear();
    EXPECT_EQ(b.unit().GetHitName(), c.hit);
    EXPECT_EQ(b.unit().GetSkillHitName(), c.skillHit);
    EXPECT_EQ(b.host.log.empty(), !c.warns);
  }
}

}  // namespace
}  // namespace kavro::battle_system
