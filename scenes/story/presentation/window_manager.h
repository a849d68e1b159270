// The story's message window: a name plate and a message text per message mode, fades of the
// whole window and of its texts, the voice-repeat button, the appearance settings and the
// instant save at the first line of a scene. Screens outside stories use it with no story.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/task/task.h"
#include "engine/ui/graphic.h"
#include "scenes/story/presentation/message_controller.h"
#include "scenes/story/presentation/name_controller.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class WindowManager : public engine::CloneableComponent<WindowManager>,
                      public manager::IWindowManager,
                      public commands::IMessageReceiver {
 public:
  WindowManager();
  WindowManager(const WindowManager&);
  ~WindowManager() override;
  std::vector<engine::Ref<NameController>> NameControllers;
  std::vector<engine::Ref<adv::MessageController>> MessageController;
  engine::Ref<engine::ui::Image> RepeatButton;
  bool IsSaveInstantSaveDataFlag = false;
  engine::Ref<engine::ui::CanvasGroup> textsGroup;
  bool isTemporaryHidden = false;

  void Start() override;
  void OnDestroy() override;

  // The controllers of the current message mode (index 0 outside stories).
  adv::MessageController* messageController() const;
  NameController* nameController() const;

  void SetWindowTransparency(float value);
  void UpdateOutlineEnable();
  void SetOutline(bool enabled);
  engine::Task<void> OnTapRepeatButton();

  // IWindowManager
  manager::IMessageController* messageController(int messageMode) override;
  manager::INameController* nameController(int messageMode) override;
  float CanvasAlpha() const override;
  bool isActive() const override { return _isActive; }
  void Hide(manager::Callback onNext, bool isTemporary, float fadeOutSpeed) override;
  void HideTexts(manager::Callback onNext) override;
  void Show(manager::Callback next, float time, bool messageShow, bool resetText) override;
  void ShowTexts() override;
  void SetMessage(std::optional<std::string> name, std::string message, bool isAlreadyRead, bool continueText,
                  bool clickWait, std::optional<std::string> englishName, float voiceTime) override;
  bool IsSaveInstantSaveData() const override { return IsSaveInstantSaveDataFlag; }
  void SetSaveInstantSaveData(bool value) override { IsSaveInstantSaveDataFlag = value; }

  // IMessageReceiver
  void OnMessageNext() override;
  void OnMessageShow() override {}

 private:
  int CurrentIndex(size_t count) const;
  void CacheReferences();
  engine::ui::CanvasGroup* WindowGroup();
  engine::ui::Text* Label();

  bool _isActive = true;
  // Counts the window's shows and hides: a fade acts on the window while it is the latest.
  int _windowFade = 0;
  bool _cached = false;
  engine::Ref<engine::ui::Image> _messagePlate;
  engine::Ref<engine::ui::Image> _namePlate;
  engine::Ref<engine::ui::Outline> _textOutline;
  engine::Ref<engine::ui::CanvasGroup> _windowGroup;
  engine::Ref<engine::ui::Text> _messageTextComponent;

 public:
  using RefFields = engine::RefFields<&WindowManager::RepeatButton, &WindowManager::textsGroup, &WindowManager::NameControllers, &WindowManager::MessageController,
                                      &WindowManager::_messagePlate, &WindowManager::_namePlate, &WindowManager::_textOutline,
                                      &WindowManager::_windowGroup, &WindowManager::_messageTextComponent>;
};

}  // namespace adv
