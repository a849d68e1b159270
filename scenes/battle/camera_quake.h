// A short shake of the battle picture: while it runs the camera's image is drawn through the
// quake material, whose shader reads the float "time" (0 to 0.25 s); otherwise the camera's
// image is its picture unchanged.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/media/material.h"
#include "engine/ui/camera.h"

namespace kavro::scenes::battle::battlecamera {

class CameraQuake : public engine::CloneableComponent<CameraQuake>, public engine::ui::ICameraImageHook {
 public:
  static constexpr float kDuration = 0.25f;
  static constexpr const char* kShaderName = "Battle/CameraQuake";

  std::shared_ptr<engine::media::Shader> QuakeShader;

  // Made from QuakeShader on first use.
  engine::media::Material* QuakeMaterial();
  bool IsQuake() const { return _isQuake; }
  // Zeroes the time and enables or disables the component with the same value.
  void SetIsQuake(bool value);
  float QuakeTime() const { return _quakeTime; }

  void Update() override;
  void OnDestroy() override { _quakeMaterial.reset(); }
  void OnRenderImage(const engine::media::Texture& source, engine::media::RenderTexture& destination) override;

  // The quake shader: each row of the picture shifted sideways by a wave that dies out over
  // the quake's time.
  static std::shared_ptr<engine::media::Shader> RegisterShader();

 private:
  std::shared_ptr<engine::media::Material> _quakeMaterial;
  float _quakeTime = 0;
  bool _isQuake = false;
};

}  // namespace kavro::scenes::battle::battlecamera
