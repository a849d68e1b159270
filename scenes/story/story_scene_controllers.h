// The story scene's own pieces the manager drives: the choices, the question box, the video,
// the backlog, the tutorial mask and the scene itself.
#pragma once

#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/task/task.h"
#include "framework/observable.h"
#include "scenes/story/presentation_callback.h"
#include "story/save_records.h"

namespace adv::manager {

class IChooseManager {
 public:
  virtual ~IChooseManager() = default;
  virtual int maxChooseCount() const = 0;
  virtual void SetActive(bool active) = 0;
  // Instantiates one choice button from the template.
  virtual void AddChoice(int chooseNum, std::string text) = 0;
  virtual void DestroyChildren() = 0;
};

enum class DialogButtonType { YesNo = 0, OK = 1 };

// The story's own small question box.
class IDialogController {
 public:
  virtual ~IDialogController() = default;
  // Asks `messageText` with Yes and No (or one OK button running `yes`); `end` runs once the
  // box has closed.
  virtual void Show(std::string messageText, Callback yes, Callback no, DialogButtonType type, Callback end) = 0;
};

class IVideoController {
 public:
  virtual ~IVideoController() = default;
  // Completes once playback has started. `canSkipTapCount` quick taps stop it (0: taps do not);
  // with `fastForward` holding the screen fast-forwards.
  virtual engine::Task<void> Play(std::string filename, int canSkipTapCount, bool fastForward, float volume) = 0;
  virtual void Stop() = 0;
  // Fires when the movie ends or is stopped.
  virtual core::Observable<int> ObserveEndOfMovie() = 0;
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

}  // namespace adv::manager
