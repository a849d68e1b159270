// What the story manager drives of the story presentation (message window, name plate,
// background, portraits, choices, overlays, backlog, menu). The presentation itself is built
// elsewhere; the manager reaches it only through these controllers. Every `onNext` is run by
// the controller when its work is done, possibly later.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"
#include "framework/observable.h"
#include "framework/transition.h"
#include "story/engine/save_records.h"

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
  // Shakes a copy of the background (vector 0 horizontal, 2 vertical, 1 and 3 diagonal, 4
  // random). An endless shake calls `onNext` at once and runs until QuakeStop.
  virtual void Quake(int level, int vector, float duration, bool isEndless, Callback onNext) = 0;
  virtual void QuakeStop() = 0;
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

// Text anchors of a slot's text.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// A slot's show: layers, a move from the start (i) by the offsets (d), pivot (o), texture
// centre (c, -1 for none) with scale cz, rotation, flip, fade to alpha over duration with the
// ease. `onNext` runs at the end, or at once when `isAsync`: the slot then holds the change for
// the next Execute.
struct BustshotShowArgs {
  std::optional<std::vector<std::string>> filenames;  // none: the current layers stay
  float ix = 0, iy = 0, iz = 0;
  float dx = 0, dy = 0, dz = 0;
  float ox = 0, oy = 0;
  int cx = -1, cy = -1;
  float cz = 1;
  float rotation = 0;
  int flipType = 0;
  float duration = 0;
  bool isAsync = false;
  Callback onNext;
  int order = 0;
  EaseFunction ease;
  float alpha = 1;
  bool isSetX = false, isSetY = false, isSetZ = false, isSetPivotX = false, isSetPivotY = false;
  bool isText = false;
};

// A slot's fade-out with the same kind of move as a show.
struct BustshotEraseArgs {
  float ix = 0, iy = 0, iz = 0;
  float dx = 0, dy = 0, dz = 0;
  float ox = 0, oy = 0;
  float rotation = 0;
  float duration = 0;
  bool isAsync = false;
  Callback onNext;
  int order = 0;
  EaseFunction ease;
  bool isSetX = false, isSetY = false, isSetZ = false, isSetPivotX = false, isSetPivotY = false;
};

// One portrait or sprite slot. Positions are script coordinates (1920 by 1080, Y downwards).
class IBustshotController {
 public:
  virtual ~IBustshotController() = default;
  virtual bool IsActive() const = 0;
  virtual int PosX() const = 0;
  virtual int PosY() const = 0;
  virtual int lastScale_z() const = 0;
  virtual float lastRotation_z() const = 0;
  virtual int order() const = 0;
  virtual void SetOrder(int order) = 0;
  virtual int FlipType() const = 0;
  // The names of the eight layers, empty ones as empty strings.
  virtual std::vector<std::string> GetTextureFileName() const = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual engine::Vector2 Size() const = 0;

  // Completes once the show has started.
  virtual engine::Task<void> Show(BustshotShowArgs args) = 0;
  virtual void Erase(BustshotEraseArgs args) = 0;
  // Fades out while sliding to (x, y).
  virtual void Erase(int x, int y, float duration, float rotation, bool isAsync, int order, EaseFunction ease,
                     Callback onNext) = 0;
  // Stops floating and shaking, hops by (x, y) and back.
  virtual void Jump(int x, int y, float duration, bool isAsync, int order, Callback onNext) = 0;
  virtual void Quake(int level, int vector, float duration, bool isEndless, Callback onNext) = 0;
  virtual void StopQuake() = 0;
  // Swings endlessly along direction × initSpeed with a period of initSpeed / vector ×
  // duration × 5 seconds until StopFloat.
  virtual void Float(int initSpeed, int vector, engine::Vector3 direction, float duration) = 0;
  virtual void StopFloat() = 0;
  // Moves along the points, each leg over its duration, `count` times (endless below 0).
  virtual void StartMovement(std::vector<adv::common::Transition::Control> routes, std::vector<float> durations,
                             int count, Callback onNext) = 0;
  virtual void StopMovement() = 0;
  // Switches the layer sets at the listed times (seconds from the start); `isSkip` drops the
  // sequence at once.
  virtual void ChangeLayersAtIntervals(std::vector<std::vector<std::string>> sets, float duration,
                                       std::vector<float> times, int count, bool isSkip) = 0;
  virtual void ScrollSpriteContinuously(int vector) = 0;
  // Loads the textures of a folder as frames of an animation `duration` seconds long.
  virtual engine::Task<void> SetAnimation(std::string directory, float duration) = 0;
  // A sheet of `patternCount` horizontal patterns stepped every `interval` ms, placed at (x, y)
  // with pivot (ox, oy); shows the slot.
  virtual engine::Task<void> SetAnimationSprite(std::string filename, int x, int y, int ox, int oy, int interval,
                                                int patternCount) = 0;
  virtual engine::Task<void> SetLayers(std::vector<std::string> filenames, float duration, int cx, int cy, float cz,
                                       int patternNum, int patternCount, bool isText) = 0;
  virtual void SetText(std::string text, int tx, int ty, int tw, int th, int ts, engine::Color color,
                       TextAnchor align, std::string effect) = 0;
  virtual void StartAnimation(bool loopPlay) = 0;
};

