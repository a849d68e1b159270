// What the shell, the title and the home map show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

void BuildShellRoad() {
  ReachHome();
  auto home = Road::AddLeg("Home");
  road::ToHome(home);
  Capture(home, "Home", std::vector<std::string>{"Game", "Home"});
}

TEST_F(ScreenContentTest, ShellAndHome) { PlayAndCheck(BuildShellRoad, {"Home"}); }

}  // namespace
}  // namespace kavro::app::content
