/*
 * Drives a live shell through its public calls and checks what reaches the nodes: boxes, loading
 * panel, busy overlay, shown progress, holding-limit hooks, end-of-frame work and focus. The
 * fixture records opened boxes through a static callback, so tests can read `opened` for what a
 * box showed after the box itself is gone. Scene changes, box animations and loads take frames to
 * finish, so the tests advance them by hand with Frame, Frames or Run. An engine::Ref that turns
 * false is how they see that a box was destroyed.
 */
#include "kavro/types/rpc.msg.h"
#include "kavro/types/user.msg.h"
#include "shell/game_scene.h"

#include <gtest/gtest.h>

#include "api/data_manager.h"
#include "api/grpc_util.h"
#include "binding/data_binding.h"
#include "engine/reflect/registry.h"
#include "framework/addressables_util.h"
#include "messages/message.h"
#include "engine/platform/device_services.h"
#include "framework/notification_manager.h"
#include "shell/loading.h"
#include "shell/shell_dialog.h"
#include "shell/shell_test_support.h"

namespace kavro::scenes::game {
namespace {

using controls::dialogbox::DialogBox;
using core::GameManager;

core::ButtonActionPtr Action(std::string name) {
  auto a = std::make_shared<core::ButtonAction>();
  a->Name = std::move(name);
  return a;
}

class GameSceneTest : public testing::ShellTest {
 protected:
  void SetUp() override {
    // The callback is static and captures this fixture, so each test installs its own and a record
    // never lands in the vector of an earlier one.
    ShellTest::SetUp();
    GameScene::OnBoxOpened = [this](const GameScene::OpenedBox& box) { opened.push_back(box); };
  }
  std::vector<GameScene::OpenedBox> opened;
};

TEST_F(GameSceneTest, BoxesComeClosedFromTheirTemplateIntoTheirLayerAndReportTheirOpening) {
  auto yes = Action("はい");
  DialogBox* message = shell->CreateMessageBox("Text", {yes, Action("いいえ")});
  DialogBox* dialog = shell->CreateDialogBox("Caption", "Body", {yes});
  for (DialogBox* box : {message, dialog}) {
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->GetNode()->ActiveSelf());
    EXPECT_EQ(box->GetNode()->Parent(), shell->DialogBoxs.Get());
  }
  EXPECT_FALSE(message->Title);
  EXPECT_EQ(dialog->Title->text, "Caption");

  // A template and a parent of the caller's; the typed form answers null for another type.
  engine::Node* parent = engine::Node::Create("Elsewhere");
  // The dialog box serves as the template here, so the result has a title although
  // CreateMessageBox made it: the template decides the form, not the method called. An explicit
  // parent also takes the place of the layer's node.
  DialogBox* own = shell->CreateMessageBox("Own", {yes}, nullptr, dialog, true, parent);
  EXPECT_EQ(own->GetNode()->Parent(), parent);
  EXPECT_TRUE(own->Title);  // copied from the titled box
  struct Other : DialogBox {};
  EXPECT_EQ(shell->CreateMessageBox<Other>("x", {yes}), nullptr);

  // The server layer's form: the error layer, and its own template through the spec.
  core::MessageBoxSpec spec;
  spec.title = "Error";
  spec.message = "Down";
  spec.buttons = {Action("タイトルへ戻る")};
  spec.layer = core::DialogLayer::Error;
  core::ShellDialogPtr error = shell->CreateDialogBox(spec);
  DialogBox* errorBox = static_cast<ShellDialogBox*>(error.get())->Box();
  EXPECT_EQ(errorBox->GetNode()->Parent(), shell->ErrorDialogBoxs.Get());
  // The spec is reused with its layer still set to Error, yet the box lands under `parent`: a
  // parent in the spec wins over the layer.
  spec.prefab = message->GetNode();
  spec.parent = parent;
  DialogBox* fromSpec = static_cast<ShellDialogBox*>(shell->CreateMessageBox(spec).get())->Box();
  EXPECT_EQ(fromSpec->GetNode()->Parent(), parent);

  message->Open();
  error->Open();
  // Five boxes have been created by now but only two opened, so a count of two shows that creating
  // a box reports nothing.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].message, "Text");
  EXPECT_EQ(opened[0].buttons, (std::vector<std::string>{"はい", "いいえ"}));
  EXPECT_EQ(opened[0].layer, core::DialogLayer::Normal);
  EXPECT_EQ(opened[1].title, "Error");
  EXPECT_EQ(opened[1].layer, core::DialogLayer::Error);

  // Defaults: the message box is destroyed once closed, the dialog box kept.
  dialog->Open();
  // Refs are taken before the boxes close because the raw `message` pointer is no longer usable
  // once its box is destroyed. The frames before Close let the opening play, the ones after it let
  // the closing end.
  engine::Ref<DialogBox> m(message), d(dialog);
  Frames(20);
  message->Close();
  dialog->Close();
  Frames(30);
  EXPECT_FALSE(m);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->GetNode()->ActiveSelf());
}

