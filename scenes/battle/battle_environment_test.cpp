// The environments a wave may be drawn in: the four lists nested weather, landform, day part,
// sea level, the storm and billow rules, "Continue" and the fallback.
#include <gtest/gtest.h>

#include "kavro/types/master.msg.h"
#include "scenes/battle/battle_scene.h"

namespace kavro::scenes::battle {
namespace {

namespace master = api::types::master;
using W = master::WeatherId;
using L = master::LandformId;
using D = master::DayPartId;
using S = master::SeaLevelId;

// One candidate environment. The defaulted equality compares all four values, which lets the test
// compare whole lists of candidates.
struct Env {
  W weather;
  L landform;
  D dayPart;
  S seaLevel;
  friend bool operator==(const Env&, const Env&) = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing Env as its four enum
// numbers instead of raw bytes.
void PrintTo(const Env& e, std::ostream* os) {
  *os << "(" << static_cast<int>(e.weather) << "," << static_cast<int>(e.landform) << ","
      << static_cast<int>(e.dayPart) << "," << static_cast<int>(e.seaLevel) << ")";
}

// Builds a wave from its four single values and four random lists. A list left empty makes the
// single value the only choice, so a case spells out just the lists it varies.
master::StageWave Wave(W w, L l, D d, S s, std::vector<W> rw = {}, std::vector<L> rl = {}, std::vector<D> rd = {},
                       std::vector<S> rs = {}) {
  master::StageWave wave;
  wave.SetWeatherId(w);
  wave.SetLandformId(l);
  wave.SetDayPartId(d);
  wave.SetSeaLevelId(s);
  // The list accessors return references into the wave, so assigning to them fills it.
  wave.RandomWeather() = rw;
  wave.RandomLandform() = rl;
  wave.RandomDayPart() = rd;
  wave.RandomSeaLevel() = rs;
  return wave;
}

// The ending argument is the day part of the wave before, which Continue resolves to; nullopt
// stands for the first wave, where Continue takes the wave's own day part, or noon if that is
// Continue too.
std::vector<Env> Candidates(const master::StageWave& wave, std::optional<D> ending = std::nullopt) {
  std::vector<Env> out;
  // Copies the candidates in their order and drops no duplicates, so the nesting of the lists is
  // tested as well.
  for (const auto& p : BattleScene::EnvironmentCandidates(wave, ending)) {
    out.push_back({p.Weather, p.LandForm, p.DayPart, p.SeaLevel});
  }
  return out;
}

// For example, Storm and Sunny with Normal and Billow make four pairs; Storm with Normal is
// dropped, which leaves three. In the early morning the billows go, and Storm with them, so only
// Sunny with Normal is left. Where the rules leave nothing, as for a single Fog with Billow, the
// wave's own values are kept.
TEST(BattleEnvironmentTest, CandidatesFollowTheListsAndTheRules) {
  struct Case {
    const char* name;
    master::StageWave wave;
    std::optional<D> ending;
    std::vector<Env> want;
  } cases[] = {
      {"no random lists: the single values",
       Wave(W::Rain, L::Island, D::Evening, S::Shallow), std::nullopt, {{W::Rain, L::Island, D::Evening, S::Shallow}}},
      {"storm only with billow",
       Wave(W::Sunny, L::Default, D::Noon, S::Normal, {W::Storm, W::Sunny}, {}, {}, {S::Normal, S::Billow}),
       std::nullopt,
       {{W::Storm, L::Default, D::Noon, S::Billow},
        {W::Sunny, L::Default, D::Noon, S::Normal},
        {W::Sunny, L::Default, D::Noon, S::Billow}}},
      {"early morning removes the billows",
       Wave(W::Sunny, L::Default, D::EarlyMorning, S::Normal, {W::Storm, W::Sunny}, {}, {}, {S::Normal, S::Billow}),
       std::nullopt, {{W::Sunny, L::Default, D::EarlyMorning, S::Normal}}},
      {"swirl only with billow, billow never with fog",
       Wave(W::Fog, L::Default, D::Noon, S::Normal, {}, {L::Swirl, L::Default}, {}, {S::Normal, S::Billow}),
       std::nullopt, {{W::Fog, L::Default, D::Noon, S::Normal}}},
      {"an excluded single pair is kept through the fallback",
       Wave(W::Fog, L::Default, D::Noon, S::Billow), std::nullopt, {{W::Fog, L::Default, D::Noon, S::Billow}}},
      {"continue takes the ending wave's day part",
       Wave(W::Sunny, L::Default, D::Noon, S::Normal, {}, {}, {D::Continue, D::Night}), D::Evening,
       {{W::Sunny, L::Default, D::Evening, S::Normal}, {W::Sunny, L::Default, D::Night, S::Normal}}},
      {"in the first wave continue takes the wave's own",
       Wave(W::Sunny, L::Default, D::Night, S::Normal, {}, {}, {D::Continue}), std::nullopt,
       {{W::Sunny, L::Default, D::Night, S::Normal}}},
      {"a first wave's own continue is noon",
       Wave(W::Sunny, L::Default, D::Continue, S::Normal), std::nullopt, {{W::Sunny, L::Default, D::Noon, S::Normal}}},
      {"the fallback resolves continue too",
       Wave(W::Fog, L::Default, D::Continue, S::Billow), D::Night, {{W::Fog, L::Default, D::Night, S::Billow}}},
  };
  // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
  // Order and number of candidates both count.
  for (const auto& c : cases) EXPECT_EQ(Candidates(c.wave, c.ending), c.want) << c.name;
}

}  // namespace
}  // namespace kavro::scenes::battle
