/*
 * Passes the check boxes' notification on to the "Scene" binding key.
 */
#include "screens/home/friend_scene.h"

#include "binding/data_binding.h"

namespace kavro::scenes::home {

void FriendScene::FriendSceneNotify() { core::binding::DataBinding::Notify("Scene", false); }

}  // namespace kavro::scenes::home