TEST_F(GameSceneTest, EveryBoxsButtonsAndCloseButtonLieOnTheScreenAndAct) {
  std::vector<std::string> pressed;
  auto action = [&](std::string name) {
    auto a = Action(name);
    a->Action = [&pressed, name] { pressed.push_back(name); };
    return a;
  };
  for (bool titled : {false, true}) {
    SCOPED_TRACE(titled);
    // Each press closes and destroys its box, so each of the six pairs of form and button gets a
    // new one. The dialog form passes true as its last argument because dialog boxes are otherwise
    // kept after closing.
    for (const char* button : {"Buttons/Button0", "Buttons/Button1", "CloseButton"}) {
      pressed.clear();
      DialogBox* box = titled ? shell->CreateDialogBox("Caption", "Body", {action("a"), action("b")}, action("close"),
                                                       nullptr, true)
                              : shell->CreateMessageBox("Text", {action("a"), action("b")}, action("close"));
      ASSERT_TRUE(box);
      engine::Ref<DialogBox> ref(box);
      box->Open();
      Frames(30);
      // The tap goes through the pointer to the button's node instead of calling the action, so
      // the test also depends on where the layout puts the button.
      ASSERT_TRUE(Pointer().Tap(box->GetNode()->Find(std::string("Window/") + button)));
      Frames(30);
      const std::string expected =
          button == std::string("Buttons/Button0") ? "a" : button == std::string("Buttons/Button1") ? "b" : "close";
      EXPECT_EQ(pressed, std::vector<std::string>{expected}) << button;
      EXPECT_FALSE(ref);  // closed and gone
    }
  }
}

TEST_F(GameSceneTest, AFullChangeClosesTheNormalBoxesUnderTheLoadingScreenAndKeepsTheErrorOnesAbove) {
  DialogBox* box = shell->CreateMessageBox("Open", {Action("OK")});
  box->Open();
  engine::Ref<DialogBox> normal(box);
  // The wait starts before the scene change so that its outcome can be read afterwards: a box
  // closed by the shell completes it with null instead of a pressed button.
  auto answer = box->Wait();
  core::MessageBoxSpec spec;
  spec.message = "Error";
  spec.layer = core::DialogLayer::Error;
  auto error = shell->CreateMessageBox(spec);
  error->Open();
  engine::Ref<DialogBox> kept(static_cast<ShellDialogBox*>(error.get())->Box());
  shell->StartSimpleLoading();
  ASSERT_TRUE(shell->IsSimpleLoading());

  auto change = GameManager::ChangeScene("A", nullptr, GameManager::LoadingType::Normal);
  // A single frame leaves the change under way, which is the state the next checks need; Run then
  // takes it to its end.
  Frame();
  // The overlay went, the box was closed with no button, the camera is on, the panel shows.
  EXPECT_FALSE(shell->IsSimpleLoading());
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), nullptr);
  EXPECT_TRUE(shell->ProvisionalCamera->Enabled());
  EXPECT_TRUE(shell->Loading->GetNode()->ActiveSelf());
  shell->StartSimpleLoading();  // never over the loading screen
  EXPECT_FALSE(shell->IsSimpleLoading());
  Run(change);
  EXPECT_EQ(Current(), "A");
  EXPECT_FALSE(normal);
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->GetNode()->ActiveSelf());
  EXPECT_FALSE(shell->IsLoading());
  EXPECT_FALSE(shell->Loading->GetNode()->ActiveSelf());
  EXPECT_FALSE(shell->ProvisionalCamera->Enabled());
  // The error layer is drawn (and hit) above the loading screen.
  EXPECT_GT(shell->ErrorDialogBoxs->GetComponent<engine::ui::Canvas>()->EffectiveSortingOrder(),
            shell->Loading->GetComponentInParent<engine::ui::Canvas>()->EffectiveSortingOrder());

  // A fast change shows the overlay and the quick panel without tips; without a camera the
  // switches are skipped.
  engine::Object::DestroyImmediate(shell->ProvisionalCamera->GetNode());
  auto fast = GameManager::ChangeScene("B");
  Frame();
  EXPECT_TRUE(shell->IsSimpleLoading());
  EXPECT_FALSE(shell->Loading->Tips->IsEnabled());
  Run(fast);
  EXPECT_EQ(Current(), "B");
  EXPECT_FALSE(shell->IsSimpleLoading());
  EXPECT_FALSE(shell->Loading->GetNode()->ActiveSelf());
}

TEST_F(GameSceneTest, TheShownProgressNeverGoesDownUntilReset) {
  struct Row {
    float current, whole, shown;
  };
  shell->ResetProcess();
  // Only `whole` moves the bar, and only upwards. From 0, the 20 is taken, 10 and 0 leave it at 20
  // even though `current` rises to 60, and 55.5 is taken although `current` drops to 10.
  for (Row row : {Row{30, 20, 20}, Row{50, 10, 20}, Row{60, 0, 20}, Row{10, 55.5f, 55.5f}}) {
    shell->Process(row.current, row.whole);
    EXPECT_EQ(shell->GetProcess(), row.shown);
    EXPECT_EQ(shell->Loading->ProgressBar->Value(), row.shown);
  }
  EXPECT_EQ(shell->Loading->PercentText->text, "55.50%");
  shell->ResetProcess();
  EXPECT_EQ(shell->GetProcess(), 0);
  EXPECT_EQ(shell->Loading->PercentText->text, "0.00%");
}

