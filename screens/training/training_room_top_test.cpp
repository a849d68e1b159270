/*
 * Drives the training room's top screen through the shared fixture and checks what the player
 * would meet there. Each test arrives with chosen deck records and user config, then taps buttons
 * by their node path or runs a stored callback, and reads the result from the current screen, its
 * scene data, the logged events or the last dialog. Arrive comes first, because the helpers look
 * at whatever screen is current. The story fields are static, so a test that arrives repeatedly
 * for the story resets them between arrivals.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kavro/types/user.msg.h"
#include "screens/training/training_room_test_support.h"
#include "screens/training/training_room_top_scene.h"

namespace kavro::scenes::training {
namespace {

using testing::TrainingRoomTest;
using nlohmann::json;
using trainingroom::top::TrainingRoomTopScene;

// Looks the screen up again at each call, so no pointer is carried over a scene change that
// replaces the hub.
TrainingRoomTopScene* Hub() { return TrainingRoomTest::Screen<TrainingRoomTopScene>("TrainingRoomTop"); }

TEST_F(TrainingRoomTest, TheHubSetsItsHeaderAndTheNavigatorSpeaksItsFirstLine) {
  Arrive("TrainingRoomTop", "", Visited());
  ASSERT_EQ(Current(), "TrainingRoomTop");
  EXPECT_EQ(Bar().Title->text, "<size=27>訓練所</size>");
  EXPECT_EQ(Bar().SubTitle->text, "TRAINING ROOM");
  EXPECT_TRUE(Bar().MenuBack->ActiveSelf());
  EXPECT_TRUE(Bar().GetComponent<engine::media::Animator>()->GetBool("IsShow"));
  EXPECT_TRUE(core::AdvStartFields::Get().StartScript.empty());  // no story once visited
  ASSERT_EQ(Hub()->MessageWindow->Messages.size(), 3u);
  EXPECT_EQ(Hub()->MessageWindow->Messages[1].AdmiralImageName, "cai2B02Z+cai2H06Za");
  EXPECT_EQ(Hub()->MessageWindow->Messages[2].VoiceClip, Hub()->VoiceClip[2]);
  Frames(40);  // the window opens its first line by itself
  EXPECT_EQ(Hub()->MessageWindow->HyphenationText->text,
            "今日も精が出るな。\nその調子なら、必ず継承戦を戦い抜けるはずだと、\n信じている。");
  // The navigator's picture wears the line's face.
  ASSERT_TRUE(Hub()->MessageWindow->Admiral);
  EXPECT_EQ(Hub()->MessageWindow->Admiral->AssetAddress(), "cai2B02Z+cai2H02Za");
}

// Null, "x" and "0" must all count as a first visit: each starts the story, and each is
// overwritten with 1 when the story ends.
TEST_F(TrainingRoomTest, TheHubsFirstVisitPlaysItsStoryAndItsEndWritesTheKeyThenLogs) {
  for (const char* value : {"", "x", "0"}) {
    SCOPED_TRACE(value);
    // Without the reset, a StartScript left by the previous value would satisfy the check below
    // even if this arrival set nothing.
    core::AdvStartFields::Reset();
    json config = {{"System_Tutorial_Main", "210"}};
    // The empty string in the loop stands for a JSON null, so the first pass tests a key without a
    // value, not one holding empty text.
    config["System_Tutorial_TrainingRoomTop"] = *value ? json(value) : json(nullptr);
    Arrive("TrainingRoomTop", "", config);
    EXPECT_EQ(core::AdvStartFields::Get().StartScript, "tutorial_training_room_top");
    EXPECT_TRUE(core::AdvStartFields::Get().StartLabel.empty());
    // The same 40 frames in which the visited hub opens its first line, so an empty text
    // afterwards shows that the line is held back.
    Frames(40);
    EXPECT_TRUE(Hub()->MessageWindow->HyphenationText->text.empty());  // no line while the story is due
    ASSERT_TRUE(core::AdvStartFields::Get().OnExit);
    // Taken before the callback runs, so the comparison below sees just the events logged by the
    // story's end, not those of the arrival.
    const size_t logged = Events().size();
    Run(core::AdvStartFields::Get().OnExit());
    EXPECT_EQ(Batches(), (std::vector<std::string>{"UpdateUserConfig"}));
    EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_TrainingRoomTop", 0), 1);
    const auto events = Events();
    EXPECT_EQ(std::vector<std::string>(events.begin() + logged, events.end()),
              (std::vector<std::string>{"tutorial_training_room_top_1"}));
  }
  // A failed write still logs, and the key stays, so the story comes again. (A refusal whose
  // message is the caller's own: no dialog leads away from the screen.)
  core::AdvStartFields::Reset();
  Arrive("TrainingRoomTop", "", {{"System_Tutorial_Main", "210"}, {"System_Tutorial_TrainingRoomTop", nullptr}});
  server->Fault({{"kind", "http_error"}, {"status", 500}, {"code", 31}});
  server->Fault({{"kind", "http_error"}, {"status", 500}, {"code", 31}});
  shell->answers = {api::testing::kTitle};
  const size_t logged = Events().size();
  Run(core::AdvStartFields::Get().OnExit());
  // The default of 0 is also what a key without a number reads as, so this shows that the 1 was
  // not stored.
  EXPECT_EQ(api::DataManager::User()->Config()->GetInt("System_Tutorial_TrainingRoomTop", 0), 0);
  const auto events = Events();
  // Counts the one event instead of comparing the whole list, so other events logged along the
  // failed write do not matter.
  EXPECT_EQ(std::count(events.begin() + logged, events.end(), "tutorial_training_room_top_1"), 1);
}

TEST_F(TrainingRoomTest, TheHubsButtonsOpenEachGrowthScreenAfterTheDepartureAndComeBack) {
  Arrive("TrainingRoomTop", "", Visited());
  // Each name serves twice: as the button's node under Buttons and as the scene the tap must lead
  // to.
  for (const char* address : {"PowerUp", "Evolution", "Awaken", "Skill", "Armament", "BadgePowerUp"}) {
    SCOPED_TRACE(address);
    Tap("TrainingRoomTop", std::string("TrainingRoomTop/Buttons/") + address);
    EXPECT_EQ(Current(), address);
    // The hub has to be the previous state here, or the BackScene below would not return to it.
    EXPECT_EQ(core::GameManager::PreviewState()->Name(), "TrainingRoomTop");
    Run(core::GameManager::BackScene());
    Settle();
    ASSERT_EQ(Current(), "TrainingRoomTop");
    EXPECT_EQ(Hub()->Animator->GetCurrentAnimatorStateInfo(0).name, "Idle");  // a new hub
  }
}

TEST_F(TrainingRoomTest, TheDismissalIsOpenedWithEveryDecksAdmiralsAndTheSelectionRules) {
  struct Case {
    std::string decks;
    std::vector<int64_t> ids;
  };
  // Deck 1 fills slots 1, 2 and 4, which gives 11, -1, 0, 12, 0, 0; deck 2 fills slots 1 and 3,
  // which gives 11, 0, 13, 0, 0, 0. The expected list is the two joined, with the repeated 11
  // kept.
  const std::string twoDecks =
      "decks { items { id: 1 deck_no: 1 admiral_1: 11 admiral_2: -1 admiral_4: 12 }"
      " items { id: 2 deck_no: 2 admiral_1: 11 admiral_3: 13 } }";
  for (const Case& c : {Case{twoDecks, {11, -1, 0, 12, 0, 0, 11, 0, 13, 0, 0, 0}}, Case{"decks { }", {}}}) {
    SCOPED_TRACE(c.decks);
    Arrive("TrainingRoomTop", c.decks, Visited());
    Tap("TrainingRoomTop", "TrainingRoomTop/Buttons/Dismiss");
    ASSERT_EQ(Current(), "Dismiss");
    auto data = CurrentData();
    EXPECT_EQ(data->Get<int>("Count"), 100);
    // Expected in the case without decks as well, so this id cannot come from the deck slots.
    EXPECT_EQ(data->Get<int64_t>("DisableSupportId"), 11);
    EXPECT_EQ(data->Get<std::vector<int64_t>>("DisableFormationIds"), c.ids);
    EXPECT_TRUE(data->Get<bool>("DisableAdmiralLocked"));
    EXPECT_TRUE(data->Get<bool>("DisableFavorite"));
  }
}

TEST_F(TrainingRoomTest, AFeatureToComeOpensAClosingBoxUnderTheHubsDialogs) {
  Arrive("TrainingRoomTop", "", Visited());
  Tap("TrainingRoomTop", "TrainingRoomTop/Buttons/ComingSoon");
  auto box = LastDialog();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->opened);
  EXPECT_EQ(box->spec.message, "後日公開予定です");
  EXPECT_EQ(box->ButtonNames(), (std::vector<std::string>{"閉じる"}));
  EXPECT_EQ(box->spec.parent.Get(), Hub()->Dialogs.Get());
  EXPECT_TRUE(box->spec.destroyOnClose);
}

}  // namespace
}  // namespace kavro::scenes::training
