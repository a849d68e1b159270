// What the story manager drives of the story presentation (message window, name plate,
// background, portraits, choices, overlays, backlog, menu). The presentation itself is built
// elsewhere; the manager reaches it only through these controllers. Every `onNext` is run by
// the controller when its work is done, possibly later.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/task/task.h"
#include "story/engine/save_records.h"

namespace adv::manager {

using Callback = std::function<void()>;
// Progress 0..1 mapped onto 0..1; empty for none.
using EaseFunction = std::function<float(float)>;

class IBackgroundController {
 public:
  virtual ~IBackgroundController() = default;
  // Clears portraits and zoom, makes the background empty and black, stops any shake.
  virtual engine::Task<void> Init() = 0;
  virtual engine::Task<void> Show(std::string filename, std::string mask, float duration, Callback onNext,
                                  bool changeScene, int fade, int width, int rotate, EaseFunction ease) = 0;
  virtual void Erase(std::string mask, float duration, Callback onNext, bool changeScene, int fade, int width,
                     int rotate, EaseFunction ease) = 0;
  // The file name of the picture shown, empty for none.
  virtual std::string CurrentImageName() const = 0;
};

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
  // When set, the window takes the story instant save at its next message.
  virtual bool IsSaveInstantSaveData() const = 0;
  virtual void SetSaveInstantSaveData(bool value) = 0;
};

class IBustshotManager {
 public:
  virtual ~IBustshotManager() = default;
  // Starts every prepared asynchronous portrait change, then `next`.
  virtual engine::Task<void> Execute(Callback next) = 0;
  virtual bool MovingByLastEvent() const = 0;
  virtual void LastEventSkip() = 0;
};

class IChooseManager {
 public:
  virtual ~IChooseManager() = default;
  virtual int maxChooseCount() const = 0;
  virtual void SetActive(bool active) = 0;
  // Instantiates one choice button from the template.
  virtual void AddChoice(int chooseNum, std::string text) = 0;
  virtual void DestroyChildren() = 0;
};

class ISystemOverlay {
 public:
  virtual ~ISystemOverlay() = default;
  virtual void SetColor(engine::Color color) = 0;
  // Active at full opacity.
  virtual void ShowOpaque() = 0;
  // Fades from 1 to 0 over 0.5 s, deactivates, then `next`.
  virtual void FadeIn(Callback next) = 0;
};

class IFilmController {
 public:
  virtual ~IFilmController() = default;
  virtual void SetTime(float strength) = 0;
};

class IBacklogController {
 public:
  virtual ~IBacklogController() = default;
  virtual bool IsShown() const = 0;
  virtual void SetActive(bool active) = 0;
  virtual void SetIsShowing(bool showing) = 0;
  virtual void InitItemList() = 0;
  virtual void SetItemHeight(int itemNum) = 0;
};

class ITutorialMask {
 public:
  virtual ~ITutorialMask() = default;
  virtual engine::Task<void> Show(std::string image, bool hide, Callback next) = 0;
  virtual engine::Task<void> Show(int x, int y, int width, int height, bool hide, Callback next) = 0;
  virtual void Hide() = 0;
};

// The pieces of the story scene that are neither controllers nor commands' targets.
class IStoryScene {
 public:
  virtual ~IStoryScene() = default;
  virtual void SetTapStopperActive(bool active) = 0;
  virtual void SetBaseImageColor(engine::Color color) = 0;
  virtual void InitializeMenu() = 0;
  virtual bool IsDialogShown() const = 0;
  virtual void StopVideo() = 0;
  // Captures the screen at the end of the next frame, then `callback`.
  virtual void Capture(Callback callback) = 0;
  virtual std::shared_ptr<ScreenShotImage> CapturedImage() const = 0;
};

// The controllers of one story scene. Any may be missing; the manager then skips what it
// would have asked of it.
struct StoryPresentation {
  IBackgroundController* background = nullptr;
  IWindowManager* window = nullptr;
  IBustshotManager* bustshots = nullptr;
  IChooseManager* choices = nullptr;
  ISystemOverlay* systemOverlay = nullptr;
  IFilmController* film = nullptr;
  IBacklogController* backlog = nullptr;
  ITutorialMask* tutorialMask = nullptr;
  IStoryScene* scene = nullptr;
};

}  // namespace adv::manager
