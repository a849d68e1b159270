// The story stage's background: a picture (one texture, layers joined by "+", or a plain
// colour), changed and erased by a wipe that hides a capture of the screen through a grey rule
// image or a straight soft edge, and shaken through a copy drawn over it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref_fields.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "framework/observable.h"
#include "framework/transition.h"
#include "scenes/story/presentation/stage_effects.h"
#include "scenes/story/story_presentation.h"

namespace adv {

// Shows the captured screen during a wipe and feeds the wipe materials: index 0 the rule-image
// wipe, index 1 the directional soft wipe.
class MaskImage : public engine::CloneableComponent<MaskImage, engine::ui::Graphic> {
 public:
  std::vector<std::shared_ptr<engine::ui::Material>> Materials;
  // The rule image in use; the uniform grey one when none was given.
  engine::media::TexturePtr maskTexture;

  void Awake() override;
  void OnDestroy() override;

  // 1 the captured picture fully shown, 0 gone.
  float Range() const { return cutoutRange; }
  void SetRange(float range);
  // Shows the element and hands the material "_Range" = 1 - range; hides it at 0 and below.
  void UpdateMaskCutout(float range);
  void UpdateTexture(engine::media::TexturePtr texture, engine::media::TexturePtr mask, int fade, float width,
                     float rotate);
  // The material's main texture, else the toolkit's white one.
  engine::media::TexturePtr mainTexture() const;
  const engine::media::Texture2DPtr& Gray() const { return gray; }

 private:
  engine::RectTransform* Rect();

  engine::media::Texture2DPtr gray;
  float cutoutRange = 1;
  engine::Ref<engine::RectTransform> _rect;

 public:
  using RefFields = engine::RefFields<&MaskImage::_rect>;
};

class BackgroundController : public engine::CloneableComponent<BackgroundController>,
                             public manager::IBackgroundController,
                             public common::Transition::ITransitionController {
 public:
  BackgroundController();
  BackgroundController(const BackgroundController&);
  ~BackgroundController() override;
  // The shake layer, with its own image, between the background and the portraits.
  engine::Ref<TransitionController> quake;
  engine::Ref<MaskImage> overlay;
  // The portrait layer, which follows the shake.
  engine::Ref<engine::RectTransform> Bustshots;
  engine::Ref<ZoomController> zoom;
  // What a capture draws through, and what it hides meanwhile.
  engine::Ref<engine::ui::Camera> storyCamera;
  engine::Ref<engine::ui::Canvas> storyCanvas;
  engine::Ref<engine::Node> messageWindow;
  // The shader of the background material.
  std::shared_ptr<engine::ui::Shader> shader;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  engine::Task<void> Init() override;
  engine::Task<void> Show(std::string filename, std::string mask, float duration, manager::Callback onNext,
                          bool changeScene, int fade, int width, int rotate, manager::EaseFunction ease) override;
  void Erase(std::string mask, float duration, manager::Callback onNext, bool changeScene, int fade, int width,
             int rotate, manager::EaseFunction ease) override;
  void Quake(int level, int vector, float duration, bool isEndless, manager::Callback onNext) override;
  void QuakeStop() override;
  std::string CurrentImageName() const override;

  // The screen as the story camera draws it, without the message window: the centred
  // rectangle of the stage's aspect (wider in the debug layout).
  engine::media::Texture2DPtr CaptureScreen();
  static engine::Rect CaptureRect(int width, int height, bool debugMode);
  // The size that makes a picture cover the stage.
  static engine::Vector2 CoverSize(int width, int height);
  // The wipe in progress (disposing it ends it where it stands).
  const core::Disposable& WipeEvent() const { return _wipe; }
  engine::ui::RawImage* image() const { return _image.Get(); }
  const std::shared_ptr<engine::ui::Material>& BackgroundMaterial() const { return _material; }

  float Alpha() const override;
  void SetAlpha(float alpha) override;
  engine::Node* transform() const override { return GetNode(); }
  engine::Vector3 Rotate() const override { return _rotate; }
  void SetRotate(engine::Vector3 degrees) override;
  engine::Vector2 GetAnchor() const;

 private:
  engine::Task<void> Wipe(std::string filename, std::string mask, float duration, manager::Callback onNext,
                          bool changeScene, int fade, int width, int rotate, manager::EaseFunction ease, bool erase);
  engine::Task<void> ClearStage();
  void StartWipe(float duration, manager::EaseFunction ease, bool erase, manager::Callback onNext);
  void AlignLayers();
  void EndlessPass(std::shared_ptr<common::Transition::Control> to, bool random, int run);
  void Release(engine::media::TexturePtr& texture);

  engine::Ref<engine::ui::RawImage> _image;
  std::shared_ptr<engine::ui::Material> _material;
  engine::media::TexturePtr _renderTexture;
  engine::media::Texture2DPtr _captureTexture;
  engine::media::TexturePtr _prevMaskTexture;
  engine::media::RenderTexturePtr _screenTarget;
  engine::Vector3 _rotate;
  core::Disposable _wipe;
  // Bumped by every new shake and stop, so that a stopped endless shake starts no new pass.
  int _quakeRun = 0;

 public:
  using RefFields = engine::RefFields<&BackgroundController::quake, &BackgroundController::overlay,
                                      &BackgroundController::Bustshots, &BackgroundController::zoom,
                                      &BackgroundController::storyCamera, &BackgroundController::storyCanvas,
                                      &BackgroundController::messageWindow, &BackgroundController::_image>;
};

}  // namespace adv
