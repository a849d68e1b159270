/*
 * Runs the friend request panel inside a whole battle scene with a scripted server, from the won
 * battle to the return to Home. WonWithAStranger brings the scene to the open panel, Tap presses
 * its buttons through the event system, and the tests then look at the recorded calls, the dialogs
 * and the animator state. Recorded dialogs and calls are cleared just before the step under test,
 * so the counts belong to that step alone.
 */
#include "scenes/battle/hud/result/friend_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "binding/data_binding.h"
#include "engine/core/rect_transform.h"
#include "engine/loop/main_loop.h"
#include "engine/media/animator.h"
#include "engine/ui/content_dump.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_test_support.h"
#include "engine/ui/ui_system.h"
#include "scenes/battle/battle_scene_test_support.h"
#include "scenes/battle/hud/result/battle_result_controller.h"

namespace kavro::scenes::battle::ui::battleresult::script {
namespace {

namespace user = api::types::user;

// Adds a running UI system to the battle fixture, which the pointer taps and the check of the
// visible content need.
class FriendRequestTest : public testing::BattleSceneTest {
 protected:
  void SetUp() override {
    BattleSceneTest::SetUp();
    // Reset comes before attaching, so each test starts with a fresh UI system on the main loop.
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
  }
  void TearDown() override {
    // The UI is taken down before the battle fixture beneath it, in the reverse order of SetUp.
    engine::ui::UISystem::Reset();
    engine::ui::EventSystem::Reset();
    BattleSceneTest::TearDown();
  }

