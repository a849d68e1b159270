// The master rows a Reward names (Reward.Item, Reward.Admiral, Reward.Battleark). The reward
// message lives below the master schema, so these lookups are free functions here.
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"

namespace kavro::api::types {

// For type ITEM, the first master item with the id, kept in the reward once found; else null.
std::shared_ptr<const master::Item> RewardItem(const Reward& reward);
// For type ADMIRAL (BATTLEARK), the first master admiral (battleark) with the id; else null.
// Looked up on every call.
std::shared_ptr<master::Admiral> RewardAdmiral(const Reward& reward);
std::shared_ptr<master::Battleark> RewardBattleark(const Reward& reward);

}  // namespace kavro::api::types
