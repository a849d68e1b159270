// The speaker plate of the message window: the name and its English rendering; it fades in when
// a speaker comes in and out for narration, and drives the name part of the window image.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "scenes/story/presentation/message_controller.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class NameController : public engine::CloneableComponent<NameController>, public manager::INameController {
 public:
  engine::Ref<engine::ui::Text> uiText;
  engine::Ref<engine::ui::Text> EnglishNameText;
  engine::Ref<adv::MessageController> MessageController;

  void Awake() override;
  void OnDestroy() override;

  using engine::Component::SetName;  // the component's own name
  void SetName(std::optional<std::string> name, std::optional<std::string> englishName);
  void ShowImmediate();
  void HideImmediate();
  float Alpha() const { return _alpha; }

  // INameController
  void Show() override;
  void Hide(bool force) override;
  void SetAlpha(float alpha) override;
  std::string Text() const override;

 private:
  bool IsActive() const;
  engine::ui::CanvasGroup* Group() const;
  float _alpha = 1;
  core::Disposable _fade;

 public:
  using RefFields = engine::RefFields<&NameController::uiText, &NameController::EnglishNameText,
                                      &NameController::MessageController>;
};

}  // namespace adv
