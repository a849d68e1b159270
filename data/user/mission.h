// The master row of a player's mission (the user message layer does not know the master
// classes).
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// MissionDetail.Master: the first master mission whose id is the mission's, or null.
std::shared_ptr<master::Mission> MasterOf(const MissionDetail& mission);

}  // namespace kavro::api::types::user
