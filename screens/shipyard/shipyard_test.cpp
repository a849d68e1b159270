/*
 * Tests the shipyard hub through the navigator: its loading, the first-visit story, the data each
 * route hands over, the lock during a departure, and the tabs and message box. Tests arrive with
 * chosen player records and config, then tap buttons by node path or call the scene directly. A
 * departure takes time, so they wait for the current screen to change before they check it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/task/when_all.h"
#include "screens/shipyard/shipyard_scene.h"
#include "screens/shipyard/shipyard_test_support.h"

namespace kavro::scenes::shipyard {
namespace {

using nlohmann::json;
using shipyard::ShipyardScene;
using testing::ShipyardScreenTest;

// The scene is looked up on each call, so a hub rebuilt after a trip to another screen is not
// reached through an old pointer.
ShipyardScene* Hub() { return ShipyardScreenTest::Screen<ShipyardScene>("Shipyard"); }

TEST_F(ShipyardScreenTest, TheHubSetsItsHeaderTheAdvisorsLinesAndTheirVoiceAdmirals) {
  Arrive("Shipyard", "", Seen());
  ASSERT_EQ(Current(), "Shipyard");
  EXPECT_EQ(Bar().SubTitle->text, "SHIPYARD");
  EXPECT_TRUE(HeaderShown());
  // With the visit keys set no story may start, so the script name stays empty.
  EXPECT_TRUE(core::AdvStartFields::Get().StartScript.empty());
  auto& window = *Hub()->MessageWindow;
  ASSERT_EQ(window.Messages.size(), 6u);
  EXPECT_EQ(window.Messages[3].Text, "あれ〜？　あの子ったら、どこ行ったんだろ？\nまたdodのとこかなー？");
  EXPECT_EQ(window.Messages[5].AdmiralImageName, "moniA02Z+moniH03Za");
  EXPECT_EQ(window.Messages[4].VoiceClip, Hub()->VoiceClip[4]);
  EXPECT_EQ(window.AdmiralIdsOfSceneVoice, (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(Hub()->AddVoice().size(), 6u);
  // The advisor's picture wears the face of the line the window opens by itself.
  ASSERT_TRUE(window.Admiral);
  EXPECT_EQ(window.Admiral->AssetAddress(), "moniA02Z+moniH02Za");
  // Gives the window time to open a line. Which one it shows is not assumed: the line is found by
  // its displayed text, and the portrait must then be that line's.
  Frames(40);
  const auto shown = std::find_if(window.Messages.begin(), window.Messages.end(),
                                  [&](const auto& line) { return line.Text == window.HyphenationText->text; });
  // Without a match the iterator must not be dereferenced below, hence ASSERT.
  ASSERT_NE(shown, window.Messages.end());
  EXPECT_EQ(window.Admiral->AssetAddress(), shown->AdmiralImageName);
}

TEST_F(ShipyardScreenTest, TheHubsFirstVisitPlaysItsStoryWhoseEndWritesTheKeyThenLogs) {
  json config = Seen();
  // Puts back just the hub's key to 0, which makes this visit the first while the other screens
  // count as seen.
  config["System_Tutorial_Shipyard"] = "0";
  Arrive("Shipyard", "", config);
  EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial_shipyard");
  ASSERT_EQ(Hub()->MessageWindow->Messages.size(), 6u);  // the lines are set after the story started
  ASSERT_TRUE(core::AdvStartFields::Get().OnExit);
  // Runs by hand what the story's end would run. The key goes to the server in one batch, and the
  // log entry has to be the last event.
  Run(core::AdvStartFields::Get().OnExit());
  EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig"}));
  EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_Shipyard", 0), 1);
  EXPECT_EQ(Events().back(), "tutorial_shipyard_1");
}

TEST_F(ShipyardScreenTest, EveryRouteDepartsThenOpensItsScreenWithItsData) {
  struct Case {
    const char* button;
    const char* address;
    const char* buildType;  // null: no data
  };
  Arrive("Shipyard", "", Seen());
  // Two routes share the ShipBuilding address, so the build type is what proves that the right one
  // ran. Dismantling carries other data and has its own test.
  for (const Case& c : {Case{"PlanShipTab/ShipBuilding", "ShipBuilding", "Pickup"},
                        Case{"PlanShipTab/DesignBuilding", "ShipBuilding", "Design"},
                        Case{"PlanShipTab/Progress", "Progress", "Design"}, Case{"BuildUpTab/BuildUp", "BuildUp", nullptr},
                        Case{"BuildUpTab/ShipEvolution", "ShipEvolution", nullptr}}) {
    SCOPED_TRACE(c.button);
    Tap("Shipyard", std::string("Shipyard/Tabs/") + c.button);
    Until([&] { return Current() == c.address; });  // after the departure
    ASSERT_EQ(Current(), c.address);
    EXPECT_EQ(core::GameManager::PreviewState()->Name(), "Shipyard");
    if (c.buildType) {
      EXPECT_EQ(CurrentData()->GetString("BuildType", ""), c.buildType);
    } else {
      // Passes for null data as well as for data without the key.
      EXPECT_FALSE(CurrentData() && CurrentData()->Exist("BuildType"));
    }
    Run(core::GameManager::BackScene());
    Settle();
    ASSERT_EQ(Current(), "Shipyard");
    // A lock still held here would make the next case's tap do nothing.
    EXPECT_FALSE(Hub()->Busy());
  }
}

TEST_F(ShipyardScreenTest, DismantlingIsOpenedWithEveryDecksSlotsTheSupportAndTheLimit) {
  struct Case {
    std::string decks;
    std::vector<int64_t> ids;
  };
  // Deck 1 sets slot 2 to -1 and leaves slots 3, 5 and 6 out, so that both kinds of empty slot
  // occur.
  const std::string twoDecks =
      "decks { items { id: 1 deck_no: 1 battleark_1: 21 battleark_2: -1 battleark_4: 22 }"
      " items { id: 2 deck_no: 2 battleark_1: 21 } }";
  // Deck 1 gives 21, -1, 0, 22, 0, 0 and deck 2 gives 21 and five zeros: slots keep their order,
  // and 21 appears twice. A deck without any battleark still yields six zeros.
  for (const Case& c : {Case{twoDecks, {21, -1, 0, 22, 0, 0, 21, 0, 0, 0, 0, 0}},
                        Case{"decks { items { id: 1 deck_no: 1 } }", {0, 0, 0, 0, 0, 0}}}) {
    SCOPED_TRACE(c.decks);
    Arrive("Shipyard", c.decks, Seen());
    Tap("Shipyard", "Shipyard/Tabs/DismantleTab/Dismantle");
    Until([] { return Current() == "Dismantle"; });
    ASSERT_EQ(Current(), "Dismantle");
    auto data = CurrentData();
    EXPECT_EQ(data->Get<int>("Count"), 100);
    EXPECT_EQ(data->Get<std::vector<int64_t>>("DisableFormationIds"), c.ids);
    // The support is 21 in both cases, even where no deck names it, so it does not come from the
    // deck records.
    EXPECT_EQ(data->Get<int64_t>("DisableSupportId"), 21);
    EXPECT_TRUE(data->Get<bool>("DisableBattlearkLocked"));
  }
}

TEST_F(ShipyardScreenTest, ASecondRouteDuringTheDepartureOrABusyGameDoesNothing) {
  Arrive("Shipyard", "", Seen());
  // No frame passes between the three calls. The first takes the lock and the other two are
  // refused, so the hub can only end up in BuildUp.
  engine::Forget(Hub()->ChangeBuildUpScene());
  engine::Forget(Hub()->ChangeEvolutionScene());
  engine::Forget(Hub()->ChangeScene("Dismantle"));
  Until([] { return Current() != "Shipyard"; });
  ASSERT_EQ(Current(), "BuildUp");
  Run(core::GameManager::BackScene());
  Settle();
  ASSERT_EQ(Current(), "Shipyard");
  {
    // The lock held here stands for some other action of the game. It is released before Settle,
    // which also shows that a refused route is dropped and not run later.
    core::ActionLock lock;
    engine::Forget(Hub()->ChangeProgressScene());
  }
  Settle();
  EXPECT_EQ(Current(), "Shipyard");
  EXPECT_FALSE(Hub()->Busy());
}

TEST_F(ShipyardScreenTest, TabsComeToTheFrontAndAFeatureToComeOpensAClosingBox) {
  Arrive("Shipyard", "", Seen());
  Tap("Shipyard", "Shipyard/Tabs/PlanShipTab/Header");
  EXPECT_EQ(Hub()->PlanShipTab->GetSiblingIndex(), 2);
  Hub()->ToTop(ShipyardScene::ButtonType::BuildUp);
  EXPECT_EQ(Hub()->BuildUpTab->GetSiblingIndex(), 2);
  // 3 is no enumerator, so no tab is chosen and BuildUp stays in front.
  Hub()->ToTop(static_cast<ShipyardScene::ButtonType>(3));
  EXPECT_EQ(Hub()->BuildUpTab->GetSiblingIndex(), 2);
  Tap("Shipyard", "Shipyard/Tabs/DismantleTab/ComingSoon");
  auto box = LastDialog();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->spec.message, "後日公開予定です");
  EXPECT_EQ(box->spec.parent.Get(), Hub()->Dialogs.Get());
}

}  // namespace
}  // namespace kavro::scenes::shipyard
