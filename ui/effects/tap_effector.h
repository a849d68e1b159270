// The shell's tap effect: a burst of particles where a touch begins and a thinned-out trail
// while a finger drags, drawn by their own camera into a texture of the screen's size that a
// full-screen image shows over the interface. Drags of scroll views and lists switch it off.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gradient.h"
#include "engine/media/texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/particle_system.h"

namespace kavro::scenes::game {

class TapEffector : public engine::CloneableComponent<TapEffector> {
 public:
  TapEffector();
  TapEffector(const TapEffector&);
  ~TapEffector() override;
  // Seconds from a touch's start to its trail.
  static constexpr float kDragDelay = 0.1f;

  engine::Ref<engine::ui::Camera> TargetCamera;
  engine::Ref<engine::ui::RawImage> TargetRawImage;
  std::vector<engine::Ref<engine::ui::ParticleSystem>> TapEffectItems;
  // Particles per touch start of each tap item; none: 1 each.
  std::optional<std::vector<int>> TapEffectEmits;
  std::vector<engine::Ref<engine::ui::ParticleSystem>> DragEffectItems;
  // Particles per emission of each drag item.
  std::optional<std::vector<int>> DragEffectEmits;
  // A set flag makes its drag item emit every step instead of every 4th or 5th.
  std::optional<std::vector<bool>> DragEffectEmitFlags;

  void Enable() { _enable = true; }
  void Disable() { _enable = false; }
  bool IsEnabled() const { return _enable; }
  // Lets the trail start; run kDragDelay after a touch starts.
  void DelayDrag() { _dragging = true; }
  bool IsDragging() const { return _dragging; }
  int FrameCount() const { return _frameCount; }
  const engine::media::RenderTexturePtr& Texture() const { return _renderTexture; }

  // The shell's effector: on the shell behaviour's object or below it; null without a shell.
  static TapEffector* OfShell();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void RemapRefs(const engine::CloneMap& map) override;

 private:
  // A transparent image while a texture of the screen's size is made for the camera and image.
  void SetUpTexture();
  engine::Vector3 WorldPosition(engine::Vector2 screen) const;
  void Step(const engine::ui::Touch& touch);

  engine::media::RenderTexturePtr _renderTexture;
  int _frameCount = 0;
  bool _dragging = false;
  bool _enable = true;
  // Game time at which DelayDrag runs; none while nothing is pending.
  std::optional<float> _delayDragAt;

 public:
  using RefFields = engine::RefFields<&TapEffector::TargetCamera, &TapEffector::TargetRawImage,
                                      &TapEffector::TapEffectItems, &TapEffector::DragEffectItems>;
};

class DisableTapEffectOnDragging : public engine::CloneableComponent<DisableTapEffectOnDragging>,
                                   public engine::ui::IBeginDragHandler,
                                   public engine::ui::IEndDragHandler {
 public:
  DisableTapEffectOnDragging();
  DisableTapEffectOnDragging(const DisableTapEffectOnDragging&);
  ~DisableTapEffectOnDragging() override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnDestroy() override;
};

namespace tap_effector {

// Colours one particle object of the tap effect with its gradient, once, when it starts.
class TapEffect : public engine::CloneableComponent<TapEffect> {
 public:
  std::optional<engine::Gradient> GradientColor;
  int TapType = 0;

  void Start() override;
  void SetColorOverLifeTime();

 private:
  engine::Ref<engine::ui::ParticleSystem> _particle;

 public:
  using RefFields = engine::RefFields<&TapEffect::_particle>;
};

}  // namespace tap_effector

}  // namespace kavro::scenes::game
