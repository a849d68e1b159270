// The effects the story lays over the whole screen: the system overlay's fade, the film, the
// zoom and the telop.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "scenes/story/presentation_callback.h"

namespace adv::manager {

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

}  // namespace adv::manager
