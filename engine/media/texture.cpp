/*
 * Gives single-pixel access to CPU textures and copies the active render target into a Texture2D.
 * Stray coordinates are treated differently by direction: reads clamp to the edge, writes are
 * dropped. The sizes stay fixed even after the storage is freed, so code that indexes the buffer
 * first tests whether it is empty.
 */
#include "engine/media/texture.h"

#include <algorithm>

#include "engine/media/graphics.h"

namespace engine::media {

Texture::Texture(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}

Pixel Texture::GetPixel(int x, int y) const {
  // A zero-sized texture holds no pixels and throws here, before clamp would get an upper bound of
  // -1.
  if (!IsReadable()) throw UnreadableTextureError("texture '" + Name() + "' is not readable");
  x = std::clamp(x, 0, _width - 1);
  y = std::clamp(y, 0, _height - 1);
  return _pixels[static_cast<std::size_t>(y) * _width + x];
}

void Texture::SetPixel(int x, int y, Pixel p) {
  if (x < 0 || y < 0 || x >= _width || y >= _height || _pixels.empty()) return;
  _pixels[static_cast<std::size_t>(y) * _width + x] = p;
}

void Texture2D::Fill(Pixel p) { std::fill(Pixels().begin(), Pixels().end(), p); }

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
  if (Pixels().empty()) return;
  const RenderTexturePtr active = Graphics::ActiveRenderTexture();
  const Texture* from = active && active->IsCreated() ? active.get() : nullptr;
  const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
  const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
  // The columns both sides hold, row by row.
  const int fromW = from ? from->width() : w, fromH = from ? from->height() : h;
  // Example: sx -2, w 8, destX 3, a source 4 wide and a texture 10 wide give x0 = 2 and x1 =
  // min(8, 6, 7) = 6, so source columns 0 to 3 land in columns 5 to 8.
  const int x0 = std::max({0, -sx, -destX});
  const int x1 = std::min({w, fromW - sx, width() - destX});
  if (x1 <= x0) return;
  const bool opaque = _format == TextureFormat::RGB24;
  for (int row = 0; row < h; ++row) {
    const int srcY = sy + row, dstY = destY + row;
    if (srcY < 0 || srcY >= fromH || dstY < 0 || dstY >= height()) continue;
    Pixel* out = Pixels().data() + static_cast<std::size_t>(dstY) * width() + destX;
    if (!from) {
      std::fill(out + x0, out + x1, Pixel{0, 0, 0, 255});
      continue;
    }
    const Pixel* in = from->Pixels().data() + static_cast<std::size_t>(srcY) * from->width() + sx;
    std::copy(in + x0, in + x1, out + x0);
    // The copy brought the source's alpha along, and RGB24 has to read as opaque.
    if (opaque) {
      for (int x = x0; x < x1; ++x) out[x].a = 255;
    }
  }
}

bool TypeMatches(AssetType wanted, AssetType actual) {
  return wanted == AssetType::Any || wanted == actual;
}

}  // namespace engine::media
