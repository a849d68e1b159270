// Presentation components: an animator-driven show/hide overlay, screen-space mask and frame
// rectangles for shaders, an image frame sequence, material cross-fades and a camera capture.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/media/animator.h"
#include "engine/media/material.h"
#include "engine/media/sprite.h"
#include "engine/task/task.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"

namespace kavro::controls {

// The screen rectangle of an element, in pixels with the origin at the screen centre.
engine::Rect ScreenSpaceRect(const engine::RectTransform& rect, const engine::ui::Canvas* canvas);

}  // namespace kavro::controls

namespace kavro::controls::transitionanimator {

enum class TransitionState { Show = 0, Hide = 1 };

class TransitionAnimation : public engine::CloneableComponent<TransitionAnimation> {
 public:
  float Speed = 1;
  TransitionState State = TransitionState::Hide;

  void Awake() override;
  void OnDestroy() override { _animator.Reset(); }

  engine::Task<void> Show(bool force);
  engine::Task<void> Hide(bool force);
  engine::Task<void> FadeInOut();

 private:
  engine::media::Animator* Animator();
  engine::Task<void> Switch(bool show, bool force);

  engine::Ref<engine::media::Animator> _animator;
 public:
  using RefFields = engine::RefFields<&TransitionAnimation::_animator>;
};

}  // namespace kavro::controls::transitionanimator

namespace kavro::controls::mask2d {

class Mask2D : public engine::CloneableComponent<Mask2D> {
 public:
  static constexpr const char* RectId = "_rect";
  static constexpr const char* Mask = "Mask";
  static constexpr const char* ScreenSize = "ScreenSize";
  static constexpr const char* MaskTextureRect = "MaskTextureRect";
  static constexpr const char* MaskScreenRect = "MaskScreenRect";
  static constexpr const char* IsFlip = "IsFlip";

  std::shared_ptr<engine::media::Shader> Shader;

  void Start() override;
  void LateUpdate() override;
  const std::shared_ptr<engine::media::Material>& material() const { return _material; }

 private:
  void SendRect();

  std::shared_ptr<engine::media::Material> _material;
  int _screenWidth = 0;
  int _screenHeight = 0;
  engine::Ref<engine::ui::Image> _image;
 public:
  using RefFields = engine::RefFields<&Mask2D::_image>;
};

}  // namespace kavro::controls::mask2d

namespace kavro::controls::uiframe {

class UIFrame : public engine::CloneableComponent<UIFrame, engine::ui::Image> {
 public:
  static constexpr const char* RectId = "_rect";
  static constexpr const char* SizeId = "Size";
  static constexpr const char* ScreenSize = "ScreenSize";
  static constexpr const char* FrameColorId = "FrameColor";

  std::shared_ptr<engine::media::Shader> Shader;
  int Size = 1;
  engine::Color FrameColor{1, 1, 1, 1};

  void Start() override;
  void LateUpdate() override;

 private:
  void Send();
};

}  // namespace kavro::controls::uiframe

namespace kavro::controls::imageeffect {

class ImageEffect : public engine::CloneableComponent<ImageEffect> {
 public:
  std::vector<engine::media::SpritePtr> Sprites;
  float Interval = 0.1f;
  bool IsLoop = false;
  bool IsTrigger = false;

  // Completes when the sequence ends (or at once without sprites).
  engine::Task<void> Run();
  void Exit();
  void Update() override;

 private:
  engine::ui::Image* Image() const { return GetComponent<engine::ui::Image>(); }

  float _startTime = 0;
  int _index = 0;
  std::optional<engine::TaskCompletionSource<void>> _finishedTask;
};

}  // namespace kavro::controls::imageeffect

namespace kavro::controls::switchmaterialalpha {

class SwitchMaterialAlpha : public engine::CloneableComponent<SwitchMaterialAlpha> {
 public:
  std::vector<std::shared_ptr<engine::media::Material>> Materials;
  float Duration = 2.6f;
  float FadeIn = 0.15f;
  float FadeOut = 0.15f;

  void Start() override;
  void Update() override;
  int Index() const { return _index; }
  // The current material's alpha `t` seconds into its cycle.
  float AlphaAt(float t) const;

 private:

  float _time = 0;
  int _index = 0;
};

}  // namespace kavro::controls::switchmaterialalpha

namespace kavro::controls::cameracapture {

class CameraCapture : public engine::CloneableComponent<CameraCapture> {
 public:
  std::vector<engine::Ref<engine::ui::Canvas>> Canvases;

  void Awake() override;
  void OnDestroy() override;
  // Renders the camera once into the capture texture, with the canvases drawn through it.
  engine::media::RenderTexturePtr Capture();

 private:
  engine::Ref<engine::ui::Camera> _camera;
  engine::media::RenderTexturePtr _captureScreenRenderTexture;
 public:
  using RefFields = engine::RefFields<&CameraCapture::Canvases, &CameraCapture::_camera>;
};

}  // namespace kavro::controls::cameracapture

// Marks a setting as the name of a sorting layer for the editor; nothing at run time.
struct SortingLayerAttribute {};
