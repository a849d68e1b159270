// The story's portrait and sprite slots and the manager that holds them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vector.h"
#include "engine/task/task.h"
#include "framework/transition.h"
#include "scenes/story/presentation_callback.h"

namespace adv::manager {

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

}  // namespace adv::manager
