// What the gacha, shop, home sub-screens and admiral room show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

const std::vector<std::string> kShopScreens = {"Gacha",      "Shop",    "PresentBox", "Mission",  "Friend",
                                           "SupportUnit", "Profile", "AdmiralRoom", "AdmiralVoice", "KavroRoom",
                                           "AdmiralLounge"};

void BuildShopRoad() {
  ReachHome();
  for (const std::string& screen : kShopScreens) OpenFromHome(screen);
  auto draw = Road::AddLeg("reach GachaResult");
  road::FromHome(draw, "Gacha");
  road::DrawOnce(draw);
  Capture(draw, "GachaResult", "GachaResult");
}

TEST_F(ScreenContentTest, GachaShopAndHomeSubScreens) {
  std::vector<std::string> names = kShopScreens;
  names.push_back("GachaResult");
  // The advisors pick their lines at random, and how many picks come before a screen depends on
  // the run's timing.
  PlayAndCheck(BuildShopRoad, names,
               {{std::regex("(MessageWindow/Text: text )\"[^\n]*\""), "$1<a line>"},
                {std::regex("(Admiral: texture cai2B02Z\\+)cai2H[0-9]+Za"), "$1<the line's face>"}});
}

}  // namespace
}  // namespace kavro::app::content
