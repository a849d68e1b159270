// The message window of the battle's story cut-in. Until the story host's window serves here it
// keeps the line it shows and hides through its completion callback; a tap on it tells the
// battle scene.
#pragma once

#include <optional>
#include <string>

#include "engine/core/component.h"
#include "scenes/story/story_presentation.h"

namespace engine::ui {
class Button;
class Text;
}

namespace kavro::scenes::battle {

class AdvCutinWindow : public engine::CloneableComponent<AdvCutinWindow>, public adv::manager::IWindowManager {
 public:
  // The tap target over the window; its tap resumes the battle (BattleScene::OnTapAdv).
  engine::ui::Button* TapButton = nullptr;
  // The window's panel with the speaker's name and the line; shown while the window is.
  engine::Node* Panel = nullptr;
  engine::ui::Text* NameText = nullptr;
  engine::ui::Text* MessageText = nullptr;

  void Start() override;

  adv::manager::IMessageController* messageController(int) override { return nullptr; }
  adv::manager::INameController* nameController(int) override { return nullptr; }
  float CanvasAlpha() const override { return _shown ? 1.0f : 0.0f; }
  bool isActive() const override { return _shown; }
  void Hide(adv::manager::Callback onNext, bool isTemporary, float fadeOutSpeed) override;
  void HideTexts(adv::manager::Callback onNext) override {
    if (onNext) onNext();
  }
  void Show(adv::manager::Callback next, float time, bool messageShow, bool resetText) override;
  void ShowTexts() override {}
  void SetMessage(std::optional<std::string> name, std::string message, bool isAlreadyRead, bool continueText,
                  bool clickWait, std::optional<std::string> englishName, float voiceTime) override;
  bool IsSaveInstantSaveData() const override { return false; }
  void SetSaveInstantSaveData(bool) override {}
  void OnMessageNext() override;

  // The speaker of the last line (the component keeps its own name).
  const std::string& SpeakerName() const { return _name; }
  const std::string& Message() const { return _message; }

 private:
  bool _shown = false;
  std::string _name;
  std::string _message;

 public:
  void ShowPanel(bool shown);

 public:
  using RefFields = engine::RefFields<&AdvCutinWindow::TapButton, &AdvCutinWindow::Panel, &AdvCutinWindow::NameText,
                                      &AdvCutinWindow::MessageText>;
};

}  // namespace kavro::scenes::battle
