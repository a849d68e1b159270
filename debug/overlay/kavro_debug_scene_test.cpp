// The debug overlay against the devserver: which dialog the debug button opens by the screen
// loaded and the player's debug status, its texts, clearing all stages and its refusals, and
// the way back to the title.
#include "debug/overlay/kavro_debug_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "api/data_manager.h"
#include "debug/overlay/overlay_test_support.h"
#include "binding/data_binding.h"
#include "debug/battle/battle_debug.h"
#include "debug/overlay/debug_server_add_time.h"
#include "debug/overlay/title_debug_option.h"
#include "engine/ui/controls.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"
#include "framework/game_manager.h"
#include "kavro/types/master.msg.h"
#include "shell/title/title_texts.h"
#include "testing/layout_audit_test_support.h"
#include "kavro/types/user.msg.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::kavro_debug {
namespace {

using Status = api::types::user::UserDebugStatus;

class KavroDebugTest : public testing::OverlayTest {
 protected:
  static void SetStatus(Status status) { api::DataManager::User()->User()->SetDebugStatus(status); }
  static bool Opened(controls::dialogbox::DialogBox* box) { return box->GetNode()->ActiveInHierarchy(); }
  void Close() {
    for (auto* box : {overlay->TitleDebug->DebugDialog, overlay->CommonDevelop, overlay->BattleDebug->DebugDialog}) {
      box->GetNode()->SetActive(false);
    }
  }
};

TEST_F(KavroDebugTest, TheButtonOpensTheDialogOfTheScreenLoadedForWhoMayUseIt) {
  ASSERT_NE(overlay, nullptr);
  struct Case {
    const char* loaded;  // besides the shell
    Status status;
    const char* opens;   // "title", "battle", "common" or "" for nothing
  };
  const Case cases[] = {
      {"Title", Status::None, "title"},      {"Title", Status::SuspendDebug, "title"},
      {"Home", Status::Debug, "common"},     {"Home", Status::None, ""},
      {"Home", Status::SuspendDebug, ""},    {"Battle", Status::Debug, "battle"},
      {"Battle", Status::SuspendDebug, ""},  {"Battle", Status::None, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.loaded) + " " + std::to_string(static_cast<int>(c.status)));
    // The title is the first screen; then the home screen replaces it and a battle loads beside.
    if (std::string(c.loaded) == "Home" && Current() != "Home") {
      Run(core::GameManager::ChangeScene("Home"));
      Settle();
      ASSERT_FALSE(engine::SceneManager::IsSceneLoaded("Title"));
    }
    if (std::string(c.loaded) == "Battle" && !engine::SceneManager::IsSceneLoaded("Battle")) {
      Run(engine::SceneManager::LoadSceneTask("Battle"));
    }
    ASSERT_TRUE(engine::SceneManager::IsSceneLoaded(c.loaded));
    SetStatus(c.status);
    Close();
    overlay->DebugButtonClick();
    EXPECT_EQ(Opened(overlay->TitleDebug->DebugDialog), std::string(c.opens) == "title");
    EXPECT_EQ(Opened(overlay->CommonDevelop), std::string(c.opens) == "common");
    EXPECT_EQ(Opened(overlay->BattleDebug->DebugDialog), std::string(c.opens) == "battle");
    // Every tap publishes the overlay with fresh texts, whatever opens.
    EXPECT_TRUE(core::binding::DataBinding::Contains("KavroDebug"));
    EXPECT_EQ(overlay->ServerTimeDisplay.size(), std::string("2024/03/05 07:08:09").size());
  }
  // With both the title and the battle loaded, the title's rule wins.
  Run(engine::SceneManager::LoadSceneTask("Title"));
  SetStatus(Status::Debug);
  Close();
  overlay->DebugButtonClick();
  EXPECT_TRUE(Opened(overlay->TitleDebug->DebugDialog));
  EXPECT_FALSE(Opened(overlay->BattleDebug->DebugDialog));
}

