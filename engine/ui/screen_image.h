// The headless screen's picture: the images and raw images of the active screen-space overlay
// canvases drawn into a screen-sized texture (origin bottom left, world x and y = screen
// pixels), canvases by sorting order and graphics in the order they were enabled, each cut to
// the rectangles of its RectMask2D parents. Sprites and textures are sampled at the nearest
// texel (a raw image's through its uvRect), tinted by the graphic's colour and blended by alpha over a transparent screen.
#pragma once

#include "engine/core/component.h"
#include "engine/core/rect.h"
#include "engine/media/texture.h"
#include "engine/ui/rect_mask.h"

namespace engine::ui {

class ScreenImage {
 public:
  static media::RenderTexturePtr Draw();
  // The `rect` of a fresh Draw (pixels from the bottom left) in a new texture of its size;
  // pixels outside the screen read as transparent.
  static media::Texture2DPtr Read(Rect rect);
};

}  // namespace engine::ui
