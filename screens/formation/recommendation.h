// The recommended formation's pairing: the player's admirals and battlearks ordered by one
// statistic, one admiral per armament identity, each admiral given the first free battleark it
// can steer within the cost limit; then the pairs fill a deck's open positions, one admiral per
// master group.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/user/unit.h"
#include "engine/task/when_all.h"
#include "kavro/types/user.msg_fwd.h"

namespace kavro::scenes::formation::formation::recommend {

using AdmiralPtr = std::shared_ptr<api::types::user::Admiral>;
using BattlearkPtr = std::shared_ptr<api::types::user::Battleark>;
using UnitPtr = std::shared_ptr<api::types::user::Unit>;

// The master admiral's armament admiral when it has one, else the record's master admiral.
int32_t ArmamentId(const api::types::user::Admiral& admiral);

// The records whose master row is no experience item, in list order.
std::vector<AdmiralPtr> AdmiralPool(const std::vector<AdmiralPtr>& held);
std::vector<BattlearkPtr> BattlearkPool(const std::vector<BattlearkPtr>& held);

// A kept deck: drops from the pools the armament identities and battlearks of the units that
// exist (by position); returns the support position, the last position without one (0 when
// every unit exists).
int KeepUnits(const std::array<UnitPtr, 6>& unitsByPosition, std::vector<AdmiralPtr>& admirals,
              std::vector<BattlearkPtr>& battlearks);

// Orders both pools by the criterion (0 combat power, 1 hit points, 2 to 4 the short, middle
// and long attack, 5 Rep), highest first and stable, then keeps the first admiral of each
// armament identity; another criterion empties both.
void Order(int64_t criterion, std::vector<AdmiralPtr>& admirals, std::vector<BattlearkPtr>& battlearks);

// The pairs in the order chosen. Every pair spends budget: deckCost plus the pairs so far plus
// the new pair stays within `limit`.
std::vector<UnitPtr> ChoosePairs(const std::vector<AdmiralPtr>& admirals, const std::vector<BattlearkPtr>& battlearks,
                                 int32_t deckCost, int32_t limit, const std::shared_ptr<api::types::user::Deck>& deck);

// Fills `deck` (its support slot set already): each position but the support one keeps its
// complete unit or takes the first unplaced pair whose admiral's group the deck does not hold
// yet (the support slot and the positions before only).
void Fill(api::types::user::Deck& deck, const std::array<UnitPtr, 6>& unitsByPosition, const std::array<int, 6>& slotOf,
          int supportPosition, const std::vector<UnitPtr>& chosen);

}  // namespace kavro::scenes::formation::formation::recommend
