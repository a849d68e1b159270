/*
 * Drives a DialogBox through simulated taps and frames and checks when it opens, closes, answers
 * and plays a sound. The fixture builds a new box for each test; a test then calls Initialize,
 * opens the box, takes a task from Wait() and taps a point or calls the box directly. Frame() and
 * Run() move the animation on, so the expectations between them separate what happens at the tap
 * itself from what waits for the animation to end.
 */
#include "ui/widgets/dialog_box.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/analytics_sink.h"
#include "engine/task/when_all.h"
#include "framework/game_manager.h"
#include "ui/widgets/widget_test_support.h"

namespace kavro::controls::dialogbox {
namespace {

using Action = DialogBox::ButtonAction;
using ActionPtr = DialogBox::ButtonActionPtr;
using Strings = std::vector<std::string>;

// The window covers x 560 to 1360 and y 240 to 840, so a tap at (100, 100) meets only the
// full-screen backdrop. The slots sit at x 700, 900 and 1100 and are 100 wide, so they overlap
// neither each other nor the close button.
constexpr engine::Vector2 kBackdrop{100, 100};
constexpr engine::Vector2 kClose{1300, 800};
engine::Vector2 Slot(int i) { return {700.0f + 200 * i, 400}; }

class DialogBoxTest : public testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    root = Box("Dialog", {960, 540}, {1920, 1080});
    // The node stays inactive while the references are wired, so that Awake finds them set when
    // the last line activates it. The first test relies on this: OpenedRect already holds the
    // window's 800 by 600 before Initialize is called.
    root->SetActive(false);
    dialog = root->AddComponent<DialogBox>();
    dialog->GlayoutButton = Target("Backdrop", {960, 540}, {1920, 1080}, root)->AddComponent<core::ui::button::BaseButton>();
    // The window is a sibling of the buttons, not their parent, so animating its size leaves the
    // tap areas of the buttons where they are.
    dialog->WindowRect = Box("Window", {960, 540}, {800, 600}, root)->GetRectTransform();
    for (int i = 0; i < 3; ++i) {
      engine::Node* slot = Target("Slot" + std::to_string(i), Slot(i), {100, 100}, root);
      auto* b = slot->AddComponent<button::TextButton>();
      b->Text = engine::Node::Create("Label", slot)->AddComponent<engine::ui::Text>();
      dialog->Buttons.emplace_back(b);
    }
    dialog->CloseButton = Target("Close", kClose, {100, 100}, root)->AddComponent<core::ui::button::BaseButton>();
    dialog->Title = engine::Node::Create("Title", root)->AddComponent<engine::ui::Text>();
    root->SetActive(true);
  }
  // With no action given, the button does nothing but close the box; with autoClose false, it runs
  // its action and the box stays open.
  ActionPtr Make(std::string name, std::function<void()> action = nullptr, bool autoClose = true) {
    auto a = std::make_shared<Action>();
    a->Name = std::move(name);
    a->Action = std::move(action);
    a->AutoClose = autoClose;
    return a;
  }
  // Runs past the end of the opening animation, since an ordinary Close() is ignored until then. A
  // failed ASSERT here leaves only this helper, not the calling test.
  void OpenFully() {
    dialog->Open();
    Run(0.3);
    ASSERT_FALSE(dialog->IsPlayingAnimation);
  }
  engine::Vector2 WindowSize() const { return dialog->WindowRect->SizeDelta(); }

  engine::Node* root = nullptr;
  DialogBox* dialog = nullptr;
};

TEST_F(DialogBoxTest, TheBackdropAnswersWithTheDefaultCloseActionAndTheClosingSound) {
  EXPECT_EQ(dialog->OpenedRect, (engine::Vector2{800, 600}));
  dialog->Initialize("Title", "Text", {Make("OK")}, nullptr, false, false);
  // Initialize hides the box that SetUp had activated; opening is a separate step.
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(dialog->Title->text, "Title");
  EXPECT_EQ(dialog->Buttons[0]->Text->text, "OK");
  // One action was given for three slots, so the slots left over are hidden.
  EXPECT_FALSE(dialog->Buttons[1]->GetNode()->ActiveSelf());

  dialog->Open();
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_FALSE(dialog->IsOpen());  // no height before the first animation frame
  Frame();
  EXPECT_TRUE(dialog->IsOpen());
  EXPECT_TRUE(dialog->IsPlayingAnimation);
  Run(0.3);
  EXPECT_EQ(WindowSize(), (engine::Vector2{800, 600}));

  auto answer = dialog->Wait();
  Tap(kBackdrop);
  ASSERT_TRUE(answer.IsCompleted());  // answered when the closing starts
  ActionPtr closed = answer.Result();
  ASSERT_TRUE(closed);
  // The null closeButton passed to Initialize is replaced by a default action, named "Close" and
  // without a callback, and the backdrop answers with it.
  EXPECT_EQ(closed->Name, "Close");
  EXPECT_FALSE(closed->Action);
  EXPECT_EQ(Playing(), (Strings{"system3:main_SE004"}));
  // The tap only starts the closing: the window still has its height, so IsOpen() holds, and the
  // node is deactivated once the animation has shrunk the window to nothing.
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_TRUE(dialog->IsOpen());
  Run(0.4);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_EQ(WindowSize(), (engine::Vector2{0, 0}));
  EXPECT_FALSE(dialog->IsPlayingAnimation);
}

