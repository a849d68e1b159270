// What the shipyard's screens show, against their golden files: the hub, a build from the
// centred recipe through its docks (free, building, done) and its effect, blueprint mode with no
// blueprint, its list and one chosen, power-up with no base, a base and a material and its effect,
// evolution with no base and with one chosen in the box, and dismantling with a selection and a
// lock.
#include "app/screen_content_test_support.h"
#include "binding/selector.h"
#include "binding/sortable_repeater.h"
#include "screens/formation/box_scenes.h"
#include "screens/shipyard/build_up_effect_scene.h"
#include "screens/shipyard/dismantle_scene.h"
#include "screens/shipyard/progress_scene.h"
#include "screens/shipyard/ship_building_effect_scene.h"
#include "screens/shipyard/ship_building_scene.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::app::content {
namespace {

using scenes::formation::box::UnitBoxScene;
using scenes::shipyard::buildupeffect::BuildUpEffectScene;
using scenes::shipyard::dismantle::DismantleScene;
using scenes::shipyard::progress::ProgressScene;
using scenes::shipyard::shipbuilding::ShipBuildingScene;
using scenes::shipyard::shipbuildingeffect::ShipBuildingEffectScene;

const std::vector<std::string> kCaptures = {
    "Shipyard",          "ShipBuilding",      "ProgressFree",     "ProgressBuilding", "ProgressTickets",
    "ProgressDone",      "ShipBuildingEffect", "ShipBuildingDesign", "ShipBuildingDesignList",
    "ShipBuildingDesignChosen", "BuildUp", "BuildUpBase",      "BuildUpMaterials", "BuildUpEffect",
    "ShipEvolution",     "ShipEvolutionBase", "Dismantle",       "DismantleSelected", "DismantleLocked"};

// The remaining build time and the share done move with the clock while a dock builds.
const std::vector<kavro::testing::GoldenMask> kClock = {
    {std::regex(R"re((Progress/[^\n]*: text )"(?!00:00:00)\d+:\d\d:\d\d")re"), R"($1"<time>")"},
    // A build just started reads below zero while the server clock lies before its start.
    {std::regex(R"(text "(?!100\.00%)-?\d+\.\d\d%")"), R"(text "<percent>")"},
    {std::regex(R"(fill 0\.\d+)"), "fill <share>"},
    // The advisor picks its lines at random, and each line has its face.
    {std::regex("(MessageWindow/Text: text )\"[^\n]*\""), "$1<a line>"},
    {std::regex("moniH\\d\\dZa"), "moniH<the line's face>Za"}};


ProgressScene* Progress() { return road::ScreenOf<ProgressScene>(ProgressScene::kSceneName); }

// The design page of the ship building screen, or null.
scenes::shipyard::shipbuilding::BuildDesign* DesignPage() {
  auto* screen = road::ScreenOf<ShipBuildingScene>(ShipBuildingScene::kSceneName);
  return screen ? screen->Design.Get() : nullptr;
}

// The blueprint rows the design page shows, in order.
engine::Node* BlueprintRow(size_t index) {
  auto* design = DesignPage();
  if (!design || !design->Contents || !design->Contents->ActiveInHierarchy()) return nullptr;
  auto rows = design->Contents->GetComponentsInChildren<core::selector::SelectItem>(false);
  return index < rows.size() ? rows[index]->GetNode() : nullptr;
}

// The first card of a list that takes a tap, in the order shown (the card of `id` when given).
engine::Node* FirstSelectable(core::repeater::SortableScrollRepeater* list, int64_t id = 0) {
  if (!list) return nullptr;
  engine::Node* first = nullptr;
  int index = 1 << 30;
  for (auto* item : list->ShownItems()) {
    auto* card = item->GetNode()->GetComponent<core::selector::SelectItem>();
    if (!card || !card->IsSelectable || !item->GetNode()->ActiveInHierarchy() || item->Index >= index) continue;
    if (id != 0 && card->GetId() != id) continue;
    first = item->GetNode();
    index = item->Index;
  }
  return first;
}

engine::Node* BoxCard(int64_t id) {
  auto* box = road::ScreenOf<UnitBoxScene>("BattlearkBox");
  return box ? FirstSelectable(box->SortableRepeater.Get(), id) : nullptr;
}

engine::Node* DismantleCard(int64_t id = 0) {
  auto* screen = road::ScreenOf<DismantleScene>(DismantleScene::kSceneName);
  return screen ? FirstSelectable(screen->SortableRepeater.Get(), id) : nullptr;
}

// In the battleark box: the first card that can be chosen, then, for a choice of several, the
// box's confirm button (a single choice answers at the tap).
void ChooseInBox(Road::Leg& leg, const std::string& back, int64_t id = 0) {
  const std::string confirm = "BattlearkBox/BattlearkBox/Confirm";
  leg.Screen("BattlearkBox")
      .TapNode("the first card that can be chosen", [id] { return BoxCard(id); })
      .Until("the box answered or its confirm shown",
             [confirm] { return Road::Find(confirm) != nullptr || !road::ScreenOf<UnitBoxScene>("BattlearkBox"); })
      .Do("confirm the choice",
          [confirm] {
            if (engine::Node* button = Road::Find(confirm)) Road::TapCentre(button);
          })
      .Screen(back);
}

void BuildShipyardRoad() {
  ReachHome();
  const std::string hub = "Shipyard";
  const std::string tabs = hub + "/" + hub + "/Tabs/";
  const std::string progress = "Progress/Progress/";
  auto leg = Road::AddLeg("shipyard content");
  road::FromHome(leg, hub);
  // The advisor's first line comes by itself a moment after the hub opens.
  Capture(leg, "Shipyard", hub, {"MessageWindow/Text"});

  // The docks before any build, then the build from the centred recipe.
  leg.Tap(tabs + "PlanShipTab/Progress").Screen("Progress");
  Capture(leg, "ProgressFree", "Progress");
  road::OpenedAndBack(leg, "Progress", hub);
  leg.Tap(tabs + "PlanShipTab/ShipBuilding").Screen("ShipBuilding");
  // The carousel is the recipes' drag surface: it shows only its pages.
  Capture(leg, "ShipBuilding", "ShipBuilding", {"Carousel"});
  leg.Tap("ShipBuilding/ShipBuilding/Buttons/BuildStartButton")
      .Until("the start dialog open", road::DialogReady<ShipBuildingScene>(&ShipBuildingScene::SimpleDialog))
      .Answer("造船管理へ")
      .Tap("ShipBuilding/ShipBuilding/Dialogs/SimpleDialog/Window/Start")
      .Screen("Progress");
  Capture(leg, "ProgressBuilding", "Progress");
  leg.Tap(progress + "Docks/DockB/FastBuild")
      .Until("the ticket count open", road::DialogReady<ProgressScene>(&ProgressScene::DockFast))
      .Tap(progress + "Dialogs/DockFast/Window/Plus")
      .Until("two tickets chosen", [] { return Progress() && Progress()->FastTicketCount == 2; });
  Capture(leg, "ProgressTickets", "Progress");
  leg.Tap(progress + "Dialogs/DockFast/Window/Ok")
      .Until("the fast build asked", road::DialogReady<ProgressScene>(&ProgressScene::FastBuilding))
      .Answer("閉じる")
      .Tap(progress + "Dialogs/FastBuilding/Window/Ok")
      .Until("the build done and its message closed",
             [] { return Progress() && Progress()->IsDockBBuildComplete && road::NoDialogShown(); });
  Capture(leg, "ProgressDone", "Progress");
  leg.Tap(progress + "Docks/DockB/Receive").Screen("ShipBuildingEffect").Until("the effect's detail page", [] {
    auto* effect = road::ScreenOf<ShipBuildingEffectScene>(ShipBuildingEffectScene::kSceneName);
    return effect && effect->ItemDetail && effect->ItemDetail->ActiveInHierarchy();
  });
  Capture(leg, "ShipBuildingEffect", "ShipBuildingEffect");
  leg.Screen("BattlearkDetail");
  road::OpenedAndBack(leg, "BattlearkDetail", "Progress");
  road::OpenedAndBack(leg, "Progress", "ShipBuilding");
  road::OpenedAndBack(leg, "ShipBuilding", hub);

  // Blueprint mode: nothing chosen, the list of the held blueprints, then the second one chosen
  // and built in dock C.
  leg.Tap(tabs + "PlanShipTab/DesignBuilding").Screen("ShipBuilding");
  Capture(leg, "ShipBuildingDesign", "ShipBuilding", {"Carousel"});
  leg.TapNode("the design page's select button",
              [] {
                auto* design = DesignPage();
                return design && design->SelectButton->ActiveInHierarchy() ? design->SelectButton.Get() : nullptr;
              })
      .Until("the list's two rows", [] { return BlueprintRow(1) != nullptr; });
  Capture(leg, "ShipBuildingDesignList", "ShipBuilding", {"Carousel"});
  leg.TapNode("the second blueprint", [] { return BlueprintRow(1); })
      .Until("the chosen blueprint shown", [] {
        auto* design = DesignPage();
        return design && design->Selected->ActiveInHierarchy();
      });
  Capture(leg, "ShipBuildingDesignChosen", "ShipBuilding", {"Carousel"});
  leg.Tap("ShipBuilding/ShipBuilding/Buttons/BuildStartButton")
      .Until("the start dialog open", road::DialogReady<ShipBuildingScene>(&ShipBuildingScene::SimpleDialog))
      .Answer("閉じる")
      .Tap("ShipBuilding/ShipBuilding/Dialogs/SimpleDialog/Window/Start")
      .Until("the build started and its message closed", [] {
        auto* screen = road::ScreenOf<ShipBuildingScene>(ShipBuildingScene::kSceneName);
        return screen && !screen->SimpleDialog->IsOpen() && road::NoDialogShown();
      });
  road::OpenedAndBack(leg, "ShipBuilding", hub);

  // Dismantling: the cards, the one just built (24) chosen, then a fleet's battleark locked in
  // lock mode.
  leg.Tap(tabs + "DismantleTab/Dismantle").Screen("Dismantle");
  Capture(leg, "Dismantle", "Dismantle");
  leg.TapNode("the card of battleark 24", [] { return DismantleCard(24); });
  Capture(leg, "DismantleSelected", "Dismantle");
  leg.Tap("Dismantle/Dismantle/ModeSelect/Lock").TapNode("the card of battleark 22", [] { return DismantleCard(22); });
  Capture(leg, "DismantleLocked", "Dismantle");
  road::OpenedAndBack(leg, "Dismantle", hub);

  // Power-up: no base, a base, a material (the battleark just built), and its effect.
  leg.Tap(tabs + "BuildUpTab/BuildUp").Screen("BuildUp");
  Capture(leg, "BuildUp", "BuildUp");
  // The base is the fleet's first battleark; it is fed the one just built (24; 20 is kept for
  // evolution).
  leg.Tap("BuildUp/BuildUp/Buttons/BaseSelectButton");
  ChooseInBox(leg, "BuildUp", 21);
  Capture(leg, "BuildUpBase", "BuildUp");
  leg.Tap("BuildUp/BuildUp/Buttons/MaterialSelectButton");
  ChooseInBox(leg, "BuildUp", 24);
  Capture(leg, "BuildUpMaterials", "BuildUp");
  leg.Tap("BuildUp/BuildUp/Buttons/BuildUpStartButton").Screen("BuildUpEffect").Until("the result revealed", [] {
    auto* effect = road::ScreenOf<BuildUpEffectScene>(BuildUpEffectScene::kSceneName);
    return effect && effect->NewBattleark && effect->CurrentBattleark() == effect->NewBattleark;
  });
  Capture(leg, "BuildUpEffect", "BuildUpEffect");
  leg.Screen("BuildUp");
  road::OpenedAndBack(leg, "BuildUp", hub);

  // Evolution: no base; then battleark 20, at its stage's cap, chosen in the box.
  leg.Tap(tabs + "BuildUpTab/ShipEvolution").Screen("ShipEvolution");
  Capture(leg, "ShipEvolution", "ShipEvolution");
  leg.Tap("ShipEvolution/ShipEvolution/BaseSelectButton");
  ChooseInBox(leg, "ShipEvolution", 20);
  Capture(leg, "ShipEvolutionBase", "ShipEvolution");
  road::OpenedAndBack(leg, "ShipEvolution", hub);
  road::BackHome(leg);
}

TEST_F(ScreenContentTest, Shipyard) { PlayAndCheck(BuildShipyardRoad, kCaptures, kClock); }

}  // namespace
}  // namespace kavro::app::content
