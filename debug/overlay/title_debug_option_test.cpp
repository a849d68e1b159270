// The title's debug options against the devserver: the environment buttons and the id text, the
// reset over filled preferences and saves, both account sequences call by call, and a stop at
// each failure taking the loading screen down.
#include "debug/overlay/title_debug_option.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/data_manager.h"
#include "debug/overlay/overlay_test_support.h"
#include "binding/data_binding.h"
#include "debug/overlay/kavro_debug_scene.h"
#include "engine/core/scene.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/controls.h"
#include "framework/scene_state.h"
#include "kavro/types/user.msg.h"
#include "shell/title/title_texts.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using engine::platform::PreferenceStore;

// What the tutorial gacha's end answers: five admirals and five battlearks drawn.
constexpr const char* kGachaEnd = R"(user {
  admirals { items { id: 501 admiral_id: 1 } items { id: 502 admiral_id: 2 } items { id: 503 admiral_id: 310 }
             items { id: 504 admiral_id: 1 } items { id: 505 admiral_id: 2 } }
  battlearks { items { id: 601 battleark_id: 1 } items { id: 602 battleark_id: 2 } items { id: 603 battleark_id: 3 }
               items { id: 604 battleark_id: 1 } items { id: 605 battleark_id: 2 } }
  user_api_response { gacha { items { admiral_id: 1 } items { battleark_id: 2 } items { admiral_id: 310 } } }
})";
// The sequence reads the dock at position 1, so the one being built stands second, and the first
// entry is there to fill position 0.
constexpr const char* kDocks = R"(user { shipbuilding_progresses {
  items { ship_no: 1 } items { ship_no: 2 battleark_id: 1 build_time: 600 } } })";

// Drives the options component that belongs to the overlay of the base fixture, so its buttons and
// dialogs are the wired ones. The base SetUp must run first, because overlay is read right after
// it.
class TitleDebugOptionTest : public testing::OverlayTest {
 protected:
  void SetUp() override {
    OverlayTest::SetUp();
    // The battle the sequence ends on, as a stand-in.
    engine::SceneManager::RegisterScene("Battle", [](engine::Scene&) {
      engine::Node::Create("Battle")->AddComponent<core::testing::TestScreen>("Battle");
    });
    options = overlay->TitleDebug;
  }
  // The order is PROD, DEV, DEV2, GAE, TOLVE, and the single false marks the environment in use.
  std::vector<bool> Interactable() const {
    std::vector<bool> out;
    for (auto* b : {options->ServerProductionButton, options->ServerDevelopmentButton, options->ServerDevelopment2Button,
                    options->ServerGaeButton, options->ServerTolveButton})
      out.push_back(b->interactable);
    return out;
  }
  static std::string IdText() {
    auto value = core::binding::DataBinding::Get("UserId");
    return value.IsString() ? value.AsString() : "<none>";
  }
  // Runs a sequence to its end, answering the API layer's error dialogs.
  void Finish(engine::Task<void>& task) {
    // Each poll presses the first button of any dialog that is open, unanswered and has buttons,
    // so a sequence waiting on a dialog can go on. The wait also covers IsLoading, so that
    // Current() is read after the scene change and not in the middle of it.
    RunUntil([&] {
      for (const auto& d : shell->dialogs) {
        if (d->opened && !d->answered && !d->spec.buttons.empty()) d->Press(d->spec.buttons.front()->Name);
      }
      return task.IsCompleted() && !core::GameManager::IsLoading();
    });
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(task.IsCompleted());
  }
  // Compares whole batch entries, so a batch of two calls, recorded as "A,A", does not count
  // towards "A".
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  TitleDebugOption* options = nullptr;
};

