// Every registered screen opened through the navigator on the running client against the
// devserver, from Home as a player past the tutorial (or on the way a player reaches it), and
// audited once it has settled: each control on the screen, the first hit at its centre, with an
// action; no two rows on one spot.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/road.h"
#include "app/road_screens.h"
#include "app/road_test_support.h"
#include "app/screen_content_test_support.h"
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

// Opened as a player reaches them: the formation from a stage's sortie through the support pick,
// a unit's detail from its box's first card, the draw's result from a draw.
const std::vector<std::string> kReached = {"Formation", "AdmiralDetail", "BattlearkDetail", "GachaResult"};

// Screens this table does not open, with why.
const std::map<std::string, std::string> kNotOpened = {
    {"Game", "the shell itself; audited with every screen above"},
    {"Title", "left by the login before the first screen; its own fixture audits it"},
    {"Home", "the screen each one is opened from; audited before each"},
    {"ADVScene", "needs a story stage; the road's story leg and the story tests show it"},
    {"Battle", "needs a sortie's deck and stage; the road's battle leg and the battle tests show it"},
    {"PowerUpEffect", "follows a power-up request"},
    {"BuildUpEffect", "follows a build-up request"},
    {"ShipBuildingEffect", "follows a ship building request"},
    {"GachaEffect", "follows a draw"},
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

void Audit(const std::string& screen) { Faults()[screen] = kavro::testing::LayoutFaults(); }

void BuildReachabilityRoad() {
  // The notice window covers the screen while open: closed first, as a player closes it.
  content::ReachHome();
  auto home = Road::AddLeg("audit Home");
  home.Do("audit Home", [] { Audit("Home"); })
      .Do("the registered screens", [] { Registered() = engine::SceneManager::BuildSceneNames(); });
  for (const std::string& screen : kOpened) {
    auto leg = Road::AddLeg("reach " + screen);
    road::ToHome(leg);
    leg.Do("open " + screen,
           [screen] { engine::Forget(core::GameManager::NextScene(screen, nullptr, core::GameManager::LoadingType::Fast)); })
        .Screen(screen)
        .Do("audit " + screen, [screen] { Audit(screen); });
  }
  auto sortie = Road::AddLeg("reach Formation");
  road::ToHome(sortie);
  road::ToStageStart(sortie);
  // Unlike the main road's first sortie, no download is asked here.
  sortie.Tap("Home/Home/Dialogs/StageStartDialog/Buttons/Button1");
  road::PickFirstSupport(sortie);
  sortie.Do("audit Formation", [] { Audit("Formation"); });
  for (const auto& pair : {std::pair<std::string, std::string>{"AdmiralBox", "AdmiralDetail"}, {"BattlearkBox", "BattlearkDetail"}}) {
    const std::string box = pair.first;
    const std::string detail = pair.second;
    auto leg = Road::AddLeg("reach " + detail);
    road::FromHome(leg, box);
    leg.TapNode("the first card", [box] { return road::FirstBoxCard(box); })
        .Screen(detail)
        .Do("audit " + detail, [detail] { Audit(detail); });
  }
  auto draw = Road::AddLeg("reach GachaResult");
  road::FromHome(draw, "Gacha");
  road::DrawOnce(draw);
  draw.Do("audit GachaResult", [] { Audit("GachaResult"); });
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

  std::vector<std::string> audited = kOpened;
  audited.insert(audited.end(), kReached.begin(), kReached.end());
  for (const std::string& screen : audited) {
    SCOPED_TRACE(screen);
    auto it = Faults().find(screen);
    ASSERT_NE(it, Faults().end()) << "not reached";
    for (const std::string& fault : it->second) ADD_FAILURE() << fault;
  }
  for (const std::string& fault : Faults()["Home"]) ADD_FAILURE() << fault;
  // A screen registered later joins one of the two tables.
  std::set<std::string> listed(audited.begin(), audited.end());
  for (const auto& [name, why] : kNotOpened) listed.insert(name);
  for (const std::string& name : kDebugTools) listed.insert(name);
  EXPECT_FALSE(Registered().empty());
  for (const std::string& name : Registered()) EXPECT_TRUE(listed.contains(name)) << name << " is in neither table";
}

}  // namespace
}  // namespace kavro::app
