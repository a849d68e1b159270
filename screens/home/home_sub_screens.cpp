/*
 * Gathers the registration of the screens reached from Home into one call, which the test fixture
 * makes in SetUp before any of them is opened.
 */
#include "screens/home/home_sub_screens.h"

#include "screens/home/admiral_room/admiral_room_scene.h"
#include "screens/home/admiral_room/admiral_voice_scene.h"
#include "screens/home/admiral_room/profile_scene.h"
#include "screens/home/admiral_room/support_unit_scene.h"
#include "screens/home/friends/friend_scene.h"
#include "screens/home/lounge/lounge_layouts.h"
#include "screens/home/missions/mission_scene.h"
#include "screens/home/present_box/present_box_scene.h"

namespace kavro::scenes::home {

// A screen that joins this group needs its own line here; nothing in this function finds screens
// by itself.
void RegisterHomeSubScreens() {
  present_box::RegisterPresentBoxScene();
  mission::RegisterMissionScene();
  friends::RegisterFriendScene();
  admiral_room::support_unit::RegisterSupportUnitScene();
  admiral_lounge::RegisterLoungeScenes();
  admiral_room::admiral_voice::RegisterAdmiralVoiceScene();
  admiral_room::admiral_room::RegisterAdmiralRoomScene();
  admiral_room::profile::RegisterProfileScene();
}

}  // namespace kavro::scenes::home
