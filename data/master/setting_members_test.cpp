/*
 * Checks how settings are read from text: which strings count as integers, when the default
 * applies, and how thousandths become factors. Each test fills the item map of a local Setting by
 * hand, so no master data or context is needed.
 */
#include <gtest/gtest.h>

#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

// The smallest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int as a
// literal.
TEST(SettingTest, IntegerTunablesFallBackToTheirDefaults) {
  struct Case {
    const char* text;  // nullptr: key missing
    int32_t expected;
  } cases[] = {
      {nullptr, 1000}, {" 800 ", 800}, {"800.5", 1000}, {"", 1000}, {"+12", 12},
      {"-5", -5},      {"1,000", 1000}, {"2147483648", 1000}, {"-2147483648", -2147483647 - 1}, {"8x", 1000},
  };
  for (const auto& c : cases) {
    Setting s;
    // A null text leaves the key out, which is a different path from storing "", though both end
    // in the default.
    if (c.text) s.Items().insert_or_assign("enemy_atk_scale", c.text);
    EXPECT_EQ(s.EnemyAtkScale(), c.expected) << (c.text ? c.text : "(missing)");
  }
  Setting s;
  EXPECT_EQ(s.EnemyHpScale(), 1000);
  EXPECT_EQ(s.BattleBaseHitRate(), 200);
  EXPECT_EQ(s.BattleCriticalRate(), 50);
  EXPECT_EQ(s.BattleCriticalLukRate(), 15);
  EXPECT_EQ(s.BattleCriticalDamageRate(), 1500);
  EXPECT_EQ(s.BattleResistRate(), 900);
  EXPECT_EQ(s.BattleWeakRate(), 1200);
  EXPECT_EQ(s.BattleAttributeRate(), 100);
  EXPECT_EQ(s.BattleMinimumDamage(), 1);
  // A negative minimum passes through unchanged, so the reader sets no lower limit.
  s.Items().insert_or_assign("battle_minimum_damage", "-5");
  EXPECT_EQ(s.BattleMinimumDamage(), -5);
  // No caching: a new value is read at once.
  s.Items().insert_or_assign("battle_weak_rate", "1300");
  EXPECT_EQ(s.BattleWeakRate(), 1300);
}

TEST(SettingTest, GrowthCoefficientsAreThousandths) {
  Setting s;
  EXPECT_DOUBLE_EQ(s.AdmiralGrowthVeryEarlyCoeff(), 1.14);
  EXPECT_DOUBLE_EQ(s.BattlearkGrowthLateCoeff(), 1.07);
  s.Items().insert_or_assign("admiral_growth_early_coeff", "1100");
  EXPECT_DOUBLE_EQ(s.AdmiralGrowthEarlyCoeff(), 1.1);
  // "1.1" is not an integer, so the default 1070 applies and gives 1.07; the stored form of 1.1 is
  // "1100".
  s.Items().insert_or_assign("admiral_growth_early_coeff", "1.1");
  EXPECT_DOUBLE_EQ(s.AdmiralGrowthEarlyCoeff(), 1.07);
}

TEST(SettingTest, FloatAndStringReaders) {
  Setting s;
  s.Items().insert_or_assign("f", " 2.5 ");
  s.Items().insert_or_assign("bad", "x");
  s.Items().insert_or_assign("empty", "");
  // 2.5 is exact in binary, so plain equality is enough.
  EXPECT_EQ(s.GetFloat("f", 1.0f), 2.5f);
  EXPECT_EQ(s.GetFloat("bad", 1.0f), 1.0f);
  EXPECT_EQ(s.GetFloat("missing", 3.0f), 3.0f);
  EXPECT_EQ(s.GetString("empty", "d"), "");
  EXPECT_EQ(s.GetString("missing", "d"), "d");
  // The string reader keeps the spaces that the float reader skipped for the same key.
  EXPECT_EQ(s.GetString("f", "d"), " 2.5 ");
}

}  // namespace
}  // namespace kavro::api::types::master
