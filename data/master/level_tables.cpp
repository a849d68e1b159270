/*
 * Answers level, experience and cap questions by walking the master tables from the front,
 * skipping null rows. Templates hold the logic that admirals and battlearks share, and macros turn
 * them into members of each table class. The Find methods report a missing row as an empty result
 * without logging, while NextLevel and GetMaxLevel log an error and answer 1. NextMaxLevel tries
 * the following evolve stage first and falls back to the cap of the given one.
 */
#include "base/int32.h"
#include "base/log.h"
#include "data/data_context.h"
#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {
namespace {

// The walk doesn't stop at a match, so the last fitting row wins, and that is the highest level
// only if a table lists levels in ascending order. With rows starting at 0, 100 and 250, a total
// of 180 ends on the second. A total below the first start gives no level.
template <class Table>
std::optional<int32_t> FindLevelIn(const Table& table, int32_t rarity, GrowthType growth, int32_t total) {
  std::optional<int32_t> level;
  for (const auto& row : table.Items())
    if (row && row->Rarity() == rarity && row->Growth() == growth && row->CurrentLevelExperiment() <= total)
      level = row->Level();
  return level;
}

// Unlike the search by experience, this wants the exact level and stops at the first match, so a
// later duplicate has no effect.
template <class Table>
std::shared_ptr<LevelInfo> FindRowIn(const Table& table, int32_t rarity, GrowthType growth, int32_t level) {
  for (const auto& row : table.Items())
    if (row && row->Rarity() == rarity && row->Growth() == growth && row->Level() == level) return row;
  return nullptr;
}

template <class Table>
int32_t NextLevelIn(const Table& table, const char* name, int32_t rarity, GrowthType growth, int32_t total,
                    int32_t cap) {
  auto level = FindLevelIn(table, rarity, growth, total);
  if (!level) {
    data::DataContext::LogError(std::string(name) + " has no row for rarity " + std::to_string(rarity) + ", growth " +
                   std::to_string(static_cast<int32_t>(growth)) + ", experience " + std::to_string(total));
    // The fallback skips the cap, so the answer is 1 even when cap is lower.
    return 1;
  }
  // Experience can reach further than the cap allows: a total worth level 12 under a cap of 10
  // gives 10.
  return std::min(*level, cap);
}

template <class Table>
int32_t CalcExperimentIn(const Table& table, int32_t rarity, GrowthType growth, int32_t cap) {
  // The experience for the cap is read from the row one level below it: a cap of 30 uses the row
  // of level 29. If there is no such row the result is 0, with nothing logged.
  auto row = FindRowIn(table, rarity, growth, base::WrapSub(cap, 1));
  return row ? row->NextLevelExperiment() : 0;
}

template <class Table>
std::optional<int32_t> FindMaxIn(const Table& table, int32_t rarity, int32_t evolveStage) {
  for (const auto& row : table.Items())
    if (row && row->Rarity() == rarity && row->EvolveStage() == evolveStage) return row->MaxLevel_();
  return std::nullopt;
}

template <class Table>
int32_t GetMaxIn(const Table& table, const char* name, int32_t rarity, int32_t evolveStage) {
  // This tests whether a row was found, not its value, so a stored cap of 0 is returned as it is
  // and not logged as missing.
  if (auto cap = FindMaxIn(table, rarity, evolveStage)) return *cap;
  data::DataContext::LogError(std::string(name) + " has no row for rarity " + std::to_string(rarity) + ", evolve stage " +
                 std::to_string(evolveStage));
  return 1;
}

// Keeps the last row of the rarity whatever its evolve stage, so the final stage has to come last
// in the table; the caps themselves are not compared.
template <class Table>
std::optional<int32_t> FindFinalIn(const Table& table, int32_t rarity) {
  std::optional<int32_t> cap;
  for (const auto& row : table.Items())
    if (row && row->Rarity() == rarity) cap = row->MaxLevel_();
  return cap;
}

}  // namespace

// The class name serves twice: as the scope of the definitions and, through #Table, as the name in
// the log message. The table classes must declare these members with the same signatures.
#define KAVRO_LEVEL_TABLE(Table)                                                                      \
  std::optional<int32_t> Table::FindLevel(int32_t rarity, GrowthType growth, int32_t total) const {  \
    return FindLevelIn(*this, rarity, growth, total);                                                 \
  }                                                                                                   \
  int32_t Table::NextLevel(int32_t rarity, GrowthType growth, int32_t total, int32_t cap) const {     \
    return NextLevelIn(*this, #Table, rarity, growth, total, cap);                                    \
  }                                                                                                   \
  std::shared_ptr<LevelInfo> Table::FindLevelRow(int32_t rarity, GrowthType growth, int32_t level) const { \
    return FindRowIn(*this, rarity, growth, level);                                                   \
  }                                                                                                   \
  int32_t Table::CalcExperiment(int32_t rarity, GrowthType growth, int32_t cap) const {               \
    return CalcExperimentIn(*this, rarity, growth, cap);                                              \
  }
KAVRO_LEVEL_TABLE(AdmiralLevels)
KAVRO_LEVEL_TABLE(BattlearkLevels)
#undef KAVRO_LEVEL_TABLE

#define KAVRO_MAX_LEVEL_TABLE(Table)                                                                  \
  std::optional<int32_t> Table::FindMaxLevel(int32_t rarity, int32_t evolveStage) const {            \
    return FindMaxIn(*this, rarity, evolveStage);                                                     \
  }                                                                                                   \
  int32_t Table::GetMaxLevel(int32_t rarity, int32_t evolveStage) const {                            \
    return GetMaxIn(*this, #Table, rarity, evolveStage);                                              \
  }                                                                                                   \
  int32_t Table::NextMaxLevel(int32_t rarity, int32_t evolveStage) const {                           \
    if (auto next = FindMaxIn(*this, rarity, base::WrapAdd(evolveStage, 1))) return *next;            \
    return GetMaxLevel(rarity, evolveStage);                                                          \
  }                                                                                                   \
  std::optional<int32_t> Table::FindFinalMaxLevel(int32_t rarity) const { return FindFinalIn(*this, rarity); }
KAVRO_MAX_LEVEL_TABLE(AdmiralMaxLevels)
KAVRO_MAX_LEVEL_TABLE(BattlearkMaxLevels)
#undef KAVRO_MAX_LEVEL_TABLE

std::optional<int32_t> AdmiralBondLevels::FindNextLevelExperience(int32_t bonds, int32_t level) const {
  // Both the level and the bonds have to match, and the first such row decides.
  for (const auto& row : Items())
    if (row && row->Level() == level && row->Bonds() == bonds) return row->NextLevelExperiment();
  return std::nullopt;
}

std::optional<int32_t> AdmiralBondMaxLevels::FindMaxLevel(int32_t bond) const {
  // An unknown bond gives an empty optional, which a caller can tell apart from a stored maximum
  // of 0.
  for (const auto& row : Items())
    if (row && row->Bond() == bond) return row->MaxLevel();
  return std::nullopt;
}

std::shared_ptr<PlayerLevelInfo> PlayerLevels::FindLevel(int32_t level) const {
  for (const auto& row : Items())
    if (row && row->Level() == level) return row;
  return nullptr;
}

std::shared_ptr<Bgm> Bgms::FindByFile(const std::string& file) const {
  // The comparison is exact, including case and any extension; when several rows share a file, the
  // first is returned.
  for (const auto& row : Items())
    if (row && row->File() == file) return row;
  return nullptr;
}

}  // namespace kavro::api::types::master
