// The admiral room's leg: from Home the room, its options dialog opened and closed, the voice
// gallery and the support unit screen each opened from the room and closed by back.
#include <string>
#include <vector>

#include "app/road.h"
#include "app/road_screens.h"
#include "engine/platform/preference_store.h"
#include "screens/home/admiral_room/admiral_room_scene.h"
#include "screens/home/admiral_room/game_option.h"

namespace kavro::app {
namespace {

using scenes::admiral_room::admiral_room::AdmiralRoomScene;
using scenes::admiral_room::admiral_room::GameOption;

GameOption* Options() { return road::ScreenOf<GameOption>(AdmiralRoomScene::kSceneName); }

bool OptionsShown(bool open) {
  auto* options = Options();
  auto* dialog = options ? options->GameOptionDialog.Get() : nullptr;
  return dialog && dialog->IsOpen() == open && !dialog->IsPlayingAnimation;
}

}  // namespace

void AddAdmiralRoomLeg() {
  auto leg = Road::AddLeg("admiral-room");
  const std::string room = std::string(AdmiralRoomScene::kSceneName) + "/" + AdmiralRoomScene::kSceneName;
  road::FromHome(leg, AdmiralRoomScene::kSceneName);
  leg.Print("advisor", [] {
       auto* s = road::ScreenOf<AdmiralRoomScene>(AdmiralRoomScene::kSceneName);
       return s && s->MessageWindow ? std::to_string(s->MessageWindow->Messages.size()) + " lines" : std::string("(none)");
     })
      .Tap(room + "/Buttons/GameOption")
      .Until("the options open", [] { return OptionsShown(true); })
      .Print("options", [] {
        auto* o = Options();
        if (!o || !o->ApRecoverNotificationSelector || !o->ShipBuildingNotificationSelector) return std::string("(none)");
        auto shown = [](const std::vector<int64_t>& ids) { return ids.empty() ? std::string("-") : std::to_string(ids.front()); };
        return "stamina notice " + shown(o->ApRecoverNotificationSelector->SelectedIds) + ", dock notice " +
               shown(o->ShipBuildingNotificationSelector->SelectedIds);
      })
      // The stamina notice switched off and on again, the music set to the middle of its slider:
      // closing the options stores them.
      .Tap(room + "/Dialogs/GameOptionDialog/ApRecover/Off")
      .Tap(room + "/Dialogs/GameOptionDialog/ApRecover/On")
      .Tap(room + "/Dialogs/GameOptionDialog/Bgm")
      .Tap(room + "/Dialogs/GameOptionDialog/Close")
      .Until("the options closed", [] { return OptionsShown(false); });
  for (const char* address : {"AdmiralVoice", "SupportUnit"}) {
    leg.Tap(room + "/Buttons/" + address);
    road::OpenedAndBack(leg, address, AdmiralRoomScene::kSceneName);
  }
  road::BackHome(leg);
  leg.Print("stored settings", [] {
    using engine::platform::PreferenceStore;
    return "music level " + std::to_string(PreferenceStore::GetInt("BGMVolume", -1)) + ", stamina notice " +
           std::to_string(PreferenceStore::GetInt(GameOption::kApRecoverKey, -1));
  });
}

}  // namespace kavro::app