class IBustshotManager {
 public:
  virtual ~IBustshotManager() = default;
  // Starts every prepared asynchronous portrait change, then `next`.
  virtual engine::Task<void> Execute(Callback next) = 0;
  virtual bool MovingByLastEvent() const = 0;
  virtual void LastEventSkip() = 0;
  virtual IBustshotController* GetBustshot(int index) = 0;
  virtual IBustshotController* GetSprite(int index) = 0;
  // Draws the enabled slots by their order keys, the highest on top.
  virtual void Sort() = 0;
  virtual bool AreBustShotsMovingByMovementEvent() const = 0;
  // The scene changes: deferred slots come into view in their end state, the others fade out
  // over `duration`; floats stop.
  virtual engine::Task<void> Scene(float duration) = 0;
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
  // Activates, fades from 0 to 1 over 0.5 s, then `next`.
  virtual void FadeOut(Callback next) = 0;
  // Fades from 1 to 0 over 0.5 s, deactivates, then `next`.
  virtual void FadeIn(Callback next) = 0;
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

enum class FilmMode { Normal = 0, Add = 1, Monochrome = 2, Negative = 3 };

class IFilmController {
 public:
  virtual ~IFilmController() = default;
  // The effect's strength; 0 removes it.
  virtual void SetTime(float strength) = 0;
  // Tweens the strength from 0 to 1 over `duration` (sigmoid) in the mode's material.
  virtual void SetFilm(engine::Color color, float duration, FilmMode mode, Callback onNext) = 0;
  // repeatCount + 1 flashes at `interval` seconds.
  virtual void Flash(int repeatCount, float interval, engine::Color color, FilmMode mode, Callback onNext) = 0;
  // Tweens the strength back to 0.
  virtual void Erase(float duration, Callback onNext) = 0;
};

class IZoomController {
 public:
  virtual ~IZoomController() = default;
  // Moves and scales the view (1280 by 720) with per-axis eases; `onNext` at once with isAsync.
  virtual void Zoom(float toX, float toY, float toScale, float time, EaseFunction easeX, EaseFunction easeY,
                    Callback onNext, bool isAsync) = 0;
  // Back to (0, 0) at scale 1.
  virtual void Cancel(float time, EaseFunction easeX, EaseFunction easeY, Callback onNext, bool isAsync) = 0;
};

enum class TelopAlign { left = 0, right = 1, center = 2 };

class ITelopController {
 public:
  virtual ~ITelopController() = default;
  // "\\n" in the text becomes a line break; fades in over `time`; `next` may be empty.
  virtual void Show(std::string telopText, TelopAlign align, float time, Callback next) = 0;
  virtual void Hide(float time, Callback next) = 0;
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
  IZoomController* zoom = nullptr;
  ITelopController* telop = nullptr;
  IVideoController* video = nullptr;
  IDialogController* dialog = nullptr;
};

}  // namespace adv::manager
