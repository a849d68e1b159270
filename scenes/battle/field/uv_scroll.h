// Drifts the main texture of its object's material over time (a moving sea surface), on its
// renderer's shared material and its UI image's material.
#pragma once

#include "engine/core/component.h"
#include "engine/media/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/renderer.h"

namespace kavro::scenes::battle::sandbox::seatest::scripts {

class UvScroll : public engine::CloneableComponent<UvScroll> {
 public:
  float _scrollSpeedX = 0.1f;
  float _scrollSpeedY = 0.1f;
  float _initOffsetY = 0;
  engine::media::TextureWrapMode _wrapMode = engine::media::TextureWrapMode::Repeat;
  engine::Ref<engine::ui::Renderer> _renderer;
  engine::Ref<engine::ui::Image> _image;

  void SetReverseX(bool reverse);
  void SetReverseY(bool reverse);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  using RefFields = engine::RefFields<&UvScroll::_renderer, &UvScroll::_image>;

 private:
  void SetOffset(engine::Vector2 offset);
};

}  // namespace kavro::scenes::battle::sandbox::seatest::scripts
