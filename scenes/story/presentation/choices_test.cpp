// The story's choice buttons by pointer, and its own dialog.
#include "scenes/story/presentation/choices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "scenes/story/story_test_support.h"

namespace adv {
namespace {

using manager::testing::Probe;
using manager::testing::StoryFixture;

// The canvas is 1280x720 around (640, 360), so a button at anchored x 300 lies at x 940 on the
// screen. The choice area starts inactive and is shown by the story's select line.
class StoryChoiceTest : public StoryFixture {
 protected:
  StoryChoiceTest() {
    engine::ui::UISystem::Reset();
    engine::ui::UISystem::AttachToMainLoop();
    canvas = engine::Node::Create("Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1280, 720});
    rect->SetAnchoredPosition({640, 360});
    canvas->AddComponent<engine::ui::Canvas>();
    engine::Node* area = Rect("Choices", canvas, {0, 0}, {1280, 720});
    area->SetActive(false);
    choices = area->AddComponent<ChooseManager>();
    engine::Node* box = Rect("ChooseBox", area, {0, 0}, {400, 80});
    // The template stays inactive, so Buttons() does not count it among the options made from it.
    box->SetActive(false);
    box->AddComponent<engine::ui::Image>();
    auto* choice = box->AddComponent<ChooseController>();
    choice->uiText = Rect("Label", box, {0, 0}, {400, 80})->AddComponent<engine::ui::Text>();
    // The label covers the whole button; not being a raycast target, it leaves the pointer to the
    // button's own image.
    choice->uiText->raycastTarget = false;
    choice->selectedColor = {1, 1, 0, 1};
    choices->ChooseBox = box;
  }
  ~StoryChoiceTest() override {
    engine::Object::DestroyImmediate(canvas);
    engine::ui::UISystem::Reset();
  }
  static engine::Node* Rect(const std::string& name, engine::Node* parent, engine::Vector2 at, engine::Vector2 size) {
    engine::Node* node = engine::Node::Create(name, parent);
    auto* rect = node->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(at);
    return node;
  }
  // Passing false leaves out inactive objects, so only buttons on show are returned.
  std::vector<ChooseController*> Buttons() const {
    std::vector<ChooseController*> out;
    for (auto* c : choices->GetNode()->GetComponentsInChildren<ChooseController>(false)) out.push_back(c);
    return out;
  }
  engine::Node* canvas = nullptr;
  ChooseManager* choices = nullptr;
};

TEST_F(StoryChoiceTest, AChoiceIsMadeOnlyByAReleaseOverItsHighlightedButton) {
  // The two options are numbered from 0, so the second one is 1. The bgm line after the select is
  // a marker: it reaches the probe only once the story has moved past the choice.
  Start("select 北へ 南へ OUTLINE:針路\nbgm after\n", [this] { manager->presentation.choices = choices; });
  auto buttons = Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[1]->uiText->text, "南へ");
  EXPECT_EQ(buttons[1]->chooseNum, 1);
  // Lay the two side by side.
  buttons[0]->GetNode()->GetRectTransform()->SetAnchoredPosition({-300, 0});
  buttons[1]->GetNode()->GetRectTransform()->SetAnchoredPosition({300, 0});
  // The buttons are 400x80, so the southern one covers x 740 to 1140 and y 320 to 400. The first
  // point is its centre; the second, at y 600, lies below or above both buttons and hits neither.
  const engine::Vector2 south{940, 360}, away{640, 600};
  // Pressed, slid off and released elsewhere: nothing.
  engine::ui::EventSystem::Press(south);
  Frames(1);
  engine::ui::EventSystem::Move(away);
  Frames(1);
  // Leaving the button cleared the highlight, and that is what makes OnPointerUp ignore the
  // release that still comes back to it.
  EXPECT_FALSE(buttons[1]->isSelect);
  engine::ui::EventSystem::Release(away);
  Frames(2);
  // An empty probe and a visible area show that the story is still waiting at the select.
  EXPECT_TRUE(Probe::Log().empty());
  EXPECT_TRUE(choices->GetNode()->ActiveSelf());
  // Slid back on before the release: chosen.
  engine::ui::EventSystem::Press(south);
  Frames(1);
  EXPECT_TRUE(buttons[1]->isSelect);
  // The fixture's selectedColor, which sets the highlighted label apart from the default white.
  EXPECT_EQ(buttons[1]->uiText->color, (engine::Color{1, 1, 0, 1}));
  engine::ui::EventSystem::Move(away);
  Frames(1);
  // Coming back over the button while still pressed highlights it again through OnPointerEnter, so
  // the release counts.
  engine::ui::EventSystem::Move(south);
  Frames(1);
  engine::ui::EventSystem::Release(south);
  Frames(2);
  // The chosen number reaches the script's variables as well as the manager's own list of choices
  // below.
  EXPECT_EQ(manager->globals.lwrk[0], 1);
  EXPECT_EQ(ProbeTexts(), std::vector<std::string>{"bgm after"});
  EXPECT_FALSE(choices->GetNode()->ActiveSelf());
  EXPECT_TRUE(Buttons().empty());
  EXPECT_EQ(manager->Choices, std::vector<int32_t>{1});
  ASSERT_FALSE(manager->Log.empty());
  // The entry's text is the select line's OUTLINE, while ChoiceAnswer is the label read from the
  // button before the area closed.
  EXPECT_EQ(manager->Log.back()->Text, "針路");
  EXPECT_EQ(manager->Log.back()->ChoiceAnswer, "南へ");
}

// A small animator plays the closing: the Close trigger leads to the Close state, and entering
// Closed after it calls CloseDialog. The node starts inactive, as a dialog not yet shown.
class StoryDialogTest : public StoryFixture {
 protected:
  StoryDialogTest() {
    node = engine::Node::Create("Dialog");
    node->SetActive(false);
    auto* animator = node->AddComponent<engine::media::Animator>();
    dialog = node->AddComponent<DialogController>();
    animator->AddState(0, {"Shown", 1, true});
    animator->AddState(0, {"Close", 0.2f});
    animator->AddState(0, {"Closed", 1, true, {std::make_shared<CloseAtEntry>(dialog)}});
    animator->AddTransition(0, {"", "Close", {{engine::media::Animator::Condition::Mode::If, "Close"}}});
    animator->AddTransition(0, {"Close", "Closed", {}, true, 1});
    dialog->Message = engine::Node::Create("Message", node)->AddComponent<engine::ui::Text>();
    dialog->YesButton = engine::Node::Create("Yes", node)->AddComponent<engine::ui::Image>();
    dialog->NoButton = engine::Node::Create("No", node)->AddComponent<engine::ui::Image>();
    dialog->YesButtonSprite = std::make_shared<engine::media::Sprite>();
    dialog->OKButtonSprite = std::make_shared<engine::media::Sprite>();
  }
  ~StoryDialogTest() override { engine::Object::DestroyImmediate(node); }
  // Links the animator back to the dialog: without this call the end callback would not run and
  // the node would stay active.
  struct CloseAtEntry : engine::media::StateMachineBehaviour {
    explicit CloseAtEntry(DialogController* d) : d(d) {}
    void OnStateEnter(engine::media::Animator&, const engine::media::AnimatorStateInfo&, int) override {
      d->CloseDialog();
    }
    DialogController* d;
  };
  engine::Node* node = nullptr;
  DialogController* dialog = nullptr;
};

TEST_F(StoryDialogTest, YesNoAnswersOnceAndEndsWhenTheCloseAnimationEnds) {
  std::vector<std::string> calls;
  dialog->Show("ジャンプしますか？", [&] { calls.push_back("yes"); }, [&] { calls.push_back("no"); },
               manager::DialogButtonType::YesNo, [&] { calls.push_back("end"); });
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->Message->text, "ジャンプしますか？");
  EXPECT_EQ(dialog->YesButton->sprite, dialog->YesButtonSprite);
  EXPECT_TRUE(dialog->NoButton->GetNode()->ActiveSelf());
  dialog->OnClickYes();
  // The first answer cleared canClick, so neither this tap nor the press outside adds a call.
  dialog->OnClickYes();  // a double tap
  dialog->OnClickOther();
  EXPECT_EQ(calls, std::vector<std::string>{"yes"});
  // Twenty frames of 0.05 seconds make one second, well past the Close state's 0.2, so the end
  // callback has run and the node is hidden.
  Frames(20, 1.0 / 20);
  EXPECT_EQ(calls, (std::vector<std::string>{"yes", "end"}));
  EXPECT_FALSE(dialog->IsShown());
  // A press outside answers No while No is shown; a close without an answer still ends.
  calls.clear();
  dialog->Show("?", [&] { calls.push_back("yes"); }, [&] { calls.push_back("no"); },
               manager::DialogButtonType::YesNo, nullptr);
  // The new Show has set canClick again, and with the No button active a press outside goes to
  // OnClickNo.
  dialog->OnClickOther();
  Frames(20, 1.0 / 20);
  EXPECT_EQ(calls, std::vector<std::string>{"no"});
  // No end callback was given; the dialog must hide itself all the same.
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(StoryDialogTest, AnOkDialogIgnoresPressesOutsideAndTheCloseWithoutAnAnswer) {
  std::vector<std::string> calls;
  dialog->Show("!", [&] { calls.push_back("ok"); }, [&] { calls.push_back("no"); }, manager::DialogButtonType::OK,
               [&] { calls.push_back("end"); });
  EXPECT_FALSE(dialog->NoButton->GetNode()->ActiveSelf());
  EXPECT_EQ(dialog->YesButton->sprite, dialog->OKButtonSprite);
  dialog->OnClickOther();
  // With No hidden, both calls return before touching canClick, which is why the Yes press further
  // down is still accepted.
  dialog->CloseAnimation();
  Frames(20, 1.0 / 20);
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(dialog->IsShown());
  // On an OK dialog the Yes button is the one that answers, so the first callback runs and the
  // second never does.
  dialog->OnClickYes();
  Frames(20, 1.0 / 20);
  EXPECT_EQ(calls, (std::vector<std::string>{"ok", "end"}));
}

}  // namespace
}  // namespace adv
