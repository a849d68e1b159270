// What the formation, unit box and unit detail screens show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

const std::vector<std::string> kUnitScreens = {"AdmiralBox", "BattlearkBox", "FormationSupport"};

void BuildUnitsRoad() {
  ReachHome();
  for (const std::string& screen : kUnitScreens) OpenFromHome(screen);
  auto sortie = Road::AddLeg("reach Formation");
  road::ToHome(sortie);
  road::ToStageStart(sortie);
  sortie.Tap("Home/Home/Dialogs/StageStartDialog/Button1");
  road::PickFirstSupport(sortie);
  Capture(sortie, "Formation", "Formation");
  for (const auto& pair : {std::pair<std::string, std::string>{"AdmiralBox", "AdmiralDetail"}, {"BattlearkBox", "BattlearkDetail"}}) {
    const std::string box = pair.first;
    const std::string detail = pair.second;
    auto leg = Road::AddLeg("reach " + detail);
    road::FromHome(leg, box);
    leg.TapNode("the first card", [box] { return road::FirstBoxCard(box); }).Screen(detail);
    Capture(leg, detail, detail);
  }
}

TEST_F(ScreenContentTest, FormationUnitBoxesAndDetails) {
  std::vector<std::string> names = kUnitScreens;
  for (const char* name : {"Formation", "AdmiralDetail", "BattlearkDetail"}) names.push_back(name);
  PlayAndCheck(BuildUnitsRoad, names);
}

}  // namespace
}  // namespace kavro::app::content
