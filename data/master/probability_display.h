// Rows and tables of an odds display (gacha and shipyard odds), and the steps that both odds
// builders share: rarity shares of records, pickup rows and unit groups.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavro/types/master.msg.h"

namespace kavro::api::types::master {

// One row of an odds display.
class ProbabilityDisplay {
 public:
  // A rarity band row.
  ProbabilityDisplay(std::string caption, double probability);
  // A unit row.
  ProbabilityDisplay(const Admiral& admiral, double probability);
  ProbabilityDisplay(const Battleark& battleark, double probability);

  // "★5" for a unit of rarity 5; absent on band rows and for rarity 0 or less.
  const std::optional<std::string>& Rarity() const { return _rarity; }
  const std::string& Caption() const { return _caption; }
  // Faction label of an admiral, ship type label of a battleark; absent when none applies.
  const std::optional<std::string>& Type() const { return _type; }
  double ProbabilityRaw() const { return _probabilityRaw; }
  // The share as a percentage with three decimals, ties to even ("3.500%").
  std::string Probability() const;

 private:
  std::optional<std::string> _rarity;
  std::string _caption;
  std::optional<std::string> _type;
  double _probabilityRaw = 0;
};

using ProbabilityDisplayList = std::vector<std::shared_ptr<ProbabilityDisplay>>;

// An odds display; each builder sets the lists it fills, the others stay absent.
class ProbabilityDisplayTable {
 public:
  std::optional<ProbabilityDisplayList> AdmiralRarity;
  std::optional<ProbabilityDisplayList> BattlearkRarity;
  std::optional<ProbabilityDisplayList> AdmiralPickup;
  std::optional<ProbabilityDisplayList> BattlearkPickup;
  std::optional<std::vector<ProbabilityDisplayList>> Admirals;
  std::optional<std::vector<ProbabilityDisplayList>> Battlearks;
};

// The percentage text of a raw share: raw × 100 × 1000 rounded half to even, shown ÷ 1000.
std::string PercentText(double raw);

namespace odds {

// Share of one draw per rarity 0..6.
using RarityShares = std::array<double, 7>;
using Records = std::vector<std::shared_ptr<GachaProbabilityRecord>>;

// Whether a rarity indexes the share arrays; logs and answers false otherwise.
bool CheckRarity(int32_t rarity, std::string_view what, int32_t id);

// share[record.rarity] = kindShare × record.probability / Σ probability, in stored order (a later
// record of the same rarity replaces the earlier one). A zero sum gives shares of 0 (logged).
RarityShares RecordShares(double kindShare, const Records& records);

// `part` / `whole` as doubles; 0 (logged with `what`) when the whole is 0.
double Share(int64_t part, int64_t whole, std::string_view what);

// Pickup rows of the records (record order, then pickup order) with the units' own rarity; the
// pickup shares are taken out of `shares`. `find` maps an id to the master unit or null.
template <class Unit, class Find>
ProbabilityDisplayList PickupRows(const Records& records, RarityShares& shares, Find find,
                                  std::string_view missingText);

// One group per record in reverse stored order, units in list order, rows above 0.000001 only;
// empty groups are left out.
template <class Unit, class Find>
std::vector<ProbabilityDisplayList> UnitGroups(const Records& records, const RarityShares& shares, Find find,
                                               std::string_view mismatchText, std::string_view missingText);

}  // namespace odds
}  // namespace kavro::api::types::master

#include "data/master/probability_display_inl.h"
