/*
 * Computes a stat in two stages. The public calculations clamp the level, answer the cap directly,
 * add up the evolution thresholds already passed and let Progress place the level on a 0 to 10000
 * scale. CalcParameter then maps that progress onto the stat range, either as one straight line or
 * as two bent halves that meet in the middle. Integer sums and differences wrap and conversions
 * back from double saturate, so extreme stats give a defined number instead of overflowing.
 */
#include "data/master/growth_curve.h"

#include <cmath>
#include <span>

#include "base/int32.h"
#include "base/round.h"
#include "data/data_context.h"

namespace kavro::api::types::master {
namespace {

// Reaching the level grants the weight in one jump: 375 is 3.75 percent of the whole scale.
struct Correction {
  int32_t level;
  int32_t weight;
};

// Keep each list in ascending level order, since the admiral calculation takes an entry's index as
// its evolution stage. Every list sums to 1500, which leaves 8500 to spread over the ordinary
// levels.
constexpr Correction kRarity3[] = {{30, 750}, {70, 750}};
constexpr Correction kRarity4[] = {{30, 500}, {70, 500}, {90, 500}};
constexpr Correction kRarity5[] = {{30, 375}, {70, 375}, {90, 375}, {100, 375}};
constexpr Correction kRarity6[] = {{30, 375}, {70, 375}, {90, 375}, {110, 375}};

std::span<const Correction> Corrections(int32_t rarity) {
  switch (rarity) {
    case 3: return kRarity3;
    case 4: return kRarity4;
    case 5: return kRarity5;
    case 6: return kRarity6;
    default: return {};
  }
}

int32_t MaxLv(int32_t rarity) {
  static constexpr int32_t kCaps[] = {0, 30, 70, 90, 100, 110, 120};
  // The range check must come before the indexing. Rarity 0 has the cap 0, so every level counts
  // as capped there.
  return rarity >= 0 && rarity <= 6 ? kCaps[rarity] : 100;
}

// Rates of the bent shapes, read from the current tunables (defaults without them).
double Rate(GrowthType type, bool admiral) {
  auto all = kavro::data::DataContext::Master();
  // s refers either into the master or to this local, so both have to live until the rate has been
  // read.
  const Setting fallback;
  const Setting& s = all && all->Setting() ? *all->Setting() : fallback;
  switch (type) {
    case GrowthType::VeryEarly: return admiral ? s.AdmiralGrowthVeryEarlyCoeff() : s.BattlearkGrowthVeryEarlyCoeff();
    case GrowthType::Early: return admiral ? s.AdmiralGrowthEarlyCoeff() : s.BattlearkGrowthEarlyCoeff();
    case GrowthType::Late: return admiral ? s.AdmiralGrowthLateCoeff() : s.BattlearkGrowthLateCoeff();
    case GrowthType::VeryLate: return admiral ? s.AdmiralGrowthVeryLateCoeff() : s.BattlearkGrowthVeryLateCoeff();
    default: return 1.0;  // the linear shape takes no rate
  }
}

// passed weight + ((lv - passed count - 1) * (10000 - total weight)) / (maxLv - entry count)
int32_t Progress(int32_t lv, int32_t maxLv, int32_t passedWeight, int32_t passedCount,
                 std::span<const Correction> list) {
  // The total covers the whole list, not only the passed entries, so the part left for ordinary
  // levels is the same at each level.
  int32_t total = 0;
  for (const auto& c : list) total = base::WrapAdd(total, c.weight);
  // A passed threshold has its jump in place of an ordinary step, so it is taken off the step
  // count here and off the divisor below. Rarity 5 at level 31 with one passed: 375 + 29 * 8500 /
  // 106 = 375 + 2325 = 2700.
  const int32_t steps = base::WrapMul(base::WrapSub(base::WrapSub(lv, passedCount), 1), base::WrapSub(10000, total));
  const int32_t divisor = base::WrapSub(maxLv, static_cast<int32_t>(list.size()));
  return base::WrapAdd(passedWeight, base::CheckedDiv(steps, divisor).value_or(0));
}

}  // namespace

int32_t GrowthCurve::GetAdmiralMaxLv(int32_t rarity) { return MaxLv(rarity); }

int32_t GrowthCurve::GetBattlearkMaxLv(int32_t rarity) { return MaxLv(rarity); }

std::map<int32_t, int32_t> GrowthCurve::GetEvolutionCorrection(int32_t rarity, GrowthType /*growthType*/) {
  std::map<int32_t, int32_t> out;
  for (const auto& c : Corrections(rarity)) out.emplace(c.level, c.weight);
  return out;
}

int32_t GrowthCurve::CalcAdmiral(int32_t lv, int32_t rarity, int32_t minStatus, int32_t maxStatus,
                                 GrowthType growthType, int32_t evolveStage) {
  // Clamping comes before the cap test, so a negative level at rarity 0 becomes 1 and still gets
  // the top value.
  if (lv < 1) lv = 1;
  const int32_t maxLv = GetAdmiralMaxLv(rarity);
  if (lv >= maxLv) return maxStatus;
  const auto list = Corrections(rarity);
  int32_t passedWeight = 0;
  int32_t passedCount = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    // Stage n allows the first n thresholds. The signed comparison matters for other negative
    // stages: -2 stops at once and counts none, while an unsigned one would count them all.
    if (evolveStage != -1 && static_cast<int64_t>(i) >= evolveStage) break;
    if (lv >= list[i].level) {
      passedWeight = base::WrapAdd(passedWeight, list[i].weight);
      ++passedCount;
    }
  }
  const int32_t progress = Progress(lv, maxLv, passedWeight, passedCount, list);
  return CalcParameter(progress, 0, 10000, minStatus, maxStatus, growthType, Rate(growthType, true));
}

