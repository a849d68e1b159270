/*
 * Pins the growth curve to worked values, mostly for rarity 5 with stats from 100 to 1000. The
 * first three tests install no master, so they run on the default rates; the last installs one and
 * edits its settings between calls. Levels are chosen around the threshold 30 and the cap, where
 * admirals and battlearks differ or the result jumps.
 */
#include "data/master/growth_curve.h"

#include <gtest/gtest.h>

#include "data/data_context.h"

namespace kavro::api::types::master {
namespace {

// Rarity 5 (cap 110), stats 100 to 1000, default rates.
TEST(GrowthCurveTest, AdmiralCurveTable) {
  // Level 29 has progress 2245 and level 30 has 2620, so the straight line jumps from 302 to 335,
  // while the step to 31 adds only 8. At 70 the progress is 6122, past the middle, which is why
  // the early shapes now lie below the line and the late ones above it.
  struct Case {
    int32_t level;
    int32_t normal, veryEarly, early, late, veryLate;
  } cases[] = {
      {1, 100, 100, 100, 100, 100},      {29, 302, 321, 312, 291, 280},   {30, 335, 356, 346, 325, 315},
      {31, 343, 364, 353, 332, 322},     {70, 650, 631, 640, 657, 663},   {110, 1000, 1000, 1000, 1000, 1000},
      {500, 1000, 1000, 1000, 1000, 1000},
  };
  for (const auto& c : cases) {
    auto at = [&](GrowthType t) { return GrowthCurve::CalcAdmiral(c.level, 5, 100, 1000, t, -1); };
    EXPECT_EQ(at(GrowthType::Normal), c.normal) << c.level;
    // None and a value outside the enum both fall through to the straight line.
    EXPECT_EQ(at(GrowthType::None), c.normal) << c.level;
    EXPECT_EQ(at(static_cast<GrowthType>(42)), c.normal) << c.level;
    EXPECT_EQ(at(GrowthType::VeryEarly), c.veryEarly) << c.level;
    EXPECT_EQ(at(GrowthType::Early), c.early) << c.level;
    EXPECT_EQ(at(GrowthType::Late), c.late) << c.level;
    EXPECT_EQ(at(GrowthType::VeryLate), c.veryLate) << c.level;
  }
}

TEST(GrowthCurveTest, ThresholdsCountByStageForAdmiralsAndOneLevelLaterForBattlearks) {
  auto admiral = [](int32_t lv, int32_t stage) {
    return GrowthCurve::CalcAdmiral(lv, 5, 100, 1000, GrowthType::Normal, stage);
  };
  auto battleark = [](int32_t lv, int32_t stage) {
    return GrowthCurve::CalcBattleark(lv, 5, 100, 1000, GrowthType::Normal, stage);
  };
  // progress 2325 at stage 0 and for the battleark at level 30; 2700 from level 31.
  EXPECT_EQ(admiral(30, 0), 309);
  // Progress 2620 gives 100 + 235.8; the fraction is cut off, not rounded, hence 335.
  EXPECT_EQ(admiral(30, -1), 335);
  EXPECT_EQ(battleark(30, -1), 309);
  // Stage 0 would hold an admiral at progress 2405 and a stat of 316; the battleark still gets its
  // threshold.
  EXPECT_EQ(battleark(31, 0), 343);
  EXPECT_EQ(battleark(31, 3), 343);  // the stage changes nothing for a battleark
  // Stage 1 counts only the threshold 30: progress 5827 at level 70, as the battleark.
  EXPECT_EQ(admiral(70, 1), 624);
  EXPECT_EQ(battleark(70, -1), 624);
  // A level below 1 counts as 1.
  EXPECT_EQ(admiral(0, -1), 100);
  // The clamped level has progress 0, where a bent shape starts from the minimum just as the line
  // does.
  EXPECT_EQ(GrowthCurve::CalcAdmiral(-7, 5, 100, 1000, GrowthType::VeryLate, -1), 100);
  EXPECT_EQ(GrowthCurve::CalcBattleark(-7, 5, 100, 1000, GrowthType::Early, -1), 100);
}

TEST(GrowthCurveTest, CapsAndCorrections) {
  EXPECT_EQ(GrowthCurve::GetAdmiralMaxLv(0), 0);
  EXPECT_EQ(GrowthCurve::GetAdmiralMaxLv(6), 120);
  EXPECT_EQ(GrowthCurve::GetAdmiralMaxLv(7), 100);
  EXPECT_EQ(GrowthCurve::GetBattlearkMaxLv(-1), 100);
  EXPECT_EQ(GrowthCurve::GetEvolutionCorrection(4, GrowthType::Late),
            (std::map<int32_t, int32_t>{{30, 500}, {70, 500}, {90, 500}}));
  for (int32_t rarity : {0, 1, 2, 7}) EXPECT_TRUE(GrowthCurve::GetEvolutionCorrection(rarity, GrowthType::Normal).empty());
  // Rarity 0 has the cap 0: always the top value. Rarity 9: (lv - 1) * 10000 / 100.
  EXPECT_EQ(GrowthCurve::CalcAdmiral(1, 0, 100, 1000, GrowthType::Normal, -1), 1000);
  EXPECT_EQ(GrowthCurve::CalcAdmiral(51, 9, 0, 1000, GrowthType::Normal, -1), 500);
  // Differences beyond int32 wrap instead of overflowing.
  EXPECT_NO_THROW(GrowthCurve::CalcAdmiral(50, 5, -2000000000, 2000000000, GrowthType::Early, -1));
}

TEST(GrowthCurveTest, RatesAreReadFromTheCurrentTunablesOnEveryCall) {
  auto master = std::make_shared<All>();
  data::ScopedDataContext context(master);
  const int32_t before = GrowthCurve::CalcAdmiral(29, 5, 100, 1000, GrowthType::VeryEarly, -1);
  // The master has no rate set yet, so this matches the default value in the table test.
  EXPECT_EQ(before, 321);
  // A rate of 1 is the straight line.
  master->MutableSetting().Items().insert_or_assign("admiral_growth_very_early_coeff", "1000");
  // With rate 1 both halves are straight: 550 - 2755 / 5000 * 450 = 302.05, the same 302 as the
  // normal shape.
  EXPECT_EQ(GrowthCurve::CalcAdmiral(29, 5, 100, 1000, GrowthType::VeryEarly, -1), 302);
  // Battlearks read a key of their own, so the admiral's new rate leaves them at the default.
  EXPECT_EQ(GrowthCurve::CalcBattleark(29, 5, 100, 1000, GrowthType::VeryEarly, -1), 321);
  // Text that is not a number gives the default rate again rather than zero or an error.
  master->MutableSetting().Items().insert_or_assign("battleark_growth_very_early_coeff", "x");
  EXPECT_EQ(GrowthCurve::CalcBattleark(29, 5, 100, 1000, GrowthType::VeryEarly, -1), 321);
}

}  // namespace
}  // namespace kavro::api::types::master
