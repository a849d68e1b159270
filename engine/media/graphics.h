// Drawing into render textures on the CPU. Materials name a shader; the shaders are CPU blend
// functions: "Addressable/Blit" copies the source, "Addressable/Multiply" multiplies the
// destination colour by the source (weighted by the source alpha), anything else blends by
// the source alpha.
#pragma once

#include <memory>
#include <string>

#include "engine/core/rect.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace engine::media {

class Graphics {
 public:
  // The render target drawn into; null when none.
  static RenderTexturePtr ActiveRenderTexture();
  static void SetActiveRenderTexture(RenderTexturePtr target);

  // Copies `source` into `target`, scaled to fill it (nearest texel).
  static void Blit(const Texture& source, RenderTexture& target);
  // Draws `source` into `target` through the material: its shader's image function, or a copy
  // when the shader has none.
  static void Blit(const Texture& source, RenderTexture& target, const Material& material);

  static void PushMatrix();
  static void PopMatrix();
  // Maps drawing coordinates: x from left to right, y from bottom to top of the target.
  static void LoadPixelMatrix(float left, float right, float bottom, float top);

  // Draws the `source` region (texture coordinates 0 to 1) of `texture` into `screenRect` of the
  // active target: the rectangle's low x edge shows the source's left, its low y edge the
  // source's top, so a matrix running right to left or bottom to top mirrors the picture;
  // pixels whose centre falls outside the target are cut off.
  static void DrawTexture(Rect screenRect, const Texture& texture, Rect source, int leftBorder, int rightBorder,
                          int topBorder, int bottomBorder, const Material* material);

  // Drops the active target and the matrix stack (tests).
  static void Reset();
};

}  // namespace engine::media
