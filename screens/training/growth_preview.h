// The experience preview of the power-up screens, for admirals and battlearks alike: the gauge
// of a base at its level cap, and the level and gauge a base reaches with an experience gain.
#pragma once

#include <memory>
#include <vector>

#include "kavro/types/master.msg_fwd.h"

namespace kavro::scenes::training {

using LevelInfoPtr = std::shared_ptr<api::types::master::LevelInfo>;

struct GrowthGauge {
  int32_t nextLevel = 0;
  int32_t min = 0, value = 0, max = 0;
};

// The level rows of `table` for a rarity and growth curve, in table order.
template <class Table>
std::vector<LevelInfoPtr> LevelRows(const std::shared_ptr<Table>& table, int32_t rarity,
                                    api::types::master::GrowthType growth) {
  std::vector<LevelInfoPtr> rows;
  if (!table) return rows;
  for (const auto& row : table->Items())
    if (row && row->Rarity() == rarity && row->Growth() == growth) rows.push_back(row);
  return rows;
}

// At the cap: the last row starting below the base's experience gives the minimum, the first
// row ending at or above it the value and maximum.
template <class Unit>
GrowthGauge CapGauge(const Unit& base, const std::vector<LevelInfoPtr>& rows) {
  GrowthGauge g;
  const int32_t e = base.CalcExperiment(0);
  for (const auto& row : rows)
    if (row->CurrentLevelExperiment() < e) g.min = row->CurrentLevelExperiment();
  for (const auto& row : rows) {
    if (row->NextLevelExperiment() < e) continue;
    g.value = g.max = row->NextLevelExperiment();
    break;
  }
  g.nextLevel = base.Level();
  return g;
}

// With `gain`: the level reached and the gauge of its row; at the cap the gauge is full.
template <class Unit>
GrowthGauge PreviewGauge(const Unit& base, int32_t gain, const std::vector<LevelInfoPtr>& rows) {
  GrowthGauge g;
  g.nextLevel = base.NextLevel(gain);
  const int32_t e = base.CalcExperiment(gain);
  LevelInfoPtr reached;
  for (const auto& row : rows)
    if (row->CurrentLevelExperiment() <= e) reached = row;
  g.min = reached ? reached->CurrentLevelExperiment() : 0;
  g.max = reached ? reached->NextLevelExperiment() : 0;
  g.value = g.nextLevel == base.MaxLevel() ? g.max : e;
  return g;
}

}  // namespace kavro::scenes::training
