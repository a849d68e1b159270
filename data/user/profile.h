// Members of the player's profile that return master rows or colours (the user message layer
// knows neither).
#pragma once

#include <memory>

#include "data/master/admiral_colors.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "data/user/unit.h"

namespace kavro::api::types::user {

// Profile.SpecialFavoriteAdmiral: the master admiral whose id is the special favourite's, or
// null.
std::shared_ptr<master::Admiral> SpecialFavoriteAdmiralOf(const Profile& profile);
// Profile.FavoriteAdmiralDisplay: null without the held store or its account record; else the
// special favourite when set; else the master row of the owned favourite; else null.
std::shared_ptr<master::Admiral> FavoriteAdmiralDisplayOf(const Profile& profile);

// Profile.SupportUnit: a new unit of the held records admiral_id and battleark_id with a new
// empty deck: the unit this player lends.
std::shared_ptr<Unit> SupportUnitOf(const Profile& profile);

// The limit colours: red at the limit, else white.
data::Color32 AdmiralUpperLimitTextColor(const Profile& profile);
data::Color32 BattlearkUpperLimitTextColor(const Profile& profile);
data::Color32 GachaAdmiralUpperLimitTextColor(const Profile& profile);
data::Color32 GachaBattlearkUpperLimitTextColor(const Profile& profile);

}  // namespace kavro::api::types::user
