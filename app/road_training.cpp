// The training leg: from Home the road opens the training room, opens each growth screen and
// the dismissal screen from its buttons, closes each with the header's back button, and goes
// back Home.
#include "app/road.h"
#include "app/road_screens.h"
#include "engine/core/scene.h"
#include "screens/training/training_room_top_scene.h"

namespace kavro::app {
namespace {

using scenes::trainingroom::top::TrainingRoomTopScene;

std::string FirstLine() {
  auto* hub = road::ScreenOf<TrainingRoomTopScene>(TrainingRoomTopScene::kSceneName);
  auto* window = hub ? hub->MessageWindow.Get() : nullptr;
  if (!window || window->Messages.empty()) return "(none)";
  std::string line = window->Messages.front().Text;
  return line.substr(0, line.find('\n'));
}

}  // namespace

void AddTrainingLeg() {
  const std::string hub = TrainingRoomTopScene::kSceneName;
  auto leg = Road::AddLeg("training");
  road::FromHome(leg, hub);
  leg.Print("hub", FirstLine);
  for (const char* screen : {"PowerUp", "Evolution", "Awaken", "Skill", "Armament", "BadgePowerUp", "Dismiss"}) {
    leg.Tap(hub + "/" + hub + "/Buttons/" + screen);
    road::OpenedAndBack(leg, screen, hub);
  }
  road::BackHome(leg);
}

}  // namespace kavro::app
