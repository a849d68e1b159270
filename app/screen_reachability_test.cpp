// Every registered screen opened through the navigator on the running client against the
// devserver, from Home as a player past the tutorial, and audited once it has settled: each
// control on the screen, the first hit at its centre, with an action; no two rows on one spot.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/road.h"
#include "app/road_screens.h"
#include "app/road_test_support.h"
#include "engine/core/scene.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "testing/layout_audit_test_support.h"

namespace kavro::app {
namespace {

// Opened from Home with no data, as its home button or menu entry does.
const std::vector<std::string> kOpened = {
    "AdmiralBox", "BattlearkBox", "AdmiralRoom", "AdmiralVoice", "Profile",   "SupportUnit",   "Friend",
    "Mission",    "PresentBox",   "KavroRoom",   "AdmiralLounge", "Shop",    "Gacha",         "Shipyard",
    "ShipBuilding", "Progress",   "BuildUp",     "ShipEvolution", "Dismantle", "TrainingRoomTop", "PowerUp",
    "Evolution",  "Awaken",       "Skill",       "Armament",    "BadgePowerUp", "Dismiss",     "FormationSupport",
};

// Screens this table does not open, with why.
const std::map<std::string, std::string> kNotOpened = {
    {"Game", "the shell itself; audited with every screen above"},
    {"Title", "left by the login before the first screen; its own fixture audits it"},
    {"Home", "the screen each one is opened from; audited before each"},
    {"ADVScene", "needs a story stage; the road's story leg and the story tests show it"},
    {"Battle", "needs a sortie's deck and stage; the road's battle leg and the battle tests show it"},
    {"Formation", "needs the sortie's stage from FormationSupport"},
    {"AdmiralDetail", "needs the unit a box's card names"},
    {"BattlearkDetail", "needs the unit a box's card names"},
    {"PowerUpEffect", "follows a power-up request"},
    {"BuildUpEffect", "follows a build-up request"},
    {"ShipBuildingEffect", "follows a ship building request"},
    {"GachaEffect", "follows a draw"},
    {"GachaResult", "follows a draw's presentation"},
    {"SelfIntroduction", "follows a draw's new admiral"},
    {"TarotEffect", "follows a lounge visit"},
    {"FirstRewardEffect", "follows a first clear"},
};

// The debug tools' scenes (a build with them only); not screens a player reaches.
const std::vector<std::string> kDebugTools = {
    "BattleTest",      "BattleUnit",    "BattleUnitEffect",   "KavroDebug",  "GenerateAdmiralIcon",
    "GenerateBattlearkIcon", "GenerateAdmiralBlur", "GenerateBattlearkBlur", "MetaParamCopy", "MemoryTest",
    "UIEngineTest",    "TestData",      "ScrollRepeaterTest", "EventTest",   "ChangeAnimationClip",
    "MoveOnceTest",    "MoveTest",      "TimelineTest"};

std::map<std::string, std::vector<std::string>>& Faults() {
  static std::map<std::string, std::vector<std::string>> faults;
  return faults;
}

std::vector<std::string>& Registered() {
  static std::vector<std::string> names;
  return names;
}

void Audit(const std::string& screen) { Faults()[screen] = kavro::testing::NewLayoutFaults(); }

void BuildReachabilityRoad() {
  AddTitleLeg();
  auto home = Road::AddLeg("reach Home");
  road::ToHome(home);
  // The notice window covers the screen while open: closed first, as a player closes it.
  const std::string information = "Game/GameScene/InformationLayer/LoginInformation/Contents";
  home.Until("the login information", [information] { return Road::Find(information) != nullptr; })
      .Tap(information + "/CloseButton")
      .Until("the login information closed", [information] { return Road::Find(information) == nullptr; })
      .Until("Home settled", [] { return !core::GameManager::IsLoading() && !core::GameManager::ActionLocked(); })
      .Do("audit Home", [] { Audit("Home"); })
      .Do("the registered screens", [] { Registered() = engine::SceneManager::BuildSceneNames(); });
  for (const std::string& screen : kOpened) {
    auto leg = Road::AddLeg("reach " + screen);
    road::ToHome(leg);
    leg.Do("open " + screen,
           [screen] { engine::Forget(core::GameManager::NextScene(screen, nullptr, core::GameManager::LoadingType::Fast)); })
        .Screen(screen)
        .Do("audit " + screen, [screen] { Audit(screen); });
  }
}

class ScreenReachabilityTest : public testing::RoadTest {
 protected:
  void TearDown() override {
    Road::SetBuilder({});
    RoadTest::TearDown();
  }
};

TEST_F(ScreenReachabilityTest, EveryRegisteredScreenOpensWithEachControlReachableAndWired) {
  Faults().clear();
  Registered().clear();
  Road::SetBuilder(BuildReachabilityRoad);
  ASSERT_EQ(Run(600), 0) << Road::Failure();

  for (const std::string& screen : kOpened) {
    SCOPED_TRACE(screen);
    auto it = Faults().find(screen);
    ASSERT_NE(it, Faults().end()) << "not reached";
    for (const std::string& fault : it->second) ADD_FAILURE() << fault;
  }
  for (const std::string& fault : Faults()["Home"]) ADD_FAILURE() << fault;
  // A screen registered later joins one of the two tables.
  std::set<std::string> listed(kOpened.begin(), kOpened.end());
  for (const auto& [name, why] : kNotOpened) listed.insert(name);
  for (const std::string& name : kDebugTools) listed.insert(name);
  EXPECT_FALSE(Registered().empty());
  for (const std::string& name : Registered()) EXPECT_TRUE(listed.contains(name)) << name << " is in neither table";
}

}  // namespace
}  // namespace kavro::app