TEST_F(DialogBoxTest, OnlyTheLatestWaitAnswersAndCloseIsIgnoredWhileAnimating) {
  dialog->Initialize(std::nullopt, std::nullopt, {Make("OK")}, nullptr, false, false);
  auto first = dialog->Wait();
  auto second = dialog->Wait();
  dialog->Open();
  Frame();
  // One frame into the opening, an ordinary Close() neither answers nor stops the animation.
  // ForceClose() below gets through, and its answer is null because no button caused it.
  dialog->Close();
  Frame();
  EXPECT_FALSE(second.IsCompleted());
  EXPECT_TRUE(dialog->IsPlayingAnimation);
  dialog->ForceClose();
  ASSERT_TRUE(second.IsCompleted());
  EXPECT_EQ(second.Result(), nullptr);
  EXPECT_FALSE(first.IsCompleted());
  Run(0.4);
  EXPECT_FALSE(root->ActiveSelf());
  EXPECT_FALSE(first.IsCompleted());
}

TEST_F(DialogBoxTest, OpenDuringClosingDoesNothingWhileForceOpenReversesIt) {
  // The last argument mutes the closing sound for the whole box, which the final expectation
  // checks after two closings.
  dialog->Initialize(std::nullopt, std::nullopt, {}, nullptr, false, true);
  OpenFully();
  dialog->Close();
  Run(0.1);
  // At 0.1 s the box is still shrinking, so this Open() is dropped and not queued: 0.4 s later the
  // box is hidden. ForceOpen() at the same point below brings it back to full size.
  dialog->Open();
  Run(0.4);
  EXPECT_FALSE(root->ActiveSelf());

  OpenFully();
  dialog->Close();
  Run(0.1);
  dialog->ForceOpen();
  Run(0.4);
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_EQ(WindowSize(), (engine::Vector2{800, 600}));
  EXPECT_TRUE(Playing().empty());  // muted dialog
}

TEST_F(DialogBoxTest, ButtonActionsRunInOrderAndCloseOnlyWithAutoClose) {
  std::vector<std::string> ran;
  auto stay = Make("Stay", [&] { ran.push_back("stay"); }, false);
  auto go = Make("Go");
  auto close = Make("X", [&] { ran.push_back("close"); });
  // Actions match slots by index. The null hides the middle slot without moving the next action
  // up, so "Go" answers at Slot(2).
  dialog->Initialize(std::nullopt, std::nullopt, {stay, nullptr, go}, close, false, false);
  EXPECT_FALSE(dialog->Buttons[1]->GetNode()->ActiveSelf());
  dialog->Open();
  Frame();
  // The close button's own action runs even while the dialog animates; the close is ignored.
  auto answer = dialog->Wait();
  Tap(kClose);
  EXPECT_EQ(ran, (Strings{"close"}));
  EXPECT_FALSE(answer.IsCompleted());
  Tap(Slot(0));  // the guarded action waits for the animation
  EXPECT_EQ(ran, (Strings{"close"}));
  Run(0.3);
  Tap(Slot(0));
  EXPECT_EQ(ran, (Strings{"close", "stay"}));
  EXPECT_FALSE(answer.IsCompleted());
  // "Go" has no callback, yet it closes through AutoClose, and the answer is the very object
  // passed to Initialize.
  Tap(Slot(2));
  ASSERT_TRUE(answer.IsCompleted());
  EXPECT_EQ(answer.Result(), go);
}

