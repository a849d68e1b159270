// Template bodies of probability_display.h.
#pragma once

#include <string>

#include "data/data_context.h"

namespace kavro::api::types::master::odds {

// Prices each pickup as a part of its rarity band, then takes the sums out of the caller's shares,
// so whoever reads shares next sees what is left. Probability counts thousandths of a percent:
// 50000 in a band of 0.2 gives 50 * 0.2 / 100 = 0.1.
template <class Unit, class Find>
ProbabilityDisplayList PickupRows(const Records& records, RarityShares& shares, Find find,
                                  std::string_view missingText) {
  ProbabilityDisplayList rows;
  // Sums are kept aside until the loops end, because lowering shares at once would price a second
  // pickup of the same band against a smaller share.
  RarityShares taken{};
  for (const auto& record : records) {
    if (!record) continue;
    for (const auto& pickup : record->Pickup()) {
      if (!pickup) continue;
      std::shared_ptr<Unit> unit = find(pickup->Id());
      if (!unit) {
        data::DataContext::LogError(std::string(missingText) + std::to_string(pickup->Id()));
        continue;
      }
      if (pickup->Probability() == 0) continue;
      const int32_t r = unit->Rarity();
      // The rarity indexes both shares and taken, so it has to pass this check before either is
      // touched.
      if (!CheckRarity(r, "pickup unit", unit->Id())) continue;
      double v = ((pickup->Probability() / 1000.0) * shares[r]) / 100.0;
      rows.push_back(std::make_shared<ProbabilityDisplay>(*unit, v));
      taken[r] += v;
    }
  }
  for (size_t i = 0; i < shares.size(); ++i) shares[i] = shares[i] - taken[i];
  return rows;
}

// Splits what each band has left among its units by weight, one group per record, walking the
// records from last to first.
template <class Unit, class Find>
std::vector<ProbabilityDisplayList> UnitGroups(const Records& records, const RarityShares& shares, Find find,
                                               std::string_view mismatchText, std::string_view missingText) {
  std::vector<ProbabilityDisplayList> groups;
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const auto& record = *it;
    if (!record) continue;
    const auto& list = record->List();
    const auto& weights = record->ListWeight();
    if (!CheckRarity(record->Rarity(), "record", record->Rarity())) continue;
    int64_t w = 0;
    // A 64-bit sum keeps large int32 weights from overflowing.
    for (int32_t weight : weights) w += weight;
    if (list.size() != weights.size()) data::DataContext::LogError(mismatchText);
    if (w == 0) {
      // No unit can have a share: the group would be all zeros.
      data::DataContext::LogError("odds: list_weight of a rarity " + std::to_string(record->Rarity()) + " record sums to 0");
      continue;
    }
    const size_t n = std::min(list.size(), weights.size());
    ProbabilityDisplayList group;
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<Unit> unit = find(list[i]);
      if (!unit) {
        // The weight of a missing unit stays in w, so the other units keep their shares instead of
        // growing.
        data::DataContext::LogError(std::string(missingText) + std::to_string(list[i]));
        continue;
      }
      // With weights 1 and 3 and a band of 0.2, the units get 0.05 and 0.15.
      double v = (weights[i] / static_cast<double>(w)) * shares[record->Rarity()];
      if (v > 0.000001) group.push_back(std::make_shared<ProbabilityDisplay>(*unit, v));
    }
    if (!group.empty()) groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace kavro::api::types::master::odds
