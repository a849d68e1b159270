#include "screens/home/admiral_room/admiral_room_scene.h"

#include "shell/support_page.h"

namespace kavro::scenes::admiralroom {

void AdmiralRoomScene::OpenSupportWebPage() { SupportPage::Open(); }

}  // namespace kavro::scenes::admiralroom
