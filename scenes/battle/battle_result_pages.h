// The win's result pages, computed from the player's records before the battle-end request and
// the store after its answer was merged.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "kavro/types/master.msg_fwd.h"
#include "kavro/types/rpc.msg_fwd.h"
#include "kavro/types/user.msg_fwd.h"
#include "scenes/battle/hud/result/battle_result_data.h"

namespace kavro::scenes::battle {

// What was kept before the request: the profile's values and copies of the sortied deck's
// admiral and battleark records (ids above 0, in slot order). No deck leaves the lists unset.
struct BattleResultBefore {
  int32_t Level = 0;
  int32_t ExperimentPoint = 0;
  int32_t Cost = 0;
  int32_t MaxStamina = 0;
  std::optional<std::vector<std::shared_ptr<api::types::user::Admiral>>> Admirals;
  std::optional<std::vector<std::shared_ptr<api::types::user::Battleark>>> Battlearks;

  static BattleResultBefore Take(const api::types::user::All& user, int32_t deckNo);
};

namespace BattleResultPages {

// The held records of a deck's slots with ids above 0, in slot order (ids without a record are
// dropped); none without the deck.
std::optional<std::vector<std::shared_ptr<api::types::user::Admiral>>> DeckAdmirals(
    const api::types::user::All& user, int32_t deckNo);
std::optional<std::vector<std::shared_ptr<api::types::user::Battleark>>> DeckBattlearks(
    const api::types::user::All& user, int32_t deckNo);

// The player's gauge and level-up page; logs the level-up.
std::shared_ptr<ui::battleresult::MasterBattleResult> Master(const BattleResultBefore& before,
                                                             const api::types::RpcResult& answer,
                                                             const api::types::master::Stage& stage);
// The admirals' gauges and level-up pages in deck order; logs their rises. None when a deck's
// lists cannot be built before or after the request.
std::shared_ptr<ui::battleresult::AdmiralsBattleResult> Admirals(const BattleResultBefore& before,
                                                                 const api::types::RpcResult& answer,
                                                                 const api::types::master::Stage& stage,
                                                                 int32_t deckNo);

}  // namespace BattleResultPages

}  // namespace kavro::scenes::battle
