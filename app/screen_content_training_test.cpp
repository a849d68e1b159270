// What the training room's screens show, against their golden files.
#include "app/screen_content_test_support.h"

namespace kavro::app::content {
namespace {

const std::vector<std::string> kTrainingScreens = {"TrainingRoomTop", "PowerUp", "Evolution", "Awaken",
                                                   "Skill",           "Armament", "BadgePowerUp", "Dismiss"};

void BuildTrainingRoad() {
  ReachHome();
  for (const std::string& screen : kTrainingScreens) OpenFromHome(screen);
}

TEST_F(ScreenContentTest, TrainingRoom) { PlayAndCheck(BuildTrainingRoad, kTrainingScreens); }

}  // namespace
}  // namespace kavro::app::content
