// The shipyard leg: from Home the road opens the shipyard, opens ship building, build progress,
// power-up, evolution and dismantling from its tabs, closes each with the header's back button,
// and goes back Home.
#include "app/road.h"
#include "app/road_screens.h"
#include "binding/data_binding.h"
#include "screens/shipyard/dismantle_scene.h"
#include "screens/shipyard/ship_building_scene.h"
#include "screens/shipyard/shipyard_scene.h"

namespace kavro::app {
namespace {

using scenes::shipyard::shipyard::ShipyardScene;

std::string FirstLine() {
  auto* hub = road::ScreenOf<ShipyardScene>(ShipyardScene::kSceneName);
  auto* window = hub ? hub->MessageWindow.Get() : nullptr;
  if (!window || window->Messages.empty()) return "(none)";
  std::string line = window->Messages.front().Text;
  return line.substr(0, line.find('\n'));
}

std::string Recipes() {
  using scenes::shipyard::shipbuilding::ShipBuildingScene;
  auto* screen = road::ScreenOf<ShipBuildingScene>(ShipBuildingScene::kSceneName);
  return screen ? std::to_string(screen->Shipbuilding.size()) : "(none)";
}

std::string DockTimes() {
  std::string out;
  for (const char* dock : {"DockATime", "DockBTime", "DockCTime"}) {
    auto v = core::binding::DataBinding::Get(dock);
    out += (out.empty() ? "" : ", ") + std::string(v.IsString() ? v.AsString() : "-");
  }
  return out;
}

std::string Listed() {
  using scenes::shipyard::dismantle::DismantleScene;
  auto* screen = road::ScreenOf<DismantleScene>(DismantleScene::kSceneName);
  return screen ? std::to_string(screen->Battleark.size()) : "(none)";
}

}  // namespace

void AddShipyardLeg() {
  const std::string hub = ShipyardScene::kSceneName;
  const std::string tabs = hub + "/" + hub + "/Tabs/";
  auto leg = Road::AddLeg("shipyard");
  road::FromHome(leg, hub);
  leg.Print("hub", FirstLine);
  leg.Tap(tabs + "PlanShipTab/ShipBuilding").Screen("ShipBuilding").Print("recipes", Recipes);
  road::OpenedAndBack(leg, "ShipBuilding", hub);
  leg.Tap(tabs + "PlanShipTab/Progress").Screen("Progress").Print("docks", DockTimes);
  road::OpenedAndBack(leg, "Progress", hub);
  leg.Tap(tabs + "BuildUpTab/BuildUp");
  road::OpenedAndBack(leg, "BuildUp", hub);
  leg.Tap(tabs + "BuildUpTab/ShipEvolution");
  road::OpenedAndBack(leg, "ShipEvolution", hub);
  leg.Tap(tabs + "DismantleTab/Dismantle").Screen("Dismantle").Print("battlearks", Listed);
  road::OpenedAndBack(leg, "Dismantle", hub);
  road::BackHome(leg);
}

}  // namespace kavro::app