// The fixture starts on DEV, which is why the second button is the disabled one before any choice
// is made.
TEST_F(TitleDebugOptionTest, TheEnvironmentButtonsMarkTheChoiceAndTheIdTextFollowsIt) {
  // Created with the stored environment.
  EXPECT_EQ(Interactable(), (std::vector<bool>{true, false, true, true, true}));
  struct Case {
    const char* environment;
    std::vector<bool> interactable;
    const char* mark;  // "" for none
  };
  // The cases run in order on one component, so each starts from the state the one before left.
  // The repeated GAE shows that choosing the current environment again still resets the session,
  // and "Local" is a name without a button.
  const Case cases[] = {
      {"GAE", {true, true, true, false, true}, " <color=red>gae</color>"},
      {"GAE", {true, true, true, false, true}, " <color=red>gae</color>"},  // the same again
      {"PROD", {false, true, true, true, true}, ""},
      {"Local", {true, true, true, true, true}, " <color=red>local</color>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment);
    // Cleared first, so that the true expected below can only come from ChangeServer.
    api::DataManager::SetIsUserUpdated(false);
    options->ChangeServer(c.environment);
    EXPECT_EQ(Interactable(), c.interactable);
    EXPECT_EQ(api::DataManager::API_ENV(), c.environment);
    EXPECT_TRUE(api::DataManager::IsUserUpdated());  // the session is forgotten every time
    EXPECT_EQ(IdText(), title::UserIdText(api::DataManager::GetId(), c.environment));
    const std::string id = IdText();
    // The mark starts at the first space from position 8 on. In "000 000 000
    // <color=red>gae</color>" the spaces at 3 and 7 are passed over and the one at 11 is found.
    // Without a mark find returns npos, and min brings it down to the size, so substr yields ""
    // and does not throw.
    EXPECT_EQ(id.substr(std::min(id.size(), id.find(' ', 8))), c.mark) << id;
  }
}

TEST_F(TitleDebugOptionTest, TheResetKeepsOnlyTheEnvironment) {
  // The keys belong to two environments and to a general setting, so a wipe limited to the current
  // environment would be caught.
  PreferenceStore::SetString("API_USER_ID_DEV", "1001");
  PreferenceStore::SetString("API_AUTH_KEY_PROD", "secret");
  PreferenceStore::SetInt("Config_Notification_ApRecover", 0);
  PreferenceStore::Save();
  const auto saves = adv::manager::SaveManager::SavePath();
  std::filesystem::create_directories(saves / "sub");
  std::ofstream(saves / "LastBattle.json") << "{}";
  std::ofstream(saves / "sub" / "slot.json") << "{}";
  // A read-only file and a nested folder are the harder cases for the save wipe; both must be gone
  // afterwards.
  std::filesystem::permissions(saves / "LastBattle.json", std::filesystem::perms::owner_read);

  options->ResetUser();
  ASSERT_FALSE(shell->dialogs.empty());
  EXPECT_EQ(shell->dialogs.back()->spec.message, TitleDebugOption::kResetQuestion);
  EXPECT_EQ(shell->dialogs.back()->ButtonNames(), (std::vector<std::string>{"キャンセル", "OK"}));
  // Cancelling first proves that asking the question alone deletes nothing.
  shell->dialogs.back()->Press("キャンセル");
  EXPECT_TRUE(PreferenceStore::HasKey("API_USER_ID_DEV"));

  options->ResetUser();
  // The OK callback opens the done box at once, so dialogs.back() is now that box and no longer
  // the question.
  shell->dialogs.back()->Press("OK");
  EXPECT_EQ(shell->dialogs.back()->spec.message, TitleDebugOption::kResetDone);
  EXPECT_EQ(PreferenceStore::GetString("API_ENV"), "DEV");
  for (const char* key : {"API_USER_ID_DEV", "API_AUTH_KEY_PROD", "Config_Notification_ApRecover"}) {
    EXPECT_FALSE(PreferenceStore::HasKey(key)) << key;
  }
  EXPECT_FALSE(std::filesystem::exists(saves / "LastBattle.json"));
  EXPECT_FALSE(std::filesystem::exists(saves / "sub"));
  EXPECT_EQ(IdText(), "000 000 000 <color=red>dev</color>");
}

TEST_F(TitleDebugOptionTest, TheSkipMakesAnAccountThroughTheTutorialToHome) {
  // Both answers are set before the sequence starts, because it stops early without five admirals,
  // five battlearks and two docks.
  server->Answer("ActionInitGachaEnd", kGachaEnd);
  server->Answer("ActionShipbuilding", kDocks);
  auto run = options->TutorialSkip();
  Finish(run);
  EXPECT_EQ(Current(), "Home");
  const auto batches = Batches();
  EXPECT_EQ(Count(batches, "ActionInitGachaStart"), 2);
  // One write for the main progress and one for each of the 14 flags.
  EXPECT_EQ(Count(batches, "UpdateUserConfig"), 15);
  // The drawn admirals' voices in one batch, in order, before the deck and the building.
  auto end = std::find(batches.begin(), batches.end(), "ActionInitGachaEnd");
  // This also covers a missing end call: find then returns end(), the difference is 0, and the
  // range of four below is never built.
  ASSERT_GE(batches.end() - end, 4);
  EXPECT_EQ(std::vector<std::string>(end, end + 4),
            (std::vector<std::string>{"ActionInitGachaEnd", "ActionUnlockVoice,ActionUnlockVoice", "SetUserDeck",
                                      "ActionShipbuilding"}));
  const auto voices = Sent("ActionUnlockVoice");
  // The gacha answer lists admiral 1, battleark 2 and admiral 310; the battleark gets no voice,
  // which leaves two.
  ASSERT_EQ(voices.size(), 2u);
  // The space after the 1 keeps a longer id that begins with 1 from matching.
  EXPECT_NE(voices[0].find("admiral_id: 1 "), std::string::npos) << voices[0];
  EXPECT_NE(voices[1].find("admiral_id: 310"), std::string::npos) << voices[1];
  EXPECT_NE(voices[0].find("type: ADMIRAL_VOICE_TYPE_GACHA"), std::string::npos) << voices[0];
  // The deck by list position: admirals 1, 0, 2, 3, 4 with the flagship in slot 2; battlearks
  // 0, 4, 2, 3, 1.
  const auto& a = api::DataManager::User()->Admirals()->Items();
  const auto& b = api::DataManager::User()->Battlearks()->Items();
  ASSERT_GE(a.size(), 5u);
  ASSERT_GE(b.size(), 5u);
  const auto deck = Sent("SetUserDeck");
  ASSERT_EQ(deck.size(), 1u);
  std::string want = "deck_no: 1 name: \"艦隊１\"";
  // The expected ids are looked up in the user data by these positions, so the check is on the
  // order of the slots.
  const int admirals[] = {1, 0, 2, 3, 4};
  for (int i = 0; i < 5; ++i) want += " admiral_" + std::to_string(i + 1) + ": " + std::to_string(a[admirals[i]]->Id());
  want += " admiral_6: -1";
  const int battlearks[] = {0, 4, 2, 3, 1};
  for (int i = 0; i < 5; ++i)
    want += " battleark_" + std::to_string(i + 1) + ": " + std::to_string(b[battlearks[i]]->Id());
  want += " battleark_6: -1 flag_ship: 1";
  EXPECT_EQ(deck[0], want);
  EXPECT_EQ(Sent("ActionShipbuilding").at(0), "id: 5 ship_no: 2");  // the normal type is 0
  // The first and last writes pin the order: the main progress comes before the flags, and the
  // flag kept for the full skip closes the list.
  const auto configs = Sent("UpdateUserConfig");
  EXPECT_NE(configs.front().find("System_Tutorial_Main"), std::string::npos);
  EXPECT_NE(configs.front().find("\"210\""), std::string::npos) << configs.front();
  EXPECT_NE(configs.back().find("System_Tutorial_FirstBuildComplete"), std::string::npos) << configs.back();
}

TEST_F(TitleDebugOptionTest, TheBattleStartStopsBeforeTheTutorialBattleWithItsSupport) {
  server->Answer("ActionInitGachaEnd", kGachaEnd);
  server->Answer("ActionShipbuilding", kDocks);
  auto run = options->TutorialBattleStart();
  Finish(run);
  ASSERT_EQ(Current(), "Battle");
  const auto batches = Batches();
  EXPECT_EQ(Count(batches, "ActionInitGachaStart"), 1);
  // One write fewer than in the full skip, as System_Tutorial_FirstBuildComplete is left out: 1 +
  // 13.
  EXPECT_EQ(Count(batches, "UpdateUserConfig"), 14);
  // The support request must be the last batch before the scene changes to the battle.
  EXPECT_EQ(batches.back(), "GetUserSupport");
  const auto configs = Sent("UpdateUserConfig");
  EXPECT_NE(configs.front().find("\"100\""), std::string::npos) << configs.front();
  for (const auto& c : configs) EXPECT_EQ(c.find("FirstBuildComplete"), std::string::npos);
  auto data = core::GameManager::CurrentState()->Data;
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->GetInt("DeckNo"), 1);
  EXPECT_EQ(data->GetInt("Stage"), TitleDebugOption::kTutorialBattleStage);
  // The story type is stored as an enum value and read back as an integer, 1 for StoryBattle.
  EXPECT_EQ(data->GetInt("Type"), 1);
  // The fixture has no stage 142: no support unit.
  EXPECT_TRUE(data->Exist("SupportUser"));
}

