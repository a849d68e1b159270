// The story's own interface pieces: the choice buttons of a select line (one per option, made
// from a template, highlighted under the pointer, chosen when released over), their area, and
// the engine's small Yes/No or OK dialog, closed by an animation.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/ref_fields.h"
#include "engine/media/animator.h"
#include "engine/media/sprite.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class ChooseController : public engine::CloneableComponent<ChooseController>,
                         public engine::ui::IPointerEnterHandler,
                         public engine::ui::IPointerExitHandler,
                         public engine::ui::IPointerDownHandler,
                         public engine::ui::IPointerUpHandler {
 public:
  engine::Ref<engine::ui::Text> uiText;
  engine::media::SpritePtr nonSelectedImage;
  engine::media::SpritePtr selectedImage;
  engine::Color nonSelectedColor{1, 1, 1, 1};
  engine::Color selectedColor{1, 1, 1, 1};
  bool isSelect = false;
  int chooseNum = 0;

  void Awake() override;
  void SetText(const std::string& chooseText);
  // Highlighted or normal.
  void selectSelf(bool selected);
  void OnPointerEnter(engine::ui::PointerEventData&) override { selectSelf(true); }
  void OnPointerExit(engine::ui::PointerEventData&) override { selectSelf(false); }
  // Takes the press, so that its release comes back to this button wherever it lands.
  void OnPointerDown(engine::ui::PointerEventData&) override {}
  // Chooses only while highlighted: a press that slid off chooses nothing.
  void OnPointerUp(engine::ui::PointerEventData&) override;

 private:
  engine::Ref<engine::ui::Image> image;

 public:
  using RefFields = engine::RefFields<&ChooseController::uiText, &ChooseController::image>;
};

// The choice area: buttons made from `ChooseBox` (a template kept inactive under it).
class ChooseManager : public engine::CloneableComponent<ChooseManager>, public manager::IChooseManager {
 public:
  // The highest option number shown.
  int MaxChooseCount = 3;
  engine::Ref<engine::Node> ChooseBox;

  int maxChooseCount() const override { return MaxChooseCount; }
  void SetActive(bool active) override { GetNode()->SetActive(active); }
  void AddChoice(int chooseNum, std::string text) override;
  void DestroyChildren() override;

  using RefFields = engine::RefFields<&ChooseManager::ChooseBox>;
};

class DialogController : public engine::CloneableComponent<DialogController>, public manager::IDialogController {
 public:
  engine::Ref<engine::ui::Text> Message;
  engine::Ref<engine::ui::Image> YesButton;
  engine::Ref<engine::ui::Image> NoButton;
  engine::media::SpritePtr YesButtonSprite;
  engine::media::SpritePtr OKButtonSprite;
  // The Yes button's caption, which follows its picture ("はい" or "OK"), when laid out.
  engine::Ref<engine::ui::Text> YesButtonCaption;

  void Awake() override;
  void Show(std::string messageText, manager::Callback yes, manager::Callback no, manager::DialogButtonType type,
            manager::Callback end) override;
  void OnClickYes();
  void OnClickNo();
  // A press outside the buttons: No while the No button is shown.
  void OnClickOther();
  // Closes without an answer while the No button is shown.
  void CloseAnimation();
  // The end of the closing animation.
  void CloseDialog();
  bool IsShown() const;

 private:
  bool NoShown() const;
  void Answer(manager::Callback& answer);

  engine::Ref<engine::media::Animator> _animator;
  manager::Callback _yes, _no, _end;
  bool canClick = false;

 public:
  using RefFields = engine::RefFields<&DialogController::Message, &DialogController::YesButton,
                                      &DialogController::NoButton, &DialogController::YesButtonCaption,
                                      &DialogController::_animator>;
};

}  // namespace adv
