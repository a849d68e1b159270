// The admiral room, as far as other screens use it.
#pragma once

#include "framework/scene_behaviour.h"

namespace kavro::scenes::admiralroom {

class AdmiralRoomScene : public core::SceneBehaviour {
 public:
  // Opens the support web page with the player's and the device's data; works before login.
  static void OpenSupportWebPage();
};

}  // namespace kavro::scenes::admiralroom