TEST_F(KavroDebugTest, ATapOnTheDebugButtonOpensItsDialogAboveTheScreenWithTheTexts) {
  engine::ui::UISystem::AttachToMainLoop();
  engine::Node* button = overlay->GetNode()->Find("DebugButton");
  ASSERT_NE(button, nullptr);
  // On the title, for anybody.
  Tap(button);
  EXPECT_TRUE(Opened(overlay->TitleDebug->DebugDialog));
  Close();
  // Elsewhere, a debug user gets the common dialog, which shows the tap's server time and id.
  Run(core::GameManager::ChangeScene("Home"));
  Settle();
  SetStatus(Status::Debug);
  Tap(button);
  ASSERT_TRUE(Opened(overlay->CommonDevelop));
  Frames(2);
  engine::Node* common = overlay->CommonDevelop->WindowRect->GetNode();
  EXPECT_EQ(common->Find("ServerTime")->GetComponent<engine::ui::Text>()->text, overlay->ServerTimeDisplay);
  EXPECT_EQ(common->Find("UserId")->GetComponent<engine::ui::Text>()->text, overlay->UserId);
  EXPECT_FALSE(overlay->ServerTimeDisplay.empty());
}

// The title's and the common dialog: every control of the open dialog acts, and the close button
// and the backdrop beside the window close it.
TEST_F(KavroDebugTest, EachDialogClosesByItsCloseButtonAndByItsBackdropBesideTheWindow) {
  engine::ui::UISystem::AttachToMainLoop();
  engine::Node* button = overlay->GetNode()->Find("DebugButton");
  ASSERT_NE(button, nullptr);
  for (const char* screen : {"Title", "Home"}) {
    for (const bool backdrop : {false, true}) {
      SCOPED_TRACE(std::string(screen) + (backdrop ? " backdrop" : " close button"));
      if (std::string(screen) == "Home" && Current() != "Home") {
        Run(core::GameManager::ChangeScene("Home"));
        Settle();
      }
      SetStatus(Status::Debug);
      Tap(button);
      auto* box = std::string(screen) == "Title" ? overlay->TitleDebug->DebugDialog : overlay->CommonDevelop;
      Frames(20);
      ASSERT_TRUE(box->IsOpen());
      kavro::testing::ExpectSoundLayout();
      if (backdrop) {
        engine::ui::testing::Pointer([this](double) { Frames(1); }).TapAt({20, 20});
      } else {
        Tap(box->CloseButton->GetNode());
      }
      Frames(30);
      EXPECT_FALSE(Opened(box));
    }
  }
}

TEST_F(KavroDebugTest, TheIdTextIsTheTitlesWithItsEnvironmentMark) {
  overlay->DebugButtonClick();
  EXPECT_EQ(overlay->UserId, title::UserIdText(api::DataManager::GetId(), "DEV"));
  EXPECT_NE(overlay->UserId.find(" <color=red>dev</color>"), std::string::npos) << overlay->UserId;
  api::DataManager::SetAPI_ENV("PROD");
  overlay->DebugButtonClick();
  EXPECT_EQ(overlay->UserId.find("<color"), std::string::npos) << overlay->UserId;
}

TEST_F(KavroDebugTest, ClearingAllStagesSendsThePublishedLeavesForADebugUserOnly) {
  // The question first; cancelling sends nothing.
  overlay->StageAllReleaseConfirm();
  ASSERT_FALSE(shell->dialogs.empty());
  EXPECT_EQ(LastMessage(), "全てのステージをクリア済みにします。\nよろしいですか？");
  EXPECT_EQ(shell->dialogs.back()->ButtonNames(), (std::vector<std::string>{"キャンセル", "実行する"}));
  shell->dialogs.back()->Press("キャンセル");
  EXPECT_TRUE(Sent("actionDebugChangeStage").empty());

  // A debug user: every published stage without child stages, the chapter left out.
  server->User({{"debug_status", 1}});
  overlay->StageAllReleaseConfirm();
  shell->dialogs.back()->Press("実行する");
  RunUntil([&] { return LastMessage() != "全てのステージをクリア済みにします。\nよろしいですか？"; });
  EXPECT_EQ(LastMessage(), "全てのステージをクリア済みにしました。");
  const auto sent = Sent("actionDebugChangeStage");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].find("stage_id: 100"), std::string::npos) << sent[0];
  for (const char* stage : {"stage_id: 101", "stage_id: 102", "stage_id: 103"}) {
    EXPECT_NE(sent[0].find(stage), std::string::npos) << sent[0];
  }
  for (int id : {101, 102, 103}) {
    auto stage = (*api::DataManager::Master()->Stages())[id];
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->IsCleared()) << id;
  }

  // Production: nothing is sent, the refusal is shown.
  api::DataManager::SetAPI_ENV("PROD");
  server->ClearRecords();
  Run(overlay->StageAllRelease());
  EXPECT_EQ(LastMessage(), common::kProductionRefusal);
  EXPECT_TRUE(Sent("actionDebugChangeStage").empty());
  api::DataManager::SetAPI_ENV("DEV");

  // A player the server does not mark: the server refuses, the API layer's error dialog comes
  // first (its first button answers it), then the overlay's own.
  server->User({{"debug_status", 0}});
  auto refused = overlay->StageAllRelease();
  RunUntil([&] {
    for (const auto& d : shell->dialogs) {
      if (d->opened && !d->answered && !d->spec.buttons.empty()) d->Press(d->spec.buttons.front()->Name);
    }
    return refused.IsCompleted();
  });
  ASSERT_TRUE(refused.IsCompleted());
  EXPECT_FALSE(Sent("actionDebugChangeStage").empty());
  EXPECT_EQ(LastMessage(), "実行中にエラーが発生しました。");
}