int32_t GrowthCurve::CalcBattleark(int32_t lv, int32_t rarity, int32_t minStatus, int32_t maxStatus,
                                   GrowthType growthType, int32_t /*evolveStage*/) {
  if (lv < 1) lv = 1;
  const int32_t maxLv = GetBattlearkMaxLv(rarity);
  if (lv >= maxLv) return maxStatus;
  const auto list = Corrections(rarity);
  int32_t passedWeight = 0;
  int32_t passedCount = 0;
  for (const auto& c : list) {
    // Strictly below, unlike the admiral's comparison: at level 30 the threshold 30 is not yet
    // counted, at 31 it is.
    if (c.level < lv) {
      passedWeight = base::WrapAdd(passedWeight, c.weight);
      ++passedCount;
    }
  }
  const int32_t progress = Progress(lv, maxLv, passedWeight, passedCount, list);
  return CalcParameter(progress, 0, 10000, minStatus, maxStatus, growthType, Rate(growthType, false));
}

int32_t GrowthCurve::CalcParameter(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus,
                                   GrowthType growthType, double rate) {
  if (growthType == GrowthType::Normal) return Linear(lv, minLv, maxLv, minStatus, maxStatus);
  // Both halves use this value as their shared end, so the curve has no step there. Stats 100 and
  // 1000 give 550; a sum of 101 gives 50.5, which rounds to 50.
  const int32_t middleStatus =
      base::SaturatingToInt32(base::RoundHalfToEven(static_cast<double>(base::WrapAdd(minStatus, maxStatus)) * 0.5));
  const int32_t middleLv =
      base::SaturatingToInt32(base::RoundHalfToEven(static_cast<double>(base::WrapAdd(minLv, maxLv)) * 0.5));
  switch (growthType) {
    // The two early shapes share their path and differ only in the rate, as do the two late ones.
    case GrowthType::VeryEarly:
    case GrowthType::Early:
      if (lv > middleLv) return Late(lv, middleLv, maxLv, middleStatus, maxStatus, rate);
      return Fast(lv, minLv, middleLv, minStatus, middleStatus, rate);
    case GrowthType::Late:
    case GrowthType::VeryLate:
      if (lv > middleLv) return Fast(lv, middleLv, maxLv, middleStatus, maxStatus, rate);
      return Late(lv, minLv, middleLv, minStatus, middleStatus, rate);
    default:
      return Linear(lv, minLv, maxLv, minStatus, maxStatus);
  }
}

int32_t GrowthCurve::Linear(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus) {
  // The product is formed in double, so a large stat range times a progress of up to 10000 can't
  // overflow int32.
  const double grown = (static_cast<double>(lv) - static_cast<double>(minLv)) *
                       static_cast<double>(base::WrapSub(maxStatus, minStatus)) /
                       static_cast<double>(base::WrapSub(maxLv, minLv));
  return base::WrapAdd(minStatus, base::SaturatingToInt32(grown));
}

int32_t GrowthCurve::Late(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus, double rate) {
  // t runs from 0 to 1 and a rate above 1 holds growth back at first: halfway from 100 to 550 at
  // rate 2 adds 0.25 * 450 = 112.5, giving 212.
  const double t = (static_cast<double>(lv) - static_cast<double>(minLv)) /
                   static_cast<double>(base::WrapSub(maxLv, minLv));
  const double grown = std::pow(t, rate) * static_cast<double>(base::WrapSub(maxStatus, minStatus));
  return base::WrapAdd(minStatus, base::SaturatingToInt32(grown));
}

int32_t GrowthCurve::Fast(int32_t lv, int32_t minLv, int32_t maxLv, int32_t minStatus, int32_t maxStatus, double rate) {
  // Both differences are negative, so t is the part still to go, from 1 at minLv down to 0 at
  // maxLv. Halfway from 100 to 550 at rate 2 gives 550 - 112.5 = 437.5, returned as 437.
  const double t = (static_cast<double>(lv) - static_cast<double>(maxLv)) /
                   static_cast<double>(base::WrapSub(minLv, maxLv));
  return base::SaturatingToInt32(static_cast<double>(maxStatus) -
                                 std::pow(t, rate) * static_cast<double>(base::WrapSub(maxStatus, minStatus)));
}

}  // namespace kavro::api::types::master
