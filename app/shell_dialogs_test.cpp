/*
 * Drives a shell dialog from creation to destruction on a real main loop: built hidden, opened and
 * logged, answered by a button press, then destroyed. A second dialog from the same spec covers
 * the message-box form and the normal layer.
 */
#include "app/shell_dialogs.h"

#include <gtest/gtest.h>

#include "app/boot.h"
#include "app/road.h"
#include "base/log.h"
#include "engine/core/world.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/ui_system.h"

namespace kavro::app {
namespace {

core::ButtonActionPtr Action(std::string name) {
  auto a = std::make_shared<core::ButtonAction>();
  a->Name = std::move(name);
  return a;
}

// Runs whole frames at 60 per second and drops any fraction: 0.5 gives 30 ticks.
void RunFor(double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine::MainLoop::Tick(1.0 / 60);
}

TEST(ShellDialogsTest, TheShellOpensDialogBoxesInItsLayersAndAnswersWithThePressedButton) {
  engine::World::AttachToMainLoop();
  engine::ui::UISystem::AttachToMainLoop();
  engine::Node* node = engine::Node::Create("GameScene");
  auto* shell = node->AddComponent<GameScene>();
  ASSERT_EQ(GameScene::Current(), shell);

  auto title = Action("タイトルへ戻る");
  auto retry = Action("再接続");
  core::MessageBoxSpec spec;
  spec.title = "Caption";
  spec.message = "Text";
  spec.buttons = {title, retry};
  spec.closeButton = Action("");
  spec.closeButton->AutoClose = false;
  spec.layer = core::DialogLayer::Error;
  spec.isHideCloseButton = true;
  spec.isMuteCloseButtonSE = true;
  core::ShellDialogPtr dialog = shell->CreateDialogBox(spec);
  // The cast is unchecked and relies on the shell handing out ShellDialogBox objects.
  auto* box = static_cast<ShellDialogBox*>(dialog.get())->Box();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetNode()->Parent()->Name(), "ErrorDialogBoxs");
  EXPECT_FALSE(box->GetNode()->ActiveSelf());

  {
    base::LogCapture capture;
    dialog->Open();
    EXPECT_TRUE(capture.Contains(base::Level::kError, "kavro-client: dialog: Caption: Text [タイトルへ戻る, 再接続]"));
  }
  // Opening a dialog marks the road as failed; this is shared state, hence the reset at the end of
  // the test.
  EXPECT_EQ(Road::Status(), RoadStatus::Failed);
  EXPECT_TRUE(box->GetNode()->ActiveSelf());
  EXPECT_EQ(box->Title->text, "Caption");
  EXPECT_EQ(box->Description->text, "Text");
  EXPECT_EQ(box->Buttons[1]->Text->text, "再接続");
  // The spec has two actions for three built buttons, so the third one is hidden.
  EXPECT_FALSE(box->Buttons[2]->GetNode()->ActiveSelf());
  EXPECT_FALSE(box->CloseButton->GetNode()->ActiveSelf());

  auto answer = dialog->Wait();
  RunFor(0.3);
  box->GlayoutButton->Event.Invoke();  // the backdrop of an error dialog does nothing
  EXPECT_FALSE(answer.IsCompleted());
  box->Buttons[1]->Event.Invoke();
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), retry);
  // Taken while the box is alive; it goes empty on destruction, whereas the raw pointer would
  // dangle and could not be tested.
  engine::Ref<controls::dialogbox::DialogBox> closing(box);
  RunFor(0.5);
  EXPECT_FALSE(closing);  // destroyed once closed

  // The message-box form has no title line; the normal layer is its own node.
  spec.layer = core::DialogLayer::Normal;
  core::ShellDialogPtr message = shell->CreateMessageBox(spec);
  auto* plain = static_cast<ShellDialogBox*>(message.get())->Box();
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetNode()->Parent()->Name(), "DialogBoxs");
  EXPECT_FALSE(plain->Title);
  // The spec still holds the title "Caption", so this shows that the message-box form drops it
  // from the text too.
  EXPECT_EQ(static_cast<ShellDialogBox*>(message.get())->Text(), "Text");

  engine::Object::Destroy(node);
  engine::MainLoop::Tick(1.0 / 60);
  Road::Reset();
}

}  // namespace
}  // namespace kavro::app