TEST_F(KavroDebugTest, TheMaintenanceNoticeAndTheWayBackToTheTitle) {
  overlay->StageStatusChange();
  EXPECT_EQ(LastMessage(), "ステージデバッグ機能は現在メンテナンス中のため、使用できません。");
  EXPECT_EQ(shell->dialogs.back()->ButtonNames(), (std::vector<std::string>{"閉じる"}));
  Run(core::GameManager::ChangeScene("Home"));
  Settle();
  ASSERT_EQ(Current(), "Home");
  overlay->CommonDevelop->Open();
  Run(overlay->MoveTitleScene());
  Settle();
  EXPECT_EQ(Current(), "Title");
  EXPECT_TRUE(api::DataManager::IsUserUpdated());  // the session is forgotten: the syncs run again
  EXPECT_EQ(api::DataManager::MasterVersion(), -1);
  EXPECT_TRUE(engine::SceneManager::IsSceneLoaded(KavroDebugScene::kSceneName));
}

TEST_F(KavroDebugTest, TheServerTimePanelSendsAWholeNumberAndEveryCloseOfItsAnswerLeadsToTheTitle) {
  auto* panel = overlay->GetNode()->GetComponent<DebugServerAddTime>();
  ASSERT_NE(panel, nullptr);
  // Input that gives nothing to send.
  const std::pair<const char*, const char*> refused[] = {
      {"", DebugServerAddTime::kEmpty}, {"1.5", DebugServerAddTime::kInvalid}, {"soon", DebugServerAddTime::kInvalid}};
  for (const auto& [text, message] : refused) {
    SCOPED_TRACE(text);
    panel->AddTimeInputField->SetText(text);
    Run(panel->AddServerTime());
    EXPECT_EQ(LastMessage(), message);
  }
  EXPECT_TRUE(Sent("ActionDebugSetTime").empty());
  // In production nothing is sent either.
  api::DataManager::SetAPI_ENV("PROD");
  panel->AddTimeInputField->SetText("-60");
  Run(panel->AddServerTime());
  EXPECT_EQ(LastMessage(), common::kProductionRefusal);
  api::DataManager::SetAPI_ENV("DEV");
  EXPECT_TRUE(Sent("ActionDebugSetTime").empty());

  // A debug user: the number goes out as typed, the input is emptied, and closing the answer by
  // its close button (not its own button) goes back to the title with a fresh session.
  server->User({{"debug_status", 1}});
  Run(core::GameManager::ChangeScene("Home"));
  Settle();
  Run(panel->AddServerTime());
  const auto sent = Sent("ActionDebugSetTime");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("value: -60"), std::string::npos) << sent[0];
  EXPECT_EQ(LastMessage(), DebugServerAddTime::kChanged);
  EXPECT_EQ(panel->AddTimeInputField->Text(), "");
  auto close = shell->dialogs.back()->spec.closeButton;
  ASSERT_NE(close, nullptr);
  close->Action();
  Settle();
  EXPECT_EQ(Current(), "Title");
  EXPECT_TRUE(api::DataManager::IsUserUpdated());
}

}  // namespace
}  // namespace kavro::scenes::kavro_debug
