// Rules the player's admiral and battleark records share: the master row that is never null,
// the stat difference texts, the sort comparison, and the level caps and experience over the
// master level tables of their kind. A missing level row is logged and answered with the
// record's own level, so that the screens asking never see a failure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "base/format.h"
#include "base/int32.h"
#include "data/data_context.h"
#include "data/user/combat_power.h"
#include "kavro/types/master.msg.h"
#include "messages/i_sortable.h"

namespace kavro::data::record_rules {

// The row of `id` in the current table `get` of the master data; without one, the warning and
// a new empty row.
template <class Row, class Get>
std::shared_ptr<Row> MasterRow(Get get, int32_t id, const char* warning) {
  auto all = DataContext::Master();
  auto table = all ? get(*all) : nullptr;
  if (auto row = table ? (*table)[id] : nullptr) return row;
  DataContext::LogWarning(warning);
  return std::make_shared<Row>();
}

// A signed difference: "+5", "-5", or a single blank for none.
inline std::string DifferenceText(int32_t diff) { return base::Format(diff, "+#;-#; "); }
// A difference in tenths of a percent as whole percents: "+3%", "-1%", or a blank.
inline std::string DifferencePercentText(int32_t diff) {
  return base::Format(static_cast<double>(combat_power::RoundedTenths(diff)), "+#\\%;-#\\%; ");
}

inline int32_t Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The sortable lists' order of two records of one kind: experience materials grouped first
// (expFirst) or last whatever `reverse` says, then the sort value, the master id and the record
// id, all turned by `reverse`. 0 for an item of another kind.
template <class Record, class SortOrder>
int32_t Compare(const Record& self, const ::core::repeater::ISortable& sortable, int32_t key, bool reverse,
                bool expFirst, SortOrder sortOrder) {
  const auto* other = dynamic_cast<const Record*>(&sortable);
  if (!other) return 0;
  auto mine = self.Master();
  auto theirs = other->Master();
  const bool selfMaterial = mine->IsExpItem(), otherMaterial = theirs->IsExpItem();
  if (otherMaterial && !selfMaterial) return expFirst ? 1 : -1;
  if (selfMaterial && !otherMaterial) return expFirst ? -1 : 1;
  int32_t r = Sign(base::WrapSub(sortOrder(self, key), sortOrder(*other, key)));
  if (r == 0) r = Sign(static_cast<int64_t>(mine->Id()) - theirs->Id());
  if (r == 0) r = Sign(base::WrapSub(self.Id(), other->Id()));
  return reverse ? -r : r;
}


// max_level of the first cap row of the rarity and stage; without one, an error and `level`.
template <class MaxTable>
int32_t MaxLevel(const std::shared_ptr<MaxTable>& table, const char* name, int32_t rarity, int32_t evolveStage,
                 int32_t level) {
  if (table)
    if (auto cap = table->FindMaxLevel(rarity, evolveStage)) return *cap;
  DataContext::LogError(std::string(name) + " has no row for rarity " + std::to_string(rarity) + ", evolve stage " +
                        std::to_string(evolveStage));
  return level;
}

// The cap of the next evolve stage, else `maxLevel`.
template <class MaxTable>
int32_t NextMaxLevel(const std::shared_ptr<MaxTable>& table, int32_t rarity, int32_t evolveStage, int32_t maxLevel) {
  if (table)
    if (auto cap = table->FindMaxLevel(rarity, base::WrapAdd(evolveStage, 1))) return *cap;
  return maxLevel;
}

// The level of the last row of the group reached by `total`, capped at `cap`; without one, an
// error and `level`.
template <class LevelTable>
int32_t NextLevel(const std::shared_ptr<LevelTable>& table, const char* name, int32_t rarity,
                  api::types::master::GrowthType growth, int32_t total, int32_t cap, int32_t level) {
  if (table)
    if (auto reached = table->FindLevel(rarity, growth, total)) return std::min(*reached, cap);
  DataContext::LogError(std::string(name) + " has no row for rarity " + std::to_string(rarity) + ", growth " +
                        std::to_string(static_cast<int32_t>(growth)) + ", experience " + std::to_string(total));
  return level;
}

// The experience total after gaining exp: the plain sum below the cap, else the total at which
// the cap is reached (next_level_experiment of level cap - 1; 0 without that row).
template <class LevelTable>
int32_t CalcExperiment(const std::shared_ptr<LevelTable>& table, int32_t rarity, api::types::master::GrowthType growth,
                       int32_t nextLevel, int32_t cap, int32_t experimentPoint, int32_t exp) {
  if (nextLevel < cap) return base::WrapAdd(experimentPoint, exp);
  return table ? table->CalcExperiment(rarity, growth, cap) : 0;
}

}  // namespace kavro::data::record_rules
