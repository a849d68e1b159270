// What the battle, its HUD and its result pages show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

void BuildBattleRoad() {
  AddTitleLeg();
  AddHomeLeg();
  AddFormationLeg();
  AddBattleLeg();
  auto result = Road::AddLeg("the result's first page");
  result.Screen("Battle");
  Capture(result, "BattleResult", "Battle");
}

TEST_F(ScreenContentTest, BattleHudAndResults) { PlayAndCheck(BuildBattleRoad, {"BattleResult"}); }

}  // namespace
}  // namespace kavro::app::content
