/*
 * Turns pointer events on the choice buttons into the story's answer, and runs a dialog that takes
 * one answer and then closes by animation. AddChoice clones the template into a numbered button,
 * and a release over that button passes its number to the story manager and then completes the log
 * entry. For the dialog, Show stores the callbacks and sets canClick; an answer clears it and
 * triggers Close, and CloseDialog later runs the end callback and hides the node.
 */
#include "scenes/story/presentation/choices.h"

#include <utility>
#include <vector>

#include "engine/ui/layout.h"
#include "scenes/story/adv_manager.h"
#include "scenes/story/definitions.h"

namespace adv {

// ---- choice buttons ------------------------------------------------------------------------

void ChooseController::Awake() { image = GetNode()->GetComponent<engine::ui::Image>(); }

void ChooseController::SetText(const std::string& chooseText) {
  if (engine::ui::Text* text = uiText.Get()) text->SetText(chooseText);
}

void ChooseController::selectSelf(bool selected) {
  isSelect = selected;
  // Sprite and colour are written straight to their fields, so each graphic is marked dirty to be
  // built again with them.
  if (engine::ui::Image* picture = image.Get()) {
    picture->sprite = selected ? selectedImage : nonSelectedImage;
    picture->SetVerticesDirty();
  }
  if (engine::ui::Text* text = uiText.Get()) {
    text->color = selected ? selectedColor : nonSelectedColor;
    text->SetVerticesDirty();
  }
}

void ChooseController::OnPointerUp(engine::ui::PointerEventData&) {
  if (!isSelect) return;
  selectSelf(true);
  manager::ADVManager* story = manager::ADVManager::Instance();
  if (!story) return;
  // A window the user had hidden comes back first, and the same release still chooses.
  if (story->IsHideWindowByUser) story->ShowWindowByUser();
  const int number = chooseNum;
  // Number and label are copied now, because nothing of this button should be read after
  // ChoiseSelect.
  const std::string answer = uiText ? uiText->text : std::string();
  // Closes the area, and this button with it.
  story->ChoiseSelect(number);
  if (!story->Log.empty()) {
    const manager::Definitions* definitions = manager::Definitions::Instance();
    // Names are optional and indexed by option number: with two names, option 2 leaves
    // ChoiceSelect untouched, while the answer's text is still logged.
    if (definitions && !definitions->ChoiceNames.empty() && number >= 0 &&
        number < static_cast<int>(definitions->ChoiceNames.size())) {
      story->Log.back()->ChoiceSelect = definitions->ChoiceNames[static_cast<size_t>(number)];
    }
    story->Log.back()->ChoiceAnswer = answer;
  }
  story->Choices.push_back(number);
}

// ---- choice area ---------------------------------------------------------------------------

void ChooseManager::AddChoice(int chooseNum, std::string text) {
  engine::Node* box = ChooseBox.Get();
  if (!box) return;
  engine::Node* made = engine::Node::Instantiate(*box, GetNode());
  made->SetActive(true);
  // The area's layout places the new button in the next rebuild pass.
  engine::ui::LayoutRebuilder::MarkLayoutForRebuild(GetNode()->GetRectTransform());
  if (auto* choice = made->GetComponent<ChooseController>()) {
    choice->chooseNum = chooseNum;
    choice->SetText(text);
    choice->selectSelf(false);
  }
}

void ChooseManager::DestroyChildren() {
  // The children are gathered first, so destroying them cannot disturb the walk over the list. The
  // template is left out because later AddChoice calls clone it.
  std::vector<engine::Node*> made;
  for (engine::Node* child : GetNode()->Children()) {
    if (child != ChooseBox.Get()) made.push_back(child);
  }
  for (engine::Node* child : made) engine::Object::Destroy(child);
}

// ---- dialog --------------------------------------------------------------------------------

void DialogController::Awake() { _animator = GetNode()->GetComponent<engine::media::Animator>(); }

bool DialogController::NoShown() const { return NoButton && NoButton->GetNode()->ActiveSelf(); }

bool DialogController::IsShown() const { return GetNode()->ActiveSelf(); }

void DialogController::Show(std::string messageText, manager::Callback yes, manager::Callback no,
                            manager::DialogButtonType type, manager::Callback end) {
  GetNode()->SetActive(true);
  if (engine::media::Animator* animator = _animator.Get()) animator->Play("Shown");
  const bool ok = type == manager::DialogButtonType::OK;
  // Hiding No also decides the dialog's behaviour: NoShown then makes OnClickOther and
  // CloseAnimation do nothing.
  if (NoButton) NoButton->GetNode()->SetActive(!ok);
  if (engine::ui::Image* button = YesButton.Get()) {
    button->sprite = ok ? OKButtonSprite : YesButtonSprite;
    button->SetVerticesDirty();
  }
  if (engine::ui::Text* caption = YesButtonCaption.Get()) caption->SetText(ok ? "OK" : "はい");
  if (Message) Message->SetText(messageText);
  _yes = std::move(yes);
  _no = std::move(no);
  _end = end ? std::move(end) : manager::Callback([] {});
  canClick = true;
}

void DialogController::Answer(manager::Callback& answer) {
  if (!canClick) return;
  // Cleared before the callback runs, so a double tap or a press made from inside the callback
  // finds the dialog already answered.
  canClick = false;
  if (engine::media::Animator* animator = _animator.Get()) animator->SetTrigger("Close");
  manager::Callback call = std::move(answer);
  if (call) call();
}

void DialogController::OnClickYes() { Answer(_yes); }
void DialogController::OnClickNo() { Answer(_no); }

void DialogController::OnClickOther() {
  if (NoShown()) OnClickNo();
}

void DialogController::CloseAnimation() {
  if (!canClick || !NoShown()) return;
  canClick = false;
  if (engine::media::Animator* animator = _animator.Get()) animator->SetTrigger("Close");
}

void DialogController::CloseDialog() {
  // Moved out and cleared before the call, so a second CloseDialog does not run it again.
  manager::Callback end = std::move(_end);
  _end = nullptr;
  if (end) end();
  GetNode()->SetActive(false);
}

}  // namespace adv
