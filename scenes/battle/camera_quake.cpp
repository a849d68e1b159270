/*
 * Runs a brief screen shake as a timer feeding a shader parameter. SetIsQuake starts or stops it,
 * Update adds frame time and hands the total to the material as "time", and OnRenderImage picks
 * the quake material or a plain blit by the same flag. The image function given to RegisterShader
 * reads that "time" back for each picture.
 */
#include "scenes/battle/camera_quake.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/media/graphics.h"

namespace kavro::scenes::battle::battlecamera {

engine::media::Material* CameraQuake::QuakeMaterial() {
  // Created lazily and owned by this component; the returned raw pointer stays good until
  // OnDestroy resets the material.
  if (!_quakeMaterial) _quakeMaterial = std::make_shared<engine::media::Material>(QuakeShader);
  return _quakeMaterial.get();
}

void CameraQuake::SetIsQuake(bool value) {
  // Zeroing on both start and stop means that SetIsQuake(true) during a shake restarts it from the
  // beginning.
  _quakeTime = 0;
  _isQuake = value;
  SetEnabled(value);
}

void CameraQuake::Update() {
  if (!_isQuake) return;
  _quakeTime += engine::Time::deltaTime();
  QuakeMaterial()->SetFloat("time", _quakeTime);
  if (_quakeTime > kDuration) SetIsQuake(false);
}

void CameraQuake::OnRenderImage(const engine::media::Texture& source, engine::media::RenderTexture& destination) {
  if (_isQuake) {
    engine::media::Graphics::Blit(source, destination, *QuakeMaterial());
  } else {
    engine::media::Graphics::Blit(source, destination);
  }
}

std::shared_ptr<engine::media::Shader> CameraQuake::RegisterShader() {
  auto shader = engine::media::Shader::Register(kShaderName, {"time"});
  shader->SetImageFunction([](const engine::media::Texture& source, engine::media::RenderTexture& target,
                              const engine::media::Material& material) {
    const float time = material.GetFloat("time");
    // Falls from 1 to 0 over kDuration, e.g. 0.5 at 0.125 s; the clamp keeps a late time from
    // turning the shift round.
    const float fade = std::fmax(0.0f, 1.0f - time / kDuration);
    const int amplitude = std::max(1, target.width() / 50);
    if (!target.IsCreated() || source.Pixels().empty()) return;
    for (int y = 0; y < target.height(); ++y) {
      // Neighbouring rows differ by 0.05 rad, so one wave spans about 126 rows.
      const float wave = std::sin(time * 120.0f + static_cast<float>(y) * 0.05f);
      const int shift = static_cast<int>(std::lround(wave * static_cast<float>(amplitude) * fade));
      const int sy = static_cast<int>(static_cast<long long>(y) * source.height() / target.height());
      for (int x = 0; x < target.width(); ++x) {
        const int sx = static_cast<int>(static_cast<long long>(x) * source.width() / target.width()) + shift;
        target.Pixels()[static_cast<size_t>(y) * target.width() + x] = source.GetPixel(sx, sy);
      }
    }
  });
  return shader;
}

}  // namespace kavro::scenes::battle::battlecamera
