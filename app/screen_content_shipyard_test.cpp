// What the shipyard's screens show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

const std::vector<std::string> kShipyardScreens = {"Shipyard", "ShipBuilding", "Progress",
                                                   "BuildUp",  "ShipEvolution", "Dismantle"};

void BuildShipyardRoad() {
  ReachHome();
  for (const std::string& screen : kShipyardScreens) OpenFromHome(screen);
}

TEST_F(ScreenContentTest, Shipyard) { PlayAndCheck(BuildShipyardRoad, kShipyardScreens); }

}  // namespace
}  // namespace kavro::app::content