  // A won battle with a stranger's support, run to its friend request panel.
  BattleScene* WonWithAStranger() {
    // The code 555 and the name "Kaito" come back in the checks: one in the sent request, the
    // other in the label and the success message.
    auto support = std::make_shared<user::Support>();
    support->SetFriendCode(555);
    support->SetUserName("Kaito");
    auto data = NewBattle(101);
    data->Set("SupportUser", support);
    BattleScene* scene = Open(data);
    if (!scene) return nullptr;
    Call(scene, "OnResultWin");
    RunUntil([&] { return scene->BattleResultController->Shown(); });
    // The friend request offer follows the last action of the result pages, so the pages must be
    // shown first. The three frames after it let the panel enter its "Shown" state.
    scene->BattleResultController->LastAction();
    for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.016);
    return scene;
  }
  static engine::Node* Panel(BattleScene* scene) { return scene->BattleResultController->FriendRequest.Get(); }
  // Taps the middle of the node at `path`. Corners 0 and 2 lie opposite each other, so their
  // average is the centre: (0, 0) and (320, 100) give (160, 50). A failed ASSERT here leaves only
  // this helper, not the calling test.
  void Tap(BattleScene* scene, const std::string& path) {
    engine::Node* node = Panel(scene)->Find(path);
    ASSERT_TRUE(node) << path;
    auto corners = node->GetRectTransform()->GetWorldCorners();
    const engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    engine::ui::EventSystem::Press(at);
    engine::ui::EventSystem::Release(at);
    engine::MainLoop::Tick(0.016);
  }
  static std::string PanelState(BattleScene* scene) {
    return scene->BattleResultController->FriendRequestAnimator->GetCurrentAnimatorStateInfo(0).name;
  }
};

// Each case plays a new battle through to Home. FRIEND_API_STATUS_NONE and
// FRIEND_API_STATUS_ERROR_3 both end without a dialog, but by different branches: the first has
// its own case, the second falls to the default.
TEST_F(FriendRequestTest, TheAnswerDecidesTheDialogAndItsCloseButtonEndsTheBattle) {
  struct Case {
    const char* status;
    std::string message;  // empty: no dialog, the panel stays
  } cases[] = {
      {"FRIEND_API_STATUS_SUCCESS", "Kaito\nフレンド申請しました。"},
      {"FRIEND_API_STATUS_ERROR_1", "相手がフレンド上限に達しているため\nフレンド申請ができません。"},
      {"FRIEND_API_STATUS_ERROR_2", "フレンドが上限に達しているため\nこれ以上フレンドを増やすことができません。"},
      {"FRIEND_API_STATUS_NONE", ""},
      {"FRIEND_API_STATUS_ERROR_3", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    BattleScene* scene = WonWithAStranger();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(Panel(scene)->ActiveInHierarchy());
    EXPECT_EQ(PanelState(scene), "Shown");
    EXPECT_EQ(Panel(scene)->Find("Window/UserName")->GetComponent<engine::ui::Text>()->text, "Kaito");
    // A Ref, so that the check after the dialog closes can tell whether the animator still exists
    // before using it.
    engine::Ref<engine::media::Animator> animator(scene->BattleResultController->FriendRequestAnimator);
    shell->dialogs.clear();
    server->ClearRecords();
    server->Answer("ActionConfirmFriend",
                   std::string("user { user_api_response { friend_api_status: ") + c.status + " } }");
    Tap(scene, "Window/ApplyButton");
    // Waits for the call to be sent and for the loading display to end, since the status is read
    // only after the batch returns.
    RunUntil([&] { return !Sent("ActionConfirmFriend").empty() && !shell->loading; });
    Settle();
    ASSERT_EQ(Sent("ActionConfirmFriend").size(), 1u);
    EXPECT_NE(Sent("ActionConfirmFriend").front().find("id: 555"), std::string::npos);
    if (c.message.empty()) {
      EXPECT_TRUE(shell->dialogs.empty());
      EXPECT_EQ(Current(), "Battle");
      EXPECT_EQ(PanelState(scene), "Shown");
      // Closing the panel without an answer dialog goes on the same way.
      Tap(scene, "Window/CloseButton");
    } else {
      ASSERT_EQ(shell->dialogs.size(), 1u);
      auto& dialog = *shell->dialogs.front();
      EXPECT_TRUE(dialog.opened);
      EXPECT_EQ(dialog.spec.message, c.message);
      EXPECT_EQ(dialog.ButtonNames(), std::vector<std::string>{"閉じる"});
      // The dialog's close action and its visible button must be the same object, so that both
      // lead to the battle's end.
      EXPECT_EQ(dialog.spec.closeButton, dialog.spec.buttons.front());
      EXPECT_EQ(dialog.spec.parent.Get(), Panel(scene)->Find("Dialogs"));
      ASSERT_NE(scene->DialogPrefab, nullptr);
      EXPECT_EQ(dialog.spec.prefab.Get(), scene->DialogPrefab) << "the battle's template";
      EXPECT_EQ(Current(), "Battle");
      dialog.Press("閉じる");
      ASSERT_TRUE(animator);
      // Checked before the loop runs on, while the trigger is still set and not yet used up by a
      // transition.
      EXPECT_TRUE(animator->IsTriggerSet("Hide"));
    }
    // Both branches must leave the battle, with or without an answer dialog.
    RunUntil([] { return Current() == "Home"; });
    EXPECT_EQ(Current(), "Home");
  }
}

// A copy of the panel (its template instantiated) applies through its own button, pressed by
// pointer, with the original gone.
TEST_F(FriendRequestTest, ACopiedPanelAppliesByPointer) {
  BattleScene* scene = WonWithAStranger();
  ASSERT_NE(scene, nullptr);
  engine::Node* original = Panel(scene);
  engine::Node* copy = engine::Node::Instantiate(*original, original->Parent());
  // With the original destroyed, only a handler bound to the copy's own component can still send
  // the request.
  engine::Node::Destroy(original);
  for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.016);
  server->ClearRecords();
  // The None answer opens no dialog, so the test is about the sent call alone.
  server->Answer("ActionConfirmFriend", "user { user_api_response { friend_api_status: FRIEND_API_STATUS_NONE } }");
  engine::Node* apply = copy->Find("Window/ApplyButton");
  ASSERT_TRUE(apply);
  ASSERT_TRUE(engine::ui::testing::Pointer([](double dt) { engine::MainLoop::Tick(dt); }).Tap(apply));
  RunUntil([&] { return !Sent("ActionConfirmFriend").empty() && !shell->loading; });
  EXPECT_EQ(Sent("ActionConfirmFriend").size(), 1u);
}

// The panel fades in on its offer, and its "Hide" (what the close sets while the battle leaves)
// takes it off the screen.
TEST_F(FriendRequestTest, AHiddenPanelLeavesTheScreen) {
  BattleScene* scene = WonWithAStranger();
  ASSERT_NE(scene, nullptr);
  // The panel fades in from transparent, so the test waits until the name is really visible.
  RunUntil([&] { return engine::ui::ShownToPlayer(*Panel(scene)->Find("Window/UserName")); });
  // Shows that the panel has content first; otherwise the empty dump at the end would prove
  // nothing.
  EXPECT_FALSE(engine::ui::DumpContent(*Panel(scene)).empty());
  scene->BattleResultController->FriendRequestAnimator->SetTrigger("Hide");
  for (int i = 0; i < 3; ++i) engine::MainLoop::Tick(0.016);
  EXPECT_EQ(PanelState(scene), "Hidden");
  EXPECT_EQ(engine::ui::DumpContent(*Panel(scene)), std::vector<std::string>{});
}

TEST_F(FriendRequestTest, AFailedRequestShowsOnlyTheBatchErrorAndTheBattleDoesNotEnd) {
  BattleScene* scene = WonWithAStranger();
  ASSERT_NE(scene, nullptr);
  engine::Ref<engine::media::Animator> animator(scene->BattleResultController->FriendRequestAnimator);
  shell->dialogs.clear();
  server->ClearRecords();
  for (int i = 0; i < 2; ++i) {  // the call and its silent retry
    server->Fault({{"kind", "item_error"}, {"name", "ActionConfirmFriend"}, {"code", 9}, {"title", "Error"},
                   {"message", "refused"}});
  }
  Tap(scene, "Window/ApplyButton");
  RunUntil([&] { return !shell->dialogs.empty(); });
  Settle();
  // A single dialog means that the batch error was shown and FriendApplyAsync added none of its
  // own.
  ASSERT_EQ(shell->dialogs.size(), 1u);
  EXPECT_EQ(shell->dialogs.front()->ButtonNames(), std::vector<std::string>{api::testing::kTitle});
  EXPECT_EQ(Current(), "Battle");
  EXPECT_EQ(PanelState(scene), "Shown");
  // An unset trigger shows that FriendRequestClose did not run, so the player can try again.
  EXPECT_FALSE(animator->IsTriggerSet("Hide"));
}

}  // namespace
}  // namespace kavro::scenes::battle::ui::battleresult::script