TEST_F(TitleDebugOptionTest, EveryFailureStopsTheSequenceAndTakesTheLoadingScreenDown) {
  struct Case {
    const char* failing;  // the call made to fail, or "" for a short gacha answer
    bool battle;
    const char* last;  // the last batch sent
  };
  // Each row names the point where the sequence must stop, in the order the calls are made.
  // GetUserSupport needs the battle run, since the skip never sends it.
  const Case cases[] = {
      {"ActionInitGachaStart", false, "ActionInitGachaStart"},
      {"ActionInitGachaEnd", false, "ActionInitGachaEnd"},
      {"ActionUnlockVoice", false, "ActionUnlockVoice,ActionUnlockVoice"},
      {"SetUserDeck", true, "SetUserDeck"},
      {"ActionShipbuilding", false, "ActionShipbuilding"},
      {"GetUserSupport", true, "GetUserSupport"},
      {"", false, "ActionUnlockVoice"},  // fewer than five admirals: no deck
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failing);
    // Every case starts again from the title, and the records are cleared only once that scene has
    // settled, so the last batch and the last journal entry belong to this case.
    Run(core::GameManager::ChangeScene("Title"));
    Settle();
    server->ClearRecords();
    core::testing::Journal().clear();
    // The short answer has one drawn admiral and no unit lists: a single voice is unlocked, then
    // the check for five units stops the run before SetUserDeck.
    server->Answer("ActionInitGachaEnd", *c.failing ? kGachaEnd : R"(user { user_api_response { gacha { items { admiral_id: 1 } } } })");
    server->Answer("ActionShipbuilding", kDocks);
    if (*c.failing) {
      for (int i = 0; i < 4; ++i) server->Fault({{"kind", "item_error"}, {"name", c.failing}, {"code", 13}});
    }
    auto run = c.battle ? options->TutorialBattleStart() : options->TutorialSkip();
    Finish(run);
    // Still being on the title shows that a failed sequence changes no scene.
    EXPECT_EQ(Current(), "Title");
    EXPECT_EQ(Batches().back(), c.last);
    const auto journal = core::testing::Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back(), "shell:OnLoadEnd");
    // Boxes left over from this case are marked answered, so that Finish does not press them in
    // the next one.
    for (auto& d : shell->dialogs) d->answered = true;
  }
}

}  // namespace
}  // namespace kavro::scenes::kavro_debug
