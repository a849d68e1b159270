// The battle screen's hit flashes, the black fade, and the two camera helpers: an orthographic
// size that keeps a 16:9 width on any screen, and a camera drawn into a screen-sized texture.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/texture.h"
#include "engine/task/task.h"

namespace engine::media {
class Animator;
}
namespace engine::ui {
class Camera;
class Image;
class RawImage;
}  // namespace engine::ui

namespace kavro::scenes::battle::ui::damageeffect {

// The flash over one side's hit points when a unit of that side is hit; each image is a layer.
class DamageFlashEffect : public engine::CloneableComponent<DamageFlashEffect> {
 public:
  static constexpr int kFlashMilliSeconds = 84;
  static constexpr int kRestartMilliSeconds = 16;

  std::vector<engine::Ref<engine::ui::Image>> EffectImages;

  // Starts one flash on the first idle layer (the first layer when all are busy).
  void Damage();
  // Hits taken so far.
  int Flashes() const { return _flashes; }

  static void RegisterReflection();

 private:
  engine::Task<void> Flash(engine::ui::Image* image);
  int _flashes = 0;

 public:
  using RefFields = engine::RefFields<&DamageFlashEffect::EffectImages>;
};

}  // namespace kavro::scenes::battle::ui::damageeffect

namespace kavro::scenes::battle::ui {
using damageeffect::DamageFlashEffect;
}

namespace kavro::scenes::battle::ui::blackout {

// A black full-screen image whose named animation plays once and holds its last frame.
class FadeOut : public engine::CloneableComponent<FadeOut> {
 public:
  engine::media::Animator* Animator = nullptr;
  bool IsShow = false;
  engine::ui::Image* Image = nullptr;

  void Awake() override;
  engine::Task<void> StartAnimation(std::string name);

  static void RegisterReflection();

  using RefFields = engine::RefFields<&FadeOut::Animator, &FadeOut::Image>;
};

}  // namespace kavro::scenes::battle::ui::blackout

namespace kavro::controls::battleui {

// Keeps the view's width that of a 16:9 screen at BaseOrthographicSize.
class CameraSizeFitter : public engine::CloneableComponent<CameraSizeFitter> {
 public:
  int32_t width = -1;
  int32_t height = -1;
  int32_t BaseOrthographicSize = 5;

  // The size for a screen: BaseOrthographicSize * 16/9 / (width / height), in single precision.
  static float OrthographicSize(int32_t baseSize, int32_t width, int32_t height);

  void Update() override;
  void OnDestroy() override { _camera = nullptr; }

 private:
  engine::ui::Camera* Camera();
  engine::ui::Camera* _camera = nullptr;

 public:
  using RefFields = engine::RefFields<&CameraSizeFitter::_camera>;
};

// Draws the camera on its object into a screen-sized texture that a raw image shows.
class RawImageCameraRenderer : public engine::CloneableComponent<RawImageCameraRenderer> {
 public:
  engine::ui::RawImage* RawImage = nullptr;

  // Builds the texture anew at the screen's size.
  void Setting();
  void ReleaseRenderTexture();
  const engine::media::RenderTexturePtr& RenderTexture() const { return _renderTexture; }

  void Awake() override { Setting(); }
  void Update() override;
  void OnDestroy() override;

 private:
  engine::ui::Camera* Camera();
  engine::media::RenderTexturePtr _renderTexture;
  engine::ui::Camera* _camera = nullptr;

 public:
  using RefFields = engine::RefFields<&RawImageCameraRenderer::RawImage, &RawImageCameraRenderer::_camera>;
};

}  // namespace kavro::controls::battleui
