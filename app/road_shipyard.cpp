// The shipyard leg: from Home the road opens the shipyard and ship building, builds a ship from
// the centred recipe, speeds its dock up with tickets on build progress, receives the ship and
// watches its effect to the new battleark's detail; then it opens build progress, power-up,
// evolution and dismantling from the hub's tabs, closes each with the header's back button, and
// goes back Home.
#include "app/road.h"
#include "app/road_screens.h"
#include "binding/data_binding.h"
#include "kavro/types/master.msg.h"
#include "kavro/types/user.msg.h"
#include "screens/formation/detail_scenes.h"
#include "screens/shipyard/dismantle_scene.h"
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/ship_building_effect_scene.h"
#include "screens/shipyard/ship_building_scene.h"
#include "screens/shipyard/shipyard_scene.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app {
namespace {

using scenes::shipyard::progress::ProgressScene;
using scenes::shipyard::shipbuilding::ShipBuildingScene;
using scenes::shipyard::shipbuildingeffect::ShipBuildingEffectScene;
using scenes::shipyard::shipyard::ShipyardScene;


// Looked up afresh at each call and null until the scene is loaded, so a step can poll it while
// the screen is still coming up.
ProgressScene* Progress() { return road::ScreenOf<ProgressScene>(ProgressScene::kSceneName); }

// "detail page shown" is fixed text, not something checked here. It holds because the leg prints
// this only after waiting for the effect's ItemDetail to be active.
std::string Effect() {
  auto* effect = road::ScreenOf<ShipBuildingEffectScene>(ShipBuildingEffectScene::kSceneName);
  auto item = effect ? effect->ResultItem : nullptr;
  return item ? "battleark " + std::to_string(item->BattlearkId()) + ", user battleark " +
                    std::to_string(item->UserBattlearkId()) + ", detail page shown"
              : std::string("(none)");
}

// The new ship as its detail screen holds it: id, master name and level, or "(none)" while the
// screen or its ship is absent.
std::string Built() {
  using scenes::formation::detail::BattlearkDetailScene;
  auto* d = road::ScreenOf<BattlearkDetailScene>(BattlearkDetailScene::kSceneName);
  auto b = d ? d->Shown() : nullptr;
  return b ? std::to_string(b->Id()) + " " + b->Master()->Name() + " LV." + std::to_string(b->Level()) : "(none)";
}

std::string FirstLine() {
  auto* hub = road::ScreenOf<ShipyardScene>(ShipyardScene::kSceneName);
  auto* window = hub ? hub->MessageWindow.Get() : nullptr;
  if (!window || window->Messages.empty()) return "(none)";
  // Only the part before the first line break is kept, so "a\nb" gives "a". Without a break, find
  // returns npos and substr keeps the whole text.
  std::string line = window->Messages.front().Text;
  return line.substr(0, line.find('\n'));
}

std::string Recipes() {
  auto* screen = road::ScreenOf<ShipBuildingScene>(ShipBuildingScene::kSceneName);
  return screen ? std::to_string(screen->Shipbuilding.size()) : "(none)";
}

// Reads the docks' bound values instead of the labels on screen. A value that is not a string
// prints as "-", so with only dock B holding "01:00" the result is "-, 01:00, -".
std::string DockTimes() {
  std::string out;
  for (const char* dock : {"DockATime", "DockBTime", "DockCTime"}) {
    auto v = core::binding::DataBinding::Get(dock);
    out += (out.empty() ? "" : ", ") + std::string(v.IsString() ? v.AsString() : "-");
  }
  return out;
}

// "0" means the screen is loaded with an empty list, while "(none)" means it is not loaded.
std::string Listed() {
  using scenes::shipyard::dismantle::DismantleScene;
  auto* screen = road::ScreenOf<DismantleScene>(DismantleScene::kSceneName);
  return screen ? std::to_string(screen->Battleark.size()) : "(none)";
}

}  // namespace

