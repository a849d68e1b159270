// Small components of the story stage: the film over it (tints and the grey-scale and negative
// filters of the story materials, with flashes), the camera-like zoom, the caption (telop), a
// plain transition target for a one-picture layer, and the overlay that fades the whole story
// out and back in.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref_fields.h"
#include "engine/loop/main_loop.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "framework/transition.h"
#include "scenes/story/story_presentation.h"

namespace adv {

class FilmController : public engine::CloneableComponent<FilmController>, public manager::IFilmController {
 public:
  // The full-screen film (found on the same node when unset).
  engine::Ref<engine::ui::Image> image;
  std::shared_ptr<engine::ui::Material> NormalMaterial;
  std::shared_ptr<engine::ui::Material> AddMaterial;
  manager::FilmMode Mode = manager::FilmMode::Normal;

  void Awake() override;
  void OnDestroy() override;

  float Time() const { return _time; }
  // Normal and Add show the film at alpha `strength` (none at 0); the filter modes write it to
  // every story material and hide the film.
  void SetTime(float strength) override;
  void SetFilm(engine::Color color, float duration, manager::FilmMode mode, manager::Callback onNext) override;
  void Erase(float duration, manager::Callback onNext) override;
  void Flash(int repeatCount, float interval, engine::Color color, manager::FilmMode mode,
             manager::Callback onNext) override;
  // Add and Normal pick the film's material; the filter modes keep it.
  void SetMaterial(manager::FilmMode mode);

 private:
  void Flashed(int fired, int repeatCount, float interval, manager::Callback onNext);

  float _time = 0;
  engine::SubscriptionHandle _flashTimer;

 public:
  using RefFields = engine::RefFields<&FilmController::image>;
};

class ZoomController : public engine::CloneableComponent<ZoomController>, public manager::IZoomController {
 public:
  // Moved by the zoom; lies inside this node, which the zoom scales about the stage's centre.
  engine::Ref<engine::RectTransform> PositionTransform;
  core::Disposable zoomEvent;

  static float Linear(float v) { return v; }
  static float EaseIn(float v) { return v * v; }
  static float EaseOut(float v) { return v * (2 - v); }
  static float EaseInOut(float v);

  void Zoom(float toX, float toY, float toScale, float time, manager::EaseFunction easeX,
            manager::EaseFunction easeY, manager::Callback onNext, bool isAsync) override;
  void Cancel(float time, manager::EaseFunction easeX, manager::EaseFunction easeY, manager::Callback onNext,
              bool isAsync) override;
  // Stops the running zoom and shows the whole stage at once.
  void Scene();
  void OnDestroy() override;

 private:
  engine::RectTransform* ScaleTransform();

  engine::Ref<engine::RectTransform> _scaleTransform;

 public:
  using RefFields = engine::RefFields<&ZoomController::PositionTransform, &ZoomController::_scaleTransform>;
};

class TelopController : public engine::CloneableComponent<TelopController>, public manager::ITelopController {
 public:
  engine::Ref<engine::ui::Text> TelopText;

  void Show(std::string telopText, manager::TelopAlign align, float time, manager::Callback next) override;
  void Hide(float time, manager::Callback next) override;
  void OnDestroy() override;

 private:
  engine::ui::CanvasGroup* Group();
  void Run(float from, float to, float time, manager::Callback next);

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  core::Disposable _tween;

 public:
  using RefFields = engine::RefFields<&TelopController::TelopText, &TelopController::_canvasGroup>;
};

// A layer of one picture that the story's transitions move, scale, turn and fade.
class TransitionController : public engine::CloneableComponent<TransitionController>,
                             public common::Transition::ITransitionController {
 public:
  TransitionController();
  TransitionController(const TransitionController&);
  ~TransitionController() override;
  core::Disposable LastEvent;

  void Awake() override;
  void OnDestroy() override;

  float Alpha() const override;
  void SetAlpha(float alpha) override;
  engine::Node* transform() const override { return GetNode(); }
  engine::Vector3 Rotate() const override { return _rotate; }
  void SetRotate(engine::Vector3 degrees) override;

 private:
  engine::Ref<engine::ui::Graphic> _image;
  engine::Vector3 _rotate;

 public:
  using RefFields = engine::RefFields<&TransitionController::_image>;
};

class SystemOverlayController : public engine::CloneableComponent<SystemOverlayController>,
                                public manager::ISystemOverlay {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  engine::Ref<engine::ui::CanvasGroup> canvasGroup;

  engine::ui::Image* rawImage();
  void SetColor(engine::Color color) override;
  void ShowOpaque() override;
  void FadeOut(manager::Callback next) override;
  void FadeIn(manager::Callback next) override;
  // Covers the story, runs `next` while it is covered, then uncovers it.
  void FadeOutIn(manager::Callback next);
  void OnDestroy() override;

 private:
  core::Disposable _fade;
  engine::Ref<engine::ui::Image> _rawImage;

 public:
  using RefFields = engine::RefFields<&SystemOverlayController::canvasGroup, &SystemOverlayController::_rawImage>;
};

}  // namespace adv
