// Battlearks 501 (rarity 2: caps 2 at stage 0 and 3 at its last stage 1; evolves for 3 of item
// 72; yields 20 of item 71, 5 of item 74 and one of item 75) and 502 (experience only) are added
// to the master data.
// The shipyard's screens through the navigator against a devserver: the screen fixture with
// the shipyard's scenes, stand-ins for the screens not built here, and player records of
// battlearks and docks in text form.
#pragma once

#include <string>
#include <vector>

#include "engine/core/while_alive.h"
#include "engine/ui/pointer_test_support.h"
#include "shell/layout_nodes.h"
#include "screens/shipyard/shipyard_layouts.h"
#include "ui/widgets/buttons.h"
#include "shell/screen_test_support.h"

namespace kavro::scenes::shipyard::testing {

inline std::string Battlearks(const std::string& rows) { return "battlearks {" + rows + "}"; }
inline std::string Ark(int64_t id, int master, int level, int stage = 0) {
  return " items { id: " + std::to_string(id) + " battleark_id: " + std::to_string(master) +
         " level: " + std::to_string(level) + " evolve_stage: " + std::to_string(stage) + " }";
}

class ShipyardScreenTest : public scenes::testing::ScreenTest {
 public:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    auto o = ScreenTest::ServerOptions();
    o.masterExtraNames.push_back("shipyard_master");
    return o;
  }
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterShipyardScenes();
  }
  // The shell's bar with its back button at its path, whose click a screen may replace: on a
  // canvas where the shell's bar stands when shown, its back button at the top left.
  void BuildShell(engine::Node* /*root*/) override {
    engine::Node* bar = layout::ScreenRoot("Menu");
    bar->GetComponent<engine::ui::Canvas>()->sortingOrder = 10;  // the shell's screen layer, above the screens
    game::Menu* menu = HeaderBar(bar);
    engine::Node* header = layout::Rect("Header", bar, {0, 490}, {1920, 100});
    engine::Node* buttons = layout::Rect("Buttons", header, {-900, 0}, {600, 100});
    menu->MenuBack = layout::GameButton("Back", buttons, {0, 0}, {100, 100}, menu, &game::Menu::BackScene)->GetNode();
    bar->SetActive(true);
  }
  // The shipyard's screens stand in until RegisterShipyardScenes builds them.
  std::vector<std::string> StandIns() const override {
    std::vector<std::string> names = ScreenTest::StandIns();
    names.insert(names.end(), {"ShipBuilding", "Progress", "BuildUp", "ShipEvolution", "Dismantle", "BattlearkBox",
                               "BattlearkDetail", "ShipBuildingEffect", "BuildUpEffect"});
    return names;
  }
  // A tap on the header's back button as the screen has left it.
  static void HeaderBack() {
    engine::ui::testing::Pointer([](double) { Frames(1); }).Tap("Menu/Header/Buttons/Back");
    Settle();
  }
  // Every first-visit key of the shipyard at 1, the main tutorial done.
  static nlohmann::json Seen() { return Visited({"Shipyard", "ShipBuilding", "ShipProgress", "BuildUp", "ShipEvolution"}); }
};

}  // namespace kavro::scenes::shipyard::testing