TEST_F(DialogBoxTest, AnActionRefusesAnotherPressUntilItIsDoneWhateverTheGamesInputLock) {
  Strings ran;
  bool fail = true;
  // Neither action closes the box, so it stays open for all the presses below.
  auto second = Make("Second", [&] { ran.push_back("second"); }, false);
  auto first = Make("First", [&] {
    ran.push_back("first");
    // The nested press goes straight to the button's event. It is refused while the first action
    // runs, which is why "second" is missing from the list after both taps on the first slot.
    dialog->Buttons[1]->Event.Invoke();  // a press of the other button while this one runs
    if (fail) {
      fail = false;
      throw std::runtime_error("the first action failed");
    }
  }, false);
  dialog->Initialize(std::nullopt, std::nullopt, {first, second}, nullptr, false, false);
  OpenFully();
  Tap(Slot(0));  // the pointer's dispatch reports the failure and goes on
  EXPECT_EQ(ran, (Strings{"first"}));
  // A failed action frees the buttons again.
  Tap(Slot(0));
  EXPECT_EQ(ran, (Strings{"first", "first"}));
  Tap(Slot(1));
  EXPECT_EQ(ran, (Strings{"first", "first", "second"}));
  // While the game holds its input lock the button refuses a tap, but the box's own guard does
  // not ask the lock: a press the game makes itself still runs.
  core::ActionLock input;
  Tap(Slot(1));
  EXPECT_EQ(ran.size(), 3u);
  dialog->Buttons[1]->Event.Invoke();
  EXPECT_EQ(ran, (Strings{"first", "first", "second", "second"}));
}

TEST_F(DialogBoxTest, TheClosingSoundFollowsTheDialogTypeAndItsMutes) {
  struct Case {
    DialogType type;
    bool muteAction;
    Strings sounds;
  };
  const Case cases[] = {
      {DialogType::Normal, false, {"system3:main_SE004"}},
      {DialogType::Adv, false, {"system3:main_SE004"}},
      {DialogType::Battle, false, {"battle3:BSE06_004"}},
      {DialogType::Battle, true, {}},
  };
  for (const Case& c : cases) {
    // The same box serves each case, so every round initializes it again, lets the closing finish
    // and silences the sounds; otherwise one case's sound would show up in the next.
    auto ok = Make("OK");
    ok->IsMuteCloseSE = c.muteAction;
    dialog->DialogType = c.type;
    dialog->Initialize(std::nullopt, std::nullopt, {ok}, nullptr, false, false);
    OpenFully();
    Tap(Slot(0));
    EXPECT_EQ(Playing(), c.sounds) << static_cast<int>(c.type);
    Run(0.4);
    Silence();
  }
  // An unknown type still closes; the missing sound is reported.
  engine::platform::AnalyticsSink::Reset();
  // The enum has a fixed underlying type, so 7 is a valid value to hold although no enumerator has
  // it.
  dialog->DialogType = static_cast<DialogType>(7);
  dialog->Initialize(std::nullopt, std::nullopt, {Make("OK")}, nullptr, false, false);
  OpenFully();
  auto answer = dialog->Wait();
  Tap(Slot(0));
  EXPECT_TRUE(answer.IsCompleted());
  EXPECT_TRUE(Playing().empty());
  Run(0.4);
  EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(DialogBoxTest, ADestroyOnCloseDialogGoesAfterItsAnswerAndReopenRunsBetweenShrinkAndGrow) {
  dialog->Initialize(std::nullopt, std::nullopt, {Make("OK")}, nullptr, false, false);
  OpenFully();
  int reopened = 0;
  engine::Forget(dialog->ReOpenAsync([&] { ++reopened; }));
  // After 0.1 s the window is still shrinking, so the callback has not run. By 0.4 s it has run
  // once and the window has grown back to its opened size.
  Run(0.1);
  EXPECT_EQ(reopened, 0);
  EXPECT_LT(WindowSize().x, 800);
  Run(0.3);
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(WindowSize(), (engine::Vector2{800, 600}));
  EXPECT_FALSE(dialog->IsPlayingAnimation);

  dialog->Initialize(std::nullopt, std::nullopt, {Make("OK")}, nullptr, true, false);
  OpenFully();
  // The Ref turns false when the box is destroyed, whereas the raw pointer would dangle, so the
  // last check asks the Ref alone.
  engine::Ref<DialogBox> alive(dialog);
  auto answer = dialog->Wait();
  Tap(Slot(0));
  EXPECT_TRUE(answer.IsCompleted());
  EXPECT_TRUE(alive);
  Run(0.4);
  EXPECT_FALSE(alive);
}

TEST_F(DialogBoxTest, NoAnimationOpenShowsAtOnceAndClosesNormally) {
  dialog->Initialize(std::nullopt, std::nullopt, {}, nullptr, false, false);
  dialog->NoAnimationOpen();
  // No frame has run since the call, so the full size was set by the call itself and not by an
  // animation.
  EXPECT_EQ(WindowSize(), (engine::Vector2{800, 600}));
  EXPECT_FALSE(dialog->IsPlayingAnimation);
  dialog->HideCloseButton();
  EXPECT_FALSE(dialog->CloseButton->GetNode()->ActiveSelf());
  dialog->ShowCloseButton();
  auto answer = dialog->Wait();
  Tap(kClose);
  EXPECT_TRUE(answer.IsCompleted());
  Run(0.4);
  EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
}  // namespace kavro::controls::dialogbox
