/*
 * Fetches the profile anew from the data manager on each call, so callers must expect null while
 * there is no user.
 */
#include "screens/home/admiral_room/admiral_room_common.h"

#include "api/data_manager.h"
#include "engine/ui/controls.h"
#include "kavro/types/user.msg.h"
#include "shell/layout_nodes.h"

namespace kavro::scenes::admiral_room {

std::shared_ptr<api::types::user::Profile> OwnProfile() {
  auto user = api::DataManager::User();
  return user ? user->Profile() : nullptr;
}

}  // namespace kavro::scenes::admiral_room