// The order of the steps matters: each tap needs the screen that the steps before it left open. An
// Answer stands before the tap that raises its message box, so the reply is in place when the box
// appears.
void AddShipyardLeg() {
  const std::string hub = ShipyardScene::kSceneName;
  // The scene's name appears twice because the path goes from the scene to a root node of the same
  // name.
  const std::string tabs = hub + "/" + hub + "/Tabs/";
  auto leg = Road::AddLeg("shipyard");
  road::FromHome(leg, hub);
  leg.Print("hub", FirstLine);
  leg.Tap(tabs + "PlanShipTab/ShipBuilding").Screen("ShipBuilding").Print("recipes", Recipes);
  // The build: started from the centred recipe, its answer's way to build progress taken.
  leg.Tap("ShipBuilding/ShipBuilding/Buttons/BuildStartButton")
      .Until("the start dialog open", road::DialogReady<ShipBuildingScene>(&ShipBuildingScene::SimpleDialog))
      .Answer("造船管理へ")
      .Tap("ShipBuilding/ShipBuilding/Dialogs/SimpleDialog/Window/Start")
      .Screen("Progress")
      .Print("building", DockTimes);
  // Dock B sped up by two tickets, and the finished ship received.
  const std::string progress = "Progress/Progress/";
  // One tap on Plus is expected to bring the count to 2, so the dialog has to open at 1. Receive
  // is tapped only when dock B is complete and no dialog box is left, as the closing message could
  // otherwise still be in front of it.
  leg.Tap(progress + "Docks/DockB/FastBuild")
      .Until("the ticket count open", road::DialogReady<ProgressScene>(&ProgressScene::DockFast))
      .Tap(progress + "Dialogs/DockFast/Window/Plus")
      .Until("two tickets chosen", [] { return Progress() && Progress()->FastTicketCount == 2; })
      .Tap(progress + "Dialogs/DockFast/Window/Ok")
      .Until("the fast build asked", road::DialogReady<ProgressScene>(&ProgressScene::FastBuilding))
      .Answer("閉じる")
      .Tap(progress + "Dialogs/FastBuilding/Window/Ok")
      .Until("the build done and its message closed",
             [] { return Progress() && Progress()->IsDockBBuildComplete && road::NoDialogShown(); })
      .Print("built", DockTimes)
      .Tap(progress + "Docks/DockB/Receive")
      .Screen("ShipBuildingEffect")
      .Until("the effect's detail page", [] {
        // The scene can be loaded before its detail page appears, so the page's node is checked
        // too. Effect is printed after this wait and before the skip button leaves the scene.
        auto* effect = road::ScreenOf<ShipBuildingEffectScene>(ShipBuildingEffectScene::kSceneName);
        return effect && effect->ItemDetail && effect->ItemDetail->ActiveInHierarchy();
      })
      .Print("effect", Effect)
      .Tap("ShipBuildingEffect/ShipBuildingEffect/SkipButton")
      .Screen("BattlearkDetail")
      .Print("received", Built);
  // The three returns undo the way in, in reverse: detail to build progress, to ship building, to
  // the hub.
  road::OpenedAndBack(leg, "BattlearkDetail", "Progress");
  road::OpenedAndBack(leg, "Progress", "ShipBuilding");
  road::OpenedAndBack(leg, "ShipBuilding", hub);
  // This time build progress is opened straight from the hub, so its back button leads there and
  // not to ship building.
  leg.Tap(tabs + "PlanShipTab/Progress").Screen("Progress").Print("docks", DockTimes);
  road::OpenedAndBack(leg, "Progress", hub);
  // No Screen step is needed after this tap, because OpenedAndBack begins by waiting for the
  // screen.
  leg.Tap(tabs + "BuildUpTab/BuildUp");
  road::OpenedAndBack(leg, "BuildUp", hub);
  leg.Tap(tabs + "BuildUpTab/ShipEvolution");
  road::OpenedAndBack(leg, "ShipEvolution", hub);
  // The screen is awaited before printing, since Listed would give "(none)" until it has loaded.
  leg.Tap(tabs + "DismantleTab/Dismantle").Screen("Dismantle").Print("battlearks", Listed);
  road::OpenedAndBack(leg, "Dismantle", hub);
  road::BackHome(leg);
}

}  // namespace kavro::app
