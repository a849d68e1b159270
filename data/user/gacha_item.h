// Members of a drawn or built unit that return master rows or colours (the user message layer
// knows neither). Colours are RGBA bytes; the game layer divides each by 255.
#pragma once

#include <memory>

#include "data/master/admiral_colors.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// GachaItem.Admiral (Battleark): for an admiral (battleark) result, the master row keyed by
// AdmiralId (BattlearkId); else null.
std::shared_ptr<master::Admiral> AdmiralOf(const GachaItem& item);
std::shared_ptr<master::Battleark> BattlearkOf(const GachaItem& item);
// GachaItem.ResultItem: the admiral row when found, else the battleark row (or null).
std::shared_ptr<messages::Message> ResultItemOf(const GachaItem& item);
// GachaItem.GetRarityColor: white for 4, yellow (253, 255, 54) for 5 and 6,
// light blue (105, 204, 255) for any other rarity.
data::Color32 GetRarityColor(int32_t rarity);
// GachaItem.GachaRarityColor: the colour of the item's rarity.
inline data::Color32 GachaRarityColorOf(const GachaItem& item) { return GetRarityColor(item.Rarity()); }

}  // namespace kavro::api::types::user
