// A laid-out dialog wires its controls by persistent calls: a copy of its screen acts on the copy.
#include "shell/layout_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "shell/layout_nodes.h"
#include "shell/shell_test_support.h"
#include "ui/widgets/dialog_box.h"

namespace kavro::scenes::layout {
namespace {

using controls::dialogbox::DialogBox;

class Answers : public engine::CloneableComponent<Answers> {
 public:
  std::string said;
  void Yes() { said += "yes;"; }
  void Closed() { said += "closed;"; }
};

class LayoutDialogTest : public game::testing::ShellTest {
 protected:
  // A screen with the dialog "Ask": "はい" leaves it open, its close button and backdrop close it
  // after telling the screen's Answers.
  static engine::Node* Screen() {
    engine::Node* root = ScreenRoot("AskScreen");
    auto* answers = root->AddComponent<Answers>();
    Dialog("Ask", root, {Call("はい", answers, &Answers::Yes), Closes("いいえ")},
           Call("", answers, &Answers::Closed, true));
    return root;
  }
  static void Press(engine::Node* screen, const std::string& path) { Pointer().Tap(path, screen); }
  static DialogBox* OpenAsk(engine::Node* screen) {
    screen->SetActive(true);
    auto* box = screen->Find("Ask")->GetComponent<DialogBox>();
    box->Open();
    Frames(60);
    return box;
  }
};

TEST_F(LayoutDialogTest, ACopiedDialogsButtonsCallTheCopyAndCloseByPointer) {
  engine::Node* screen = Screen();
  engine::Node* copy = engine::Node::Instantiate(*screen);
  auto* answers = copy->GetComponent<Answers>();
  DialogBox* box = OpenAsk(copy);
  EXPECT_EQ(box->Buttons[0]->Text->text, "はい");
  EXPECT_EQ(box->Buttons[1]->Text->text, "いいえ");

  Press(copy, "Ask/Buttons/Button0");
  EXPECT_EQ(answers->said, "yes;");
  EXPECT_TRUE(box->GetNode()->ActiveSelf()) << "a plain call leaves the dialog open";
  EXPECT_EQ(screen->GetComponent<Answers>()->said, "") << "the template's target is not called";

  Press(copy, "Ask/Close");
  Frames(60);
  EXPECT_EQ(answers->said, "yes;closed;");
  EXPECT_FALSE(box->GetNode()->ActiveSelf());

  OpenAsk(copy);
  Press(copy, "Ask/Buttons/Button1");
  Frames(60);
  EXPECT_EQ(answers->said, "yes;closed;") << "a closing button calls nothing";
  EXPECT_FALSE(box->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace kavro::scenes::layout
