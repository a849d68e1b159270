// The master row of a known admiral (the user message layer does not know the master classes).
#pragma once

#include <memory>

#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"

namespace kavro::api::types::user {

// UnlockAdmiral.Admiral: the first master admiral whose id is the entry's, searched from the
// front of the table on every read; null when none.
std::shared_ptr<master::Admiral> AdmiralOf(const UnlockAdmiral& entry);

}  // namespace kavro::api::types::user
