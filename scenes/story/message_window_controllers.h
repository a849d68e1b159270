// The story's message window: the text and the name plate of each message mode, the window
// that holds them and the receiver the message command tells.
#pragma once

#include <optional>
#include <string>

#include "scenes/story/presentation_callback.h"

namespace adv::commands {

// Told when a message is shown and when the story moves past it; only the message command
// notifies.
class IMessageReceiver {
 public:
  virtual ~IMessageReceiver() = default;
  virtual void OnMessageNext() = 0;
  virtual void OnMessageShow() = 0;
};

}  // namespace adv::commands

namespace adv::manager {

class IMessageController {
 public:
  virtual ~IMessageController() = default;
  virtual bool IsActive() const = 0;
  // Clears the text and marks it finished.
  virtual void ResetText() = 0;
  virtual void Show(Callback onNext) = 0;
  virtual void Hide(Callback onNext, bool force) = 0;
  // Asks the typewriter to finish; true when the text was already complete.
  virtual bool Skip() = 0;
  virtual bool IsFinish() const = 0;
  virtual void SetFinish() = 0;
  virtual bool AfterContinueText() const = 0;
  virtual void SetAfterContinueText(bool value) = 0;
  virtual void SetAlpha(float alpha) = 0;
  // Queues a ruby reading for the next message (a negative index counts as 0).
  virtual void RegisterRubyPair(std::string word, std::string kana, int index) = 0;
};

class INameController {
 public:
  virtual ~INameController() = default;
  virtual void Show() = 0;
  virtual void Hide(bool force) = 0;
  virtual void SetAlpha(float alpha) = 0;
  // The text on the plate.
  virtual std::string Text() const = 0;
};

class IWindowManager {
 public:
  virtual ~IWindowManager() = default;
  // The controllers of a message mode (index 0 when out of range).
  virtual IMessageController* messageController(int messageMode) = 0;
  virtual INameController* nameController(int messageMode) = 0;
  virtual float CanvasAlpha() const = 0;
  virtual bool isActive() const = 0;
  virtual void Hide(Callback onNext, bool isTemporary, float fadeOutSpeed) = 0;
  virtual void HideTexts(Callback onNext) = 0;
  virtual void Show(Callback next, float time, bool messageShow, bool resetText) = 0;
  virtual void ShowTexts() = 0;
  // Ends the current message so that the next one starts afresh.
  virtual void OnMessageNext() {}
  // Puts the name and text on the current controllers and starts the typewriter; `voiceTime`
  // (seconds, 0 for none) paces it when the user links text to voice.
  virtual void SetMessage(std::optional<std::string> name, std::string message, bool isAlreadyRead,
                          bool continueText, bool clickWait, std::optional<std::string> englishName,
                          float voiceTime) = 0;
  // When set, the window takes the story instant save at its next message.
  virtual bool IsSaveInstantSaveData() const = 0;
  virtual void SetSaveInstantSaveData(bool value) = 0;
};

}  // namespace adv::manager
