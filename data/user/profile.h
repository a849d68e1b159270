// Members of the player's profile that return master rows (the user message layer does not
// know the master classes).
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// Profile.SpecialFavoriteAdmiral: the master admiral whose id is the special favourite's, or
// null.
std::shared_ptr<master::Admiral> SpecialFavoriteAdmiralOf(const Profile& profile);

}  // namespace kavro::api::types::user
