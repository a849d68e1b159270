// The training room's screens through the navigator against a devserver: the screen fixture
// with the training room's master rows and scenes, stand-ins for the unit boxes and detail they
// open, and the training room's first-visit keys.
#pragma once

#include <string>
#include <vector>

#include "screens/training/training_layouts.h"
#include "shell/screen_test_support.h"

namespace kavro::scenes::training::testing {

// The screen fixture's record helpers, under the family's name too.
using scenes::testing::Admirals;
using scenes::testing::Item;
using scenes::testing::Shown;
using scenes::testing::Stock;
using scenes::testing::Unit;

class TrainingRoomTest : public scenes::testing::ScreenTest {
 public:
  kavro::testing::DevServerProcess::Options ServerOptions() override {
    kavro::testing::DevServerProcess::Options o;
    o.masterExtraNames = {"training_master"};
    return o;
  }
  void SetUp() override {
    ScreenTest::SetUp();
    RegisterTrainingScenes();
  }
  std::vector<std::string> StandIns() const override {
    std::vector<std::string> names = ScreenTest::StandIns();
    names.insert(names.end(), {"AdmiralBox", "AdmiralDetail"});
    return names;
  }
  // Every first-visit key of the training room at 1, the main tutorial done.
  static nlohmann::json Visited() {
    return ScreenTest::Visited({"TrainingRoomTop", "PowerUp", "Evolution", "Awaken", "SkillPowerUp", "Armament",
                                "BadgePowerUp"});
  }
};

}  // namespace kavro::scenes::training::testing