TEST_F(GameSceneTest, TheHoldingLimitButtonsFollowTheLoadedBoxScreenAndTheLimit) {
  int admiral = 0, battleark = 0, clear = 0;
  GameScene::Hooks().admiralLimitExtendDialogOpen = [&] { ++admiral; };
  GameScene::Hooks().battlearkLimitExtendDialogOpen = [&] { ++battleark; };
  shell->ExtendDialogOpen();  // no box screen: nothing
  shell->AllClearClick();
  // With the confirmation hook still unset, the click must pass without calling anything; the same
  // click counts once the hook is installed below.
  EXPECT_EQ(clear, 0);
  GameScene::Hooks().formationClearConfirmation = [&] { ++clear; };
  shell->AllClearClick();
  EXPECT_EQ(clear, 1);

  auto user = std::make_shared<api::types::user::All>();
  user->SetProfile(std::make_shared<api::types::user::Profile>());
  // The two values take different branches: 999 admirals still lets the extend hook run on
  // AdmiralBox, while 1000 battlearks on Dismantle leaves its hook uncalled and opens the notice
  // box instead.
  user->Profile()->SetMaxAdmiral(999);
  user->Profile()->SetMaxBattleark(1000);
  auto result = std::make_shared<api::types::RpcResult>();
  result->SetUser(user);
  api::GrpcUtil::SetRpcResult(result);
  api::DataManager::InstallDataSources();
  RegisterScreen("AdmiralBox");
  RegisterScreen("Dismantle");
  Run(GameManager::ChangeScene("AdmiralBox"));
  shell->ExtendDialogOpen();
  EXPECT_EQ(admiral, 1);
  Run(GameManager::ChangeScene("Dismantle"));
  shell->ExtendDialogOpen();
  EXPECT_EQ(battleark, 0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].message, "これ以上拡張することはできません。");
  EXPECT_EQ(opened[0].buttons, std::vector<std::string>{"閉じる"});
  EXPECT_EQ(shell->LastMessageBox()->GetNode()->Parent(), shell->DialogBoxs.Get());
}

// Notifies its path in every late update, at the default order.
class NotifyingProbe : public engine::Component {
 public:
  void LateUpdate() override { core::binding::DataBinding::Notify("Probe", false); }
};

TEST_F(GameSceneTest, TheEndOfEachFrameForgetsItsNotifiedPathsAfterEveryLateUpdateAndCompletesReleases) {
  using core::binding::DataBinding;
  kavro::messages::RegisterReflection();
  AddSounds();
  auto value = std::make_shared<api::types::Reward>();
  value->SetCount(1);
  DataBinding::Set("Probe", value);
  // The probe notifies the same path in late update. If the notified paths were forgotten before
  // that call, "Probe" would still count as notified in the next frame and the Notify in the loop
  // would have no effect.
  engine::Node::Create("Probe")->AddComponent<NotifyingProbe>();
  // A path notified in one frame is notified afresh in the next: the read sees the new value.
  for (int32_t count : {2, 3}) {
    Frame();
    // The first pass reads 1, sets 2 and reads 2; the second reads 2, sets 3 and reads 3. The read
    // ahead of each change gives the binding an old value that Notify has to displace.
    EXPECT_EQ(DataBinding::GetValue<int32_t>("Probe.Count"), count - 1);
    value->SetCount(count);
    DataBinding::Notify("Probe", false);
    EXPECT_EQ(DataBinding::GetValue<int32_t>("Probe.Count"), count);
  }

  auto load = kavro::addressable::AddressablesUtil::LoadAsset<engine::media::AudioClip>("SE/main_SE001.wav");
  Run(load);
  auto clip = load.Result();
  ASSERT_TRUE(clip);
  kavro::addressable::AddressablesUtil::ReleaseAsset(clip);
  // Releasing only brings the count to 0; the entry goes at the end of the frame, when the count
  // reads -1. The local `clip` keeps the object alive, so its address can still be used for the
  // lookup.
  EXPECT_EQ(kavro::addressable::AddressablesUtil::CountOf(clip.get()), 0);
  Frame();
  EXPECT_EQ(kavro::addressable::AddressablesUtil::CountOf(clip.get()), -1);
}

TEST_F(GameSceneTest, TheFocusReachesTheShellAndTheNotificationManager) {
  EXPECT_TRUE(core::notification::NotificationManager::IsApplicationFocus());
  engine::platform::Application::NotifyFocus(false);
  // One platform notification has to reach both the shell's own field and the manager's static
  // state, so both are read after the loss of focus.
  EXPECT_FALSE(shell->IsApplicationFocus);
  EXPECT_FALSE(core::notification::NotificationManager::IsApplicationFocus());
  engine::platform::Application::NotifyFocus(true);
  EXPECT_TRUE(core::notification::NotificationManager::IsApplicationFocus());
}

}  // namespace
}  // namespace kavro::scenes::game
