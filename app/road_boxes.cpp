// The unit boxes' leg: from Home the road opens each box to browse, taps its first card to
// open that unit's detail, and goes back through the box to Home, printing each list's count
// and each detail's unit.
#include <string>

#include "app/road.h"
#include "app/road_screens.h"
#include "kavro/types/master.msg.h"
#include "screens/formation/box_scenes.h"
#include "screens/formation/detail_scenes.h"

namespace kavro::app {
namespace {

using scenes::formation::box::AdmiralBoxScene;
using scenes::formation::box::BattlearkBoxScene;
using scenes::formation::box::UnitBoxScene;
using scenes::formation::detail::AdmiralDetailScene;
using scenes::formation::detail::BattlearkDetailScene;

// Either box comes back as its base UnitBoxScene, so the code below reads both kinds the same way;
// Box supplies just the type to look up and its scene name.
template <class Box>
UnitBoxScene* BoxOnRoad() {
  return road::ScreenOf<Box>(Box::kSceneName);
}


// An absent screen prints "(none)", which keeps it apart from a box that is shown but lists no
// units and prints 0.
template <class Box>
std::string Count() {
  UnitBoxScene* box = BoxOnRoad<Box>();
  return box ? std::to_string(box->ListedIds().size()) : std::string("(none)");
}

// Reads the unit from the open detail screen and not from the tapped card, so the line tells what
// the tap really opened, for example "12 Name LV.5". A missing screen and a screen without a unit
// both print "(none)".
std::string AdmiralShown() {
  auto* d = road::ScreenOf<AdmiralDetailScene>(AdmiralDetailScene::kSceneName);
  auto a = d ? d->Shown() : nullptr;
  return a ? std::to_string(a->Id()) + " " + a->Master()->Name() + " LV." + std::to_string(a->Level()) : "(none)";
}

std::string BattlearkShown() {
  auto* d = road::ScreenOf<BattlearkDetailScene>(BattlearkDetailScene::kSceneName);
  auto b = d ? d->Shown() : nullptr;
  return b ? std::to_string(b->Id()) + " " + b->Master()->Name() + " LV." + std::to_string(b->Level()) : "(none)";
}

// `shown` has to be the reader that belongs to `detail`: it looks up its own scene name, so the
// reader of the other kind would search for a screen this round does not open.
template <class Box>
void BrowseBox(Road::Leg& leg, const std::string& detail, std::string (*shown)()) {
  const std::string box = Box::kSceneName;
  road::ToHome(leg);
  // The button under MoveScene bears the scene's own name, so one string serves both as the end of
  // the tap path and as the screen to wait for.
  leg.Tap("Home/Home/MoveScene/" + box).Screen(box);
  leg.Print("count", Count<Box>)
      .TapNode("the first card", [box] { return road::FirstBoxCard(box); })
      .Screen(detail)
      .Print("detail", shown);
  road::OpenedAndBack(leg, detail, box);
  road::BackHome(leg);
}

}  // namespace

engine::Node* road::FirstBoxCard(const std::string& name) {
  UnitBoxScene* box = road::ScreenOf<UnitBoxScene>(name);
  if (!box || !box->SortableRepeater) return nullptr;
  // Searches for Index 0 instead of taking the first element, so the order of ShownItems does not
  // matter. A match whose node is inactive is passed over.
  for (auto* item : box->SortableRepeater->ShownItems())
    if (item->Index == 0 && item->GetNode()->ActiveInHierarchy()) return item->GetNode();
  return nullptr;
}

void AddBoxesLeg() {
  auto leg = Road::AddLeg("boxes");
  BrowseBox<AdmiralBoxScene>(leg, AdmiralDetailScene::kSceneName, AdmiralShown);
  BrowseBox<BattlearkBoxScene>(leg, BattlearkDetailScene::kSceneName, BattlearkShown);
}

}  // namespace kavro::app
