// The story's background picture: show, erase and shake.
#pragma once

#include <string>

#include "engine/task/task.h"
#include "scenes/story/presentation_callback.h"

namespace adv::manager {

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

}  // namespace adv::manager
