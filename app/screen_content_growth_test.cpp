// What the training room and shipyard screens show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

const std::vector<std::string> kGrowthScreens = {"TrainingRoomTop", "PowerUp", "Evolution", "Awaken",   "Skill",
                                           "Armament",        "BadgePowerUp", "Dismiss", "Shipyard", "ShipBuilding",
                                           "Progress",        "BuildUp", "ShipEvolution", "Dismantle"};

void BuildGrowthRoad() {
  ReachHome();
  for (const std::string& screen : kGrowthScreens) OpenFromHome(screen);
}

TEST_F(ScreenContentTest, TrainingRoomAndShipyard) { PlayAndCheck(BuildGrowthRoad, kGrowthScreens); }

}  // namespace
}  // namespace kavro::app::content
